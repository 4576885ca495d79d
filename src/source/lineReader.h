// The line source: reads the module once, top to bottom, and holds the
// current line, its blank-separated words and its line number. Every part
// of the tool takes lines from the one reader, so each line is taken once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class byteInput;
class diagnostics;

class lineReader {
 public:
  // An empty name or "-" reads standardInput; any other name is opened at
  // the first nextLine.
  lineReader(std::string srcname, byteInput& standardInput, diagnostics& diag);
  ~lineReader();

  bool nextLine();
  std::string_view lineText() const { return text_; }
  // Word n, 1-based; the empty text beyond the last word.
  std::string_view word(long n) const;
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
  void endOfInput();
  void replaceText(std::string& built);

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
  size_t pos_ = 0;
  size_t end_ = 0;

  std::string_view text_;
  // The words come from wordsFrom_; after the first word was replaced by the
  // empty text they are shifted by one, with an empty word 1 in front.
  std::string_view wordsFrom_;
  long shift_ = 0;
  unsigned long lineNumber_ = 0;

  std::string collected_;  // a line put together byte by byte
  std::string owned_;      // text set by setFirstWord or setLineText
  std::string building_;
  std::string lastWords_;  // keeps the last line's words alive at end of input
};
