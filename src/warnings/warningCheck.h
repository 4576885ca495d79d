// The check behind -W and hexportfix. It reads what the export handlers and
// the leading comment copy take and write, never changes it, and hands the
// sink a warning where the header they give will not compile or defines
// something in every unit that includes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "extract/pieceWatch.h"
#include "source/lineReader.h"
#include "setup/commentCopy.h"
#include "code/codeScan.h"
#include "warnings/pieceFacts.h"
#include "warnings/oldStyleHead.h"
#include "warnings/pieceFollow.h"
#include "warnings/warningKinds.h"
#include "warnings/warningSink.h"

struct runValues;

class warningCheck final : public pieceWatch, public commentCopyWatch {
 public:
  // Warns at once when the source name will not do in a #line marker.
  warningCheck(const runValues& vals, warningSink& sink);

  void lineAsRead(const lineReader& in) override;
  void lineDone(exportForm form, const lineReader& in, long count, unsigned marks) override;
  void pieceEnds(exportForm form, pieceEnd end, const lineReader& in) override;
  void blockLine(const lineReader& in, bool marked, unsigned long opened) override;
  void blockUnterminated(unsigned long opened) override;
  void pieceStands(const pieceNesting& where) override;
  void nestingLost(unsigned long line, size_t column) override;
  bool waitsForLines() const override { return oldStyle_.waiting(); }
  void lineAfterPiece(const lineReader& in) override;
  bool idle() const override;
  // After the last line: the conditionals left open.
  void inputEnded();

  void lineCopied(std::string_view line, unsigned long number, bool blockComment) override;
  void inputEndedInComment() override;

 private:
  void startPiece(exportForm form, std::string_view text, unsigned long number);
  void takeIn();
  void noteSecond(std::string_view text, unsigned long number);
  void trackConditional(bool warned);
  pieceFacts& fresh(pieceForm form, bool inComment);
  bool report(const pieceFacts& p, const pieceSketch& s);
  warnedLine lineWarned(const pieceFacts& p, reportedLine line);
  void markerEnds(unsigned long taken, const lineReader& in);
  void declarationEnds(unsigned long taken, pieceEnd end, const lineReader& in);
  void takeDeclaration(unsigned long taken, pieceEnd end, const lineReader& in,
                       const declarationHead& head);
  void definitionEnds(unsigned long taken, pieceEnd end, const lineReader& in);
  pieceSketch definitionSketch(unsigned long taken, pieceEnd end, std::string_view lead,
                               unsigned found, std::string_view text) const;
  void takeDefinition(unsigned long taken, pieceEnd end, const lineReader& in,
                      std::string_view first, std::string_view lead);
  void holdOldStyle(unsigned long line);
  bool finishPiece(pieceForm form, pieceEnd end, size_t closed, const pieceSketch& s);
  unsigned followLast(exportForm form, unsigned long taken, pieceEnd end, const lineReader& in,
                      unsigned marks);
  void markerLineDone(const lineReader& in);
  static bool linesMatter(exportForm form, std::string_view text);

  warningSink& sink_;
  const std::string source_;
  pieceFacts facts_;
  pieceFollow follow_;  // the lines of a declaration or definition under way
  // Comments open across the lines of a block or of the leading comment.
  codeScanner scanner_;
  unsigned long blockOpened_ = 0;
  // The last line that lineAsRead showed, and the column of the latest
  // "#ifndef EXPORT".
  byteBlock asRead_{lineReader::lineLimit};
  size_t blockColumn_ = 1;
  codeScanner columnScanner_;
  size_t noted_ = 0;  // the column of a piece whose line is not kept

  // The piece under way, while it takes further lines.
  unsigned long lines_ = 0;
  bool quiet_ = false;        // no kind looks at this piece's lines
  std::string quietLead_;     // and word 2's lead of such a definition
  unsigned long opened_ = 0;  // the line the piece began on
  unsigned firstMarks_ = 0;   // the byteMarks of its first line, rebuilt
  // A marker-only piece: whether a comment follows its mark, and the line
  // after it.
  bool markerComment_ = false;
  bool codeAfterComment_ = false;  // and what follows it may be code
  unsigned long secondLine_ = 0;
  bool secondBlank_ = true, secondDirective_ = false;
  size_t secondColumn_ = 1;  // its first byte that is no blank
  int conditional_ = 0;      // 1: its second line opens a conditional, -1: closes one
  unsigned nesting_ = 0;     // nestingFact bits of the piece under way

  // The conditionals that marker-only lines exported and no exported
  // #endif closed yet, outermost first.
  struct openConditional {
    unsigned long line;
    size_t column;
    bool warned;  // its piece has had its warning
  };
  std::vector<openConditional> open_;
  // A declaration that may be a K&R definition's head, while the lines
  // after it decide; the line and column of its mark.
  oldStyleHead oldStyle_;
  unsigned long oldStyleLine_ = 0;
  size_t oldStyleColumn_ = 1;
  unsigned long deeper_ = 0;  // open beyond what open_ keeps
};
