// Which bytes of a line are code: neither the warnings nor the reading of
// the nesting may take a "{", "=" or "//" inside a comment or a literal for
// code. A block comment and a raw string literal (R"x( ... )x") may run over
// several lines; any other literal ends with its line at the latest.
#pragma once

#include <string>
#include <string_view>

struct lineCode {
  // The line with every byte of a comment and of a literal's inside made a
  // blank; the quotes of a literal stay, so that it still stands there.
  std::string_view code;
  // Where a "//" comment starts, or npos.
  size_t lineComment = std::string_view::npos;
};

class codeScanner {
 public:
  // The view lives until the next scan.
  lineCode scan(std::string_view line);
  // Only follows whether a block comment or a raw string is open.
  void pass(std::string_view line);
  // Whether the lines scanned so far leave a block comment open.
  bool inComment() const { return inComment_; }
  // Whether they leave a raw string literal open.
  bool inRawString() const { return !rawEnd_.empty(); }
  // Either: the next line does not start in code.
  bool inNonCode() const { return inComment_ || !rawEnd_.empty(); }
  // Goes on where other stands.
  void continueFrom(const codeScanner& other) {
    inComment_ = other.inComment_;
    rawEnd_ = other.rawEnd_;
  }
  void restart(bool inComment) {
    inComment_ = inComment;
    rawEnd_.clear();
  }

 private:
  size_t scanFrom(size_t i, lineCode& result);
  size_t blankLiteral(size_t at);
  size_t blankComment(size_t at);
  size_t openRawString(size_t at);
  size_t blankRawString(size_t at);

  bool inComment_ = false;
  // While a raw string is open: what closes it, ")" DELIMITER and the quote.
  std::string rawEnd_;
  std::string masked_;
};

// Whether s holds a "/", a double or a single quote: maybe a comment or a
// literal.
bool mayHoldNonCode(std::string_view s);

struct bracketTable {
  signed char of[256] = {};
  constexpr bracketTable() {
    for (unsigned char c : {'(', '[', '{'}) of[c] = 1;
    for (unsigned char c : {')', ']', '}'}) of[c] = -1;
  }
};
inline constexpr bracketTable bracketSteps;
// 1 for an opening bracket, parenthesis or brace, -1 for a closing one.
inline long bracketStep(char c) { return bracketSteps.of[static_cast<unsigned char>(c)]; }
