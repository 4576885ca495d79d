// The line source: reads the module once, top to bottom, and holds the
// current line, its blank-separated words and its line number. Every part
// of the tool takes lines from the one reader, so each line is taken once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct braceBudget;
class byteInput;
class diagnostics;

class lineReader {
 public:
  // An empty name or "-" reads standardInput; any other name is opened at
  // the first nextLine.
  lineReader(std::string srcname, byteInput& standardInput, diagnostics& diag);
  ~lineReader();

  bool nextLine();
  // Like nextLine, but a line whose word 1 begins with neither a nor b (both
  // not empty) may be taken without becoming current: it is counted and
  // dropped unseen. For callers that would drop it anyway.
  bool nextLineLedBy(std::string_view a, std::string_view b);
  // The same, for a caller that follows the nesting of namespaces: a line
  // passed over unseen holds nothing that changes it, and its braces are
  // counted in budget (quietScan.h).
  bool nextLineLedBy(std::string_view a, std::string_view b, braceBudget& budget);
  // Like nextLineLedBy, with four leads.
  bool nextLineLedBy(const std::string_view (&leads)[4]);
  std::string_view lineText() const { return text_; }
  // Word n, 1-based; the empty text beyond the last word.
  std::string_view word(long n) const {
    long k = n - shift_;
    return k > 0 && k == seenCount_ && n > 0 ? seen_ : findWord(n);
  }
  // Word 1 becomes s, the text the words joined by single blanks. The old
  // word 1 may be overwritten where it stood: views of it do not survive.
  void setFirstWord(std::string_view s);
  void setLineText(std::string_view s);
  unsigned long lineNumber() const { return lineNumber_; }
  const unsigned long* lineCounter() const { return &lineNumber_; }

  static constexpr size_t lineLimit = 2048;

 private:
  void open();
  bool takeLineFromBlock();
  bool collectLine();
  int convertedByte();
  int rawByte();
  bool fillBlock();
  size_t cleanEnd();
  size_t find(char c) const;
  void endOfInput();
  std::string_view findWord(long n) const;
  void replaceText(std::string& built);
  void joinWords(std::string_view s, std::string_view rest);
  void takeText(std::string_view text);
  void takeWords(std::string_view from, long shift);

  std::string srcname_;
  byteInput& standardInput_;
  diagnostics& diag_;
  std::unique_ptr<byteInput> file_;
  int fd_ = -1;
  byteInput* input_ = nullptr;
  bool opened_ = false;
  bool ended_ = false;
  bool rawEnded_ = false;

  std::unique_ptr<char[]> block_;
  // The bytes of the block: block_'s, or those an input in memory lends.
  const char* data_ = nullptr;
  size_t pos_ = 0;
  size_t end_ = 0;
  size_t nul_ = 0;  // the next NUL in the block at or after pos_, or end_
  size_t sub_ = 0;  // the same for 0x1A

  std::string_view text_;
  // The words come from wordsFrom_; after the first word was replaced by the
  // empty text they are shifted by one, with an empty word 1 in front.
  std::string_view wordsFrom_;
  long shift_ = 0;
  // The last word that word() found: word seenCount_ of wordsFrom_, ending
  // at seenEnd_.
  mutable long seenCount_ = 0;
  mutable size_t seenEnd_ = 0;
  mutable std::string_view seen_;
  unsigned long lineNumber_ = 0;

  std::string collected_;  // a line put together byte by byte
  std::string owned_;      // text set by setFirstWord or setLineText
  std::string building_;
  std::string lastWords_;  // keeps the last line's words alive at end of input
};
