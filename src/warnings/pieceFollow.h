// Follows the lines of an EXPORT piece twice at once: as the handler counts
// them, every byte, and as a compiler reads them, code alone. Where the two
// part, a bracket, ";" or "=" inside a comment or a literal moved the end
// of the piece or the cut of its line. On the way it notes a second mark
// and, for a definition, a closing line with no ";" after its "}".
//
// Until a line may hold a comment or a literal the two readings are the
// same, so most pieces cost a look at each line's marks and nothing more.
#pragma once

#include <string_view>

#include "code/codeScan.h"
#include "source/byteMarks.h"

// A place in the source; column 0 when there is none.
struct notedPlace {
  unsigned long line = 0;
  size_t column = 0;
};

class pieceFollow {
 public:
  // A new piece: a declaration counts parentheses, a definition braces.
  void restart(bool declaration);
  // Each line in turn, as read, with its byteMarks (of the rebuilt first
  // line, which has no mark). The first line's mark is its first word. A
  // line before the last comes with the handler's count after it.
  void line(std::string_view text, unsigned marks, unsigned long number, long count) {
    // Most lines of most pieces: plain code, no mark; only the count moves.
    if (!active_ && !(marks & (byteMark::nonCode | byteMark::upperX))) {
      first_ = false;
      lastLine_ = number;
      raw_ = code_ = count;
      return;
    }
    take(text, marks, number, false, count);
  }
  void last(std::string_view text, unsigned marks, unsigned long number) {
    if (!active_ && !(marks & (byteMark::nonCode | byteMark::upperX))) {
      first_ = false;
      lastLine_ = number;
      if (!declaration_ && (marks & byteMark::closeBrace)) noteUnclosed(text, number);
      return;
    }
    take(text, marks, number, true, 0);
  }
  // After the last line, or when input ended inside the piece.
  void end(bool inputEnded);

  notedPlace hidden;      // the byte that moved the end or the cut
  notedPlace secondMark;  // EXPORT again, in code
  notedPlace unclosed;    // the last "}" of a last line with no ";" after it

 private:
  void take(std::string_view text, unsigned marks, unsigned long number, bool last, long count);
  bool mayMove(std::string_view text, unsigned marks, bool last) const;
  void takeQuietly(std::string_view text, unsigned marks, unsigned long number, bool first,
                   bool last, long count);
  void activate();
  void follow(std::string_view text, std::string_view code, unsigned long number);
  void lookForMark(std::string_view code, unsigned long number, bool first);
  void compareCuts(std::string_view text, const lineCode& scanned, unsigned long number);
  void noteUnclosed(std::string_view code, unsigned long number);

  bool declaration_ = true;
  char open_ = '(', close_ = ')';
  bool first_ = true;
  bool active_ = false;  // a comment or literal may have begun
  // What follows holds only once active_ is set: activate() clears it.
  codeScanner scanner_;
  long raw_ = 0;   // the handler's count after the lines so far
  long code_ = 0;  // the same on code alone
  long hiddenBalance_ = 0;
  notedPlace departed_;  // where the hidden count last left 0
  bool codeEnded_ = false;
  unsigned long codeEnd_ = 0;
  notedPlace decisive_;  // departed_ where code alone ended
  unsigned long lastLine_ = 0;
  notedPlace lastHiddenStop_;  // a ";" or "}" in a comment on the last line
};
