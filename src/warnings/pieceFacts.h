// What the warning check knows of one piece: its lines, words and line
// numbers, and their code ("code" is text with every comment and every
// literal's inside blanked). Each line's telling bytes are found once, as
// it comes (byteMarks.h); its code is worked out only when a rule asks for
// it, and most rules see from the bytes alone that they do not apply.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "source/byteMarks.h"
#include "warnings/pieceFollow.h"
#include "code/codeScan.h"

// Where an EXPORT piece stands against the header (pieceWatch.h).
namespace nestingFact {
enum : unsigned { anonymous = 1, spaceMissing = 2, cLinkageMissing = 4 };
}

enum class pieceForm {
  declaration,     // an EXPORT line given an extern declaration
  definition,      // an EXPORT line copied whole up to its braces
  markerOnly,      // an EXPORT line alone, and the line it takes
  blockLine,       // an EXPORT line inside an #ifndef EXPORT block
  block,           // an #ifndef EXPORT block as a whole
  commentLine,     // a line the leading comment copy takes
  leadingComment,  // the leading block comment as a whole
  conditional,     // an #if that a marker-only line exported
  nesting,         // (-N) a brace that closed nothing, or a namespace open at the end
  oldStyleHead,    // a declaration's names-only head, and the lines after it
  sourceName,      // the run's source name
};
constexpr unsigned pieceFormCount = static_cast<unsigned>(pieceForm::sourceName) + 1;

// Bytes copied into a block that is allocated once and kept: a piece makes
// many small copies, and the block's room is known.
class byteBlock {
 public:
  explicit byteBlock(size_t room) : room_(room) {}
  void clear() { size_ = 0; }
  // Never more than the room that is left.
  void append(std::string_view s) {
    if (!bytes_) bytes_.reset(new char[room_]);
    size_t n = std::min(s.size(), room_ - size_);
    if (n > 0) std::memcpy(bytes_.get() + size_, s.data(), n);
    size_ += n;
  }
  void push(char c) {
    if (!bytes_) bytes_.reset(new char[room_]);
    if (size_ < room_) bytes_[size_++] = c;
  }
  std::string_view view() const { return {bytes_.get(), size_}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t room_;
};

class pieceFacts {
 public:
  static constexpr size_t npos = std::string_view::npos;
  // Lines kept unfolded: a real piece never comes near; past it a piece
  // that never ends is folded as it comes, and only its head and the text
  // after its braces matter to the rules.
  static constexpr size_t storeLimit = 16 * 1024;

  pieceForm form = pieceForm::declaration;
  unsigned long first = 0;        // the line that opened the piece
  unsigned long second = 0;       // the line after it
  unsigned long last = 0;         // the line it ended on
  std::string_view word2, word3;  // of the first line
  std::string_view lead;          // the lower-case letters word 2 begins with
  size_t closed = npos;           // bytes of the last line before the added ";"
  bool secondBlank = true;        // the line after holds only blanks, or input ended
  bool secondDirective = false;   // the line after begins with "#"
  bool inputEnded = false;        // input ended inside the piece
  std::string_view source;        // the source name as given
  bool lineMarkers = false;       // -L
  unsigned nesting = 0;           // nestingFact bits of an EXPORT piece
  // Of a declaration or a definition, as pieceFollow found them.
  notedPlace hidden, secondMark, unclosed;

  // A new piece, whose first line starts inside a block comment or not.
  void restart(bool inComment);
  // Each line but the last, in turn.
  void addLine(std::string_view line);
  // With its marks, already found.
  void addLine(std::string_view line, unsigned marks);
  // The view must live until the rules have run.
  void setLastLine(std::string_view line);
  // With its marks, already found.
  void setLastLine(std::string_view line, unsigned marks);

  bool startsInComment() const { return startsInComment_; }
  std::string_view firstLine() const { return lines_ ? first_.view() : lastLine_; }
  std::string_view lastLine() const { return lastLine_; }
  unsigned firstMarks() const;
  // Of the lines between the first and the last.
  unsigned betweenMarks() const { return storedMarks() | foldedMarks_; }
  // Whether a line holds a byte of any of the byteMark marks, maybe in a
  // comment or a literal: its code can hold one only then.
  bool firstMayHold(unsigned marks) const { return firstMarks() & marks; }
  bool lastMayHold(unsigned marks) const { return lastMarks() & marks; }
  bool mayHold(unsigned marks) const { return (earlierMarks() | lastMarks()) & marks; }

  std::string_view firstCode() const;
  std::string_view lastCode() const;
  // Where a "//" comment starts on the last line, or npos.
  size_t lastComment() const;
  // How many brackets, parentheses and braces are open where the last line
  // starts.
  long lastDepth() const;
  // The code of all lines outside every bracket, parenthesis and brace (the
  // outermost ones themselves stay), each line ended by a blank.
  std::string_view code() const;
  // The code of all lines, the insides of brackets too, each line ended by
  // a blank: for the few rules that read a declarator whole. A piece that
  // never ends keeps its first line, its latest lines and its last.
  std::string_view wholeCode() const;

 private:
  unsigned lastMarks() const {
    if (!lastMarked_) {
      lastMarks_ = marksOf(lastLine_);
      lastMarked_ = true;
    }
    return lastMarks_;
  }
  unsigned earlierMarks() const;
  unsigned storedMarks() const;
  void foldLine(std::string_view line, unsigned marks) const;
  void foldStored() const;
  void appendCode(std::string_view code, unsigned marks, bool blanked, long& depth) const;
  void keep(std::string_view code, bool blanked) const;
  void keepBytes(const char* from, size_t n) const;
  void scanLast() const;

  static constexpr size_t lineRoom = 2048;  // a line is never longer
  static constexpr size_t storeRoom = storeLimit + lineRoom;

  unsigned lines_ = 0;  // lines before the last; the first is in first_
  byteBlock first_{lineRoom};
  mutable unsigned firstMarks_ = 0;
  mutable bool firstMarked_ = false;
  mutable unsigned storedMarks_ = 0;
  mutable bool storedMarked_ = true;
  mutable unsigned foldedMarks_ = 0;   // of lines let go from stored_
  mutable bool storedFolded_ = false;  // stored_'s lines are in the code
  // The lines after the first not folded yet, each ended by a line feed.
  mutable byteBlock stored_{storeRoom};
  std::string_view lastLine_;
  mutable unsigned lastMarks_ = 0;
  mutable bool lastMarked_ = false;
  bool startsInComment_ = false;

  // Worked out so far. Folding takes the lines into the scanner's state,
  // the depth and the code.
  mutable codeScanner scanner_;
  mutable codeScanner firstScanner_, lastScanner_;
  mutable bool firstFolded_ = false;
  mutable long depth_ = 0;
  // The code kept so far, in a block of its own: it is built a few bytes
  // at a time for most pieces.
  mutable std::unique_ptr<char[]> code_;
  mutable size_t codeSize_ = 0;
  mutable bool codeDone_ = false;  // code_ holds the last line too
  mutable std::string firstCode_;
  mutable std::string whole_;
  mutable bool firstDone_ = false;
  mutable lineCode last_;
  mutable bool lastDone_ = false;
};
