// What the warning check knows of one piece: its lines, words and line
// numbers, and their code ("code" is text with every comment and every
// literal's inside blanked), which is worked out only when a rule first
// asks for it. Most pieces warn of nothing, and most rules see that from a
// byte the piece does not hold (byteMarks.h).
#pragma once

#include <string>
#include <string_view>

#include "extract/byteMarks.h"
#include "extract/codeScan.h"

enum class pieceForm {
  declaration,     // an EXPORT line given an extern declaration
  definition,      // an EXPORT line copied whole up to its braces
  markerOnly,      // an EXPORT line alone, and the line it takes
  blockLine,       // an EXPORT line inside an #ifndef EXPORT block
  block,           // an #ifndef EXPORT block as a whole
  commentLine,     // a line the leading comment copy takes
  leadingComment,  // the leading block comment as a whole
  conditional,     // an #if that a marker-only line exported
  sourceName,      // the run's source name
};
constexpr unsigned pieceFormCount = static_cast<unsigned>(pieceForm::sourceName) + 1;

class pieceFacts {
 public:
  static constexpr size_t npos = std::string_view::npos;

  pieceForm form = pieceForm::declaration;
  unsigned long first = 0;   // the line that opened the piece
  unsigned long second = 0;  // the line after it
  unsigned long last = 0;    // the line it ended on
  std::string_view word2, word3;  // of the first line
  std::string_view lead;          // the lower-case letters word 2 begins with
  size_t closed = npos;           // bytes of the last line before the added ";"
  bool secondBlank = true;        // the line after holds only blanks, or input ended
  bool secondDirective = false;   // the line after begins with "#"
  bool inputEnded = false;        // input ended inside the piece
  std::string_view source;        // the source name as given
  bool lineMarkers = false;       // -L

  // A new piece, whose first line starts inside a block comment or not.
  void restart(bool inComment);
  // Each line but the last, in turn.
  void addLine(std::string_view line);
  // The view must live until the rules have run.
  void setLastLine(std::string_view line) { lastLine_ = line; }

  std::string_view firstLine() const { return added_ ? std::string_view(first_) : lastLine_; }
  std::string_view lastLine() const { return lastLine_; }
  // Whether a line holds a byte of any of the byteMark marks, maybe in a
  // comment or a literal: its code can hold one only then.
  bool firstMayHold(unsigned marks) const;
  bool lastMayHold(unsigned marks) const;
  bool mayHold(unsigned marks) const;  // any line
  bool firstMayHoldText(std::string_view text) const;

  std::string_view firstCode() const;
  std::string_view lastCode() const;
  // Where a "//" comment starts on the last line, or npos.
  size_t lastComment() const;
  // How many brackets, parentheses and braces are open where the last line
  // starts.
  long lastDepth() const;
  // The code of all lines outside every bracket, parenthesis and brace (the
  // outermost ones themselves stay), each line ended by a blank or a line
  // feed.
  std::string_view code() const;

 private:
  void foldStored() const;
  void appendCode(std::string_view code, long& depth) const;
  void keep(std::string_view code) const;
  void scanLast() const;

  bool added_ = false;  // some line but the last; the first is in first_
  std::string first_;
  // The lines after the first not folded yet, each ended by a line feed.
  mutable std::string stored_;
  std::string_view lastLine_;
  bool startsInComment_ = false;

  // Worked out so far. Folding takes the lines into the scanner's state,
  // the depth and the code.
  mutable int firstMarks_ = -1, lastMarks_ = -1, allMarks_ = -1;  // -1: not yet
  mutable codeScanner scanner_;
  mutable codeScanner firstScanner_, lastScanner_;
  mutable bool firstFolded_ = false;
  mutable bool foldedAny_ = false;  // lines of stored_ are gone
  mutable long depth_ = 0;
  mutable std::string code_;
  mutable bool codeDone_ = false;  // code_ holds the last line too
  mutable std::string firstCode_;
  mutable bool firstDone_ = false;
  mutable lineCode last_;
  mutable bool lastDone_ = false;
};
