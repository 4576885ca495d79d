// The nesting of named namespaces and linkage blocks that a text stands in
// at each line: "namespace a {", "namespace a::b {", "inline namespace v1 {",
// "extern \"C\" {" and the braces that close them, read outside comments,
// literals and preprocessor lines. It follows the text, not the
// preprocessor: braces inside "#if 0" count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "code/codeScan.h"
#include "source/quietScan.h"

// One level as the header writes it: a namespace, an inline one, or a
// linkage block ("C" or "C++").
struct nestLevel {
  enum kindOf { space, inlineSpace, linkage } kind;
  std::string name;
  bool operator==(const nestLevel& o) const { return kind == o.kind && name == o.name; }
};

// A brace that closed nothing, or the brace of a namespace still open at
// the end.
struct nestFault {
  unsigned long line = 0;
  size_t column = 0;  // 1-based
};

class nestingReader {
 public:
  // Without linkage, extern "C" { and extern "C++" { open plain braces.
  explicit nestingReader(bool linkage = true);

  // The next line of the text; number is its line number.
  void follow(std::string_view line, unsigned long number);
  // A level opened or closed by the writer of the header itself.
  void openOwn(const nestLevel& level);
  void closeOwn();

  const std::vector<nestLevel>& levels() const { return levels_; }
  // Whether the innermost frame is the writer's own, which it may close.
  bool ownOnTop() const { return frames_.size() > 1 && frames_.back().own; }
  bool inAnonymous() const { return anonymous_ > 0; }
  // Whether lines may be passed over in bulk, their braces counted in
  // budget(): not while a directive continues or a namespace's head waits
  // for its "{".
  bool quietAhead() const { return !continues_ && pending_.empty(); }
  braceBudget& budget();
  // Called after a bulk pass, so that the counted braces and the block
  // comments it saw open or close take effect.
  void passed();

  // The first brace that closed nothing, if any.
  const nestFault& strayClose() const { return stray_; }
  // The opening brace of the outermost namespace or block still open.
  nestFault openAtEnd() const;

 private:
  struct frame {
    size_t levels = 0;  // levels it opened
    bool anonymous = false;
    bool own = false;
    long plain = 0;  // other braces open inside it
    nestFault opened;
  };
  bool takePlain(std::string_view line);
  void followCode(std::string_view code, std::string_view text, unsigned long number);
  void openAfterHead(std::string_view code, std::string_view text, unsigned long number,
                     size_t column);
  void keepHead(std::string_view tail, std::string_view text);
  void openBrace(std::string_view head, std::string_view headText, unsigned long number,
                 size_t column);
  void closeBrace(unsigned long number, size_t column);

  codeScanner scanner_;
  std::vector<frame> frames_;
  bool linkage_;
  std::vector<nestLevel> levels_;
  long anonymous_ = 0;
  bool continues_ = false;  // the last line was a directive ending in "\"
  // The code since the last ";", "{" or "}" of earlier lines, when it may
  // be a namespace's or a linkage block's head, and the same bytes as
  // written (for the name of the linkage).
  std::string pending_, pendingText_;
  braceBudget budget_;
  nestFault stray_;
};

// Tests compare the quick look at plain lines (and the bulk pass) with the
// full scan of every line.
void scanEveryLineFully(bool full);

// The header's own line that opens a level, and the one that closes it.
std::string openingLine(const nestLevel& level);
inline constexpr std::string_view closingLine = "}";
