#include "warnings/warningCheck.h"

#include "extract/extractor.h"
#include "setup/setup.h"
#include "source/lineReader.h"
#include "source/text.h"
#include "source/byteMarks.h"
#include "warnings/warningKinds.h"

namespace {

// Conditionals open at once: far beyond any source. Past it the depth is
// still counted, so that each #endif closes the right one.
constexpr size_t openLimit = 4096;

unsigned factIf(bool holds, unsigned fact) { return holds ? fact : 0; }

// For the pieces that are few: every rule of their form is asked.
constexpr pieceSketch unsketched{~0u, ~0u, ~0u};

// 1 for a directive that opens a conditional, -1 for one that closes it.
int conditionalStep(std::string_view directive) {
  std::string_view name = txt::skipBlanks(directive.substr(1));
  size_t n = 0;
  while (n < name.size() && txt::isNameByte(name[n])) ++n;
  name = name.substr(0, n);
  if (name == "if" || name == "ifdef" || name == "ifndef") return 1;
  return name == "endif" ? -1 : 0;
}

// Whether code may follow the comment that word 2 of a marker line opens:
// not where its first "*/" leaves only blanks.
bool codeMayFollow(std::string_view text, std::string_view word2) {
  size_t from = static_cast<size_t>(word2.data() - text.data()) + 2;
  size_t close = text.find("*/", from);
  return close == std::string_view::npos || !txt::trimStart(text.substr(close + 2)).empty();
}

// Word n of a line that a handler rebuilt: its words joined by single
// blanks, word 1 "extern" or empty, and then the line begins with a blank.
std::string_view rebuiltWord(std::string_view text, long n) {
  return txt::wordOf(text, !text.empty() && text[0] == ' ' ? n - 1 : n);
}

// The same for word 2, found without a search from the start: a rebuilt
// line holds no tab, so word 2 begins after "extern " or after the blank
// that an empty word 1 left, and ends at the next blank.
size_t rebuiltSecondStart(std::string_view text) {
  return std::min<size_t>(txt::startsWith(text, "extern ") ? 7 : 1, text.size());
}

std::string_view rebuiltSecondWord(std::string_view text) {
  size_t from = rebuiltSecondStart(text);
  size_t end = from;
  while (end < text.size() && text[end] != ' ') ++end;  // a few bytes: no search
  return text.substr(from, end - from);
}

}  // namespace

warningCheck::warningCheck(const runValues& vals, warningSink& sink)
    : sink_(sink), source_(vals.markerName) {
  // The same for every piece of the run.
  facts_.source = source_;
  facts_.lineMarkers = vals.linenum;
  report(fresh(pieceForm::sourceName, false), unsketched);
}

// Only the column of an "#ifndef EXPORT" is needed; it is no blank, since
// the line's word 1 is "#ifndef". The other lines shown begin with EXPORT,
// so the first byte tells them apart without asking the reader for word 1
// again.
void warningCheck::lineAsRead(const lineReader& in) {
  std::string_view text = in.lineText();
  std::string_view start = txt::skipBlanks(text);
  if (!start.empty() && start[0] == '#') {
    blockColumn_ = static_cast<size_t>(start.data() - text.data()) + 1;
    return;
  }
  asRead_.clear();
  asRead_.append(text);
}

// A marker-only piece needs the line after the marker, and the marker line
// only when a comment follows the mark. A definition that no kind looks at
// needs none of its lines.
void warningCheck::lineDone(exportForm form, const lineReader& in, long count, unsigned marks) {
  if (form == exportForm::markerOnly) {
    markerLineDone(in);
    return;
  }
  if (++lines_ == 1) startPiece(form, in.lineText(), in.lineNumber());
  if (lines_ == 1) firstMarks_ = marks;
  follow_.line(lines_ == 1 ? asRead_.view() : in.lineText(), marks, in.lineNumber(), count);
  if (quiet_) return;
  facts_.addLine(in.lineText(), marks);
  facts_.last = in.lineNumber();
}

void warningCheck::markerLineDone(const lineReader& in) {
  if (++lines_ == 2) noteSecond(in.lineText(), in.lineNumber());
  if (lines_ != 1) return;
  opened_ = in.lineNumber();
  conditional_ = 0;
  secondLine_ = opened_;
  secondBlank_ = true;
  secondDirective_ = false;
  std::string_view word2 = txt::wordOf(in.lineText(), 2);
  markerComment_ = word2.substr(0, 2) == "/*";
  if (!markerComment_) return;
  codeAfterComment_ = codeMayFollow(in.lineText(), word2);
  takeIn();
  facts_.addLine(in.lineText());
}

bool warningCheck::linesMatter(exportForm form, std::string_view text) {
  return form != exportForm::definition ||
         definitionKindsLookAt(leadingWord(text.substr(std::min<size_t>(1, text.size()))));
}

// A piece that no kind looks at line by line is not taken in.
void warningCheck::startPiece(exportForm form, std::string_view text, unsigned long number) {
  follow_.restart(form == exportForm::declaration);
  quiet_ = !linesMatter(form, text);
  if (quiet_) quietLead_.assign(leadingWord(text.substr(std::min<size_t>(1, text.size()))));
  opened_ = number;
  if (!quiet_) takeIn();
}

void warningCheck::takeIn() {
  facts_.restart(false);
  facts_.first = facts_.second = facts_.last = opened_;
  facts_.secondBlank = true;
  facts_.secondDirective = false;
}

// Most pieces warn of nothing, and their first and last lines show it
// before anything of them is gathered; a piece of one line is not even
// taken in then.
void warningCheck::pieceEnds(exportForm form, pieceEnd end, const lineReader& in) {
  unsigned long taken = lines_;
  lines_ = 0;
  if (form == exportForm::markerOnly) markerEnds(taken, in);
  else if (form == exportForm::declaration) declarationEnds(taken, end, in);
  else definitionEnds(taken, end, in);
  nesting_ = 0;
}

void warningCheck::pieceStands(const pieceNesting& where) {
  nesting_ = factIf(where.anonymous, nestingFact::anonymous) |
             factIf(where.spaceMissing, nestingFact::spaceMissing) |
             factIf(where.cLinkageMissing, nestingFact::cLinkageMissing);
}

void warningCheck::nestingLost(unsigned long line, size_t column) {
  fresh(pieceForm::nesting, false).first = line;
  noted_ = column;  // the brace
  report(facts_, unsketched);
}

// The piece's last line to the follower, which is done then; gives the
// sketch facts of what it found.
unsigned warningCheck::followLast(exportForm form, unsigned long taken, pieceEnd end,
                                  const lineReader& in, unsigned marks) {
  if (taken == 0) follow_.restart(form == exportForm::declaration);
  if (!end.inputEnded)
    follow_.last(taken == 0 ? asRead_.view() : in.lineText(), marks, in.lineNumber());
  follow_.end(end.inputEnded);
  return factIf(follow_.hidden.column != 0, sketchFact::hiddenBracket) |
         factIf(follow_.secondMark.column != 0, sketchFact::secondMark) |
         factIf(follow_.unclosed.column != 0, sketchFact::unclosed);
}

void warningCheck::declarationEnds(unsigned long taken, pieceEnd end, const lineReader& in) {
  std::string_view text = in.lineText();
  bool closed = !end.inputEnded;
  unsigned last = closed ? end.marks : ~0u;
  std::string_view first = taken > 0 ? facts_.firstLine() : text;
  declarationHead head{first, first.substr(rebuiltSecondStart(first)),
                       taken > 0 ? facts_.firstMarks() : last};
  pieceSketch s{head.marks, last, 0};
  s.facts = factIf(nesting_ != 0, sketchFact::nestingMissed) |
            followLast(exportForm::declaration, taken, end, in, last) |
            factIf(closed, sketchFact::closed) |
            factIf(closed && end.closed == text.size(), sketchFact::writtenWhole) |
            factIf(closed && (last & byteMark::slash) && text.find("//") < end.closed,
                   sketchFact::commentBeforeCut) |
            factIf(end.inputEnded, sketchFact::inputEnded) | declarationFacts(head);
  bool oldStyle = closed && (last & byteMark::closeParen) && oldStyleHead::mayEndOne(text, last);
  if (!oldStyle && !someKindMayApply(pieceForm::declaration, s)) return;
  takeDeclaration(taken, end, in, head);
  bool warned = finishPiece(pieceForm::declaration, end, closed ? end.closed : pieceFacts::npos, s);
  if (oldStyle && !warned && oldStyle_.begin(facts_.wholeCode())) holdOldStyle(facts_.first);
}

// A declaration some kind may warn of: its facts gathered.
void warningCheck::takeDeclaration(unsigned long taken, pieceEnd end, const lineReader& in,
                                   const declarationHead& head) {
  if (taken == 0) {
    opened_ = in.lineNumber();
    takeIn();
  }
  pieceFacts& p = facts_;
  if (!end.inputEnded) {
    p.setLastLine(in.lineText(), end.marks);
    p.last = in.lineNumber();
  }
  p.word2 = rebuiltSecondWord(head.line);
  p.word3 = p.word2 == "extern" ? rebuiltWord(head.line, 3) : std::string_view();
}

// Its mark is the first byte of its first line, which lineAsRead kept.
void warningCheck::holdOldStyle(unsigned long line) {
  std::string_view text = asRead_.view();
  oldStyleLine_ = line;
  oldStyleColumn_ = static_cast<size_t>(txt::skipBlanks(text).data() - text.data()) + 1;
}

void warningCheck::lineAfterPiece(const lineReader& in) {
  if (oldStyle_.line(in.lineText()) != oldStyleHead::verdict::definition) return;
  fresh(pieceForm::oldStyleHead, false).first = oldStyleLine_;
  noted_ = oldStyleColumn_;
  report(facts_, unsketched);
}

// Between pieces every other member is set afresh before it is read: the
// facts, the follower and the column scanner by each piece, the block's
// scanner by each block (blockOpened_ differs), the lines as read by each
// line shown.
bool warningCheck::idle() const {
  return lines_ == 0 && !oldStyle_.waiting() && open_.empty() && deeper_ == 0;
}

void warningCheck::definitionEnds(unsigned long taken, pieceEnd end, const lineReader& in) {
  std::string_view text = in.lineText();
  unsigned found = followLast(exportForm::definition, taken, end, in, end.marks);
  std::string_view first = taken == 0 ? text : quiet_ ? std::string_view() : facts_.firstLine();
  // Word 2 follows the blank that the mark left, and its lower-case letters
  // end before the next blank.
  std::string_view lead = taken > 0 && quiet_
                              ? std::string_view(quietLead_)
                              : leadingWord(first.substr(std::min<size_t>(1, first.size())));
  // Only a type's closing line must end its declaration.
  if (!definesType(lead)) found &= ~sketchFact::unclosed;
  if (taken > 0 && quiet_ && !end.inputEnded && !found && !nesting_) return;
  pieceSketch s = definitionSketch(taken, end, lead, found, text);
  if (!someKindMayApply(pieceForm::definition, s)) return;
  takeDefinition(taken, end, in, first, lead);
  finishPiece(pieceForm::definition, end, pieceFacts::npos, s);
}

pieceSketch warningCheck::definitionSketch(unsigned long taken, pieceEnd end, std::string_view lead,
                                           unsigned found, std::string_view text) const {
  unsigned last = end.inputEnded ? 0 : end.marks;
  unsigned firstMarks = taken > 0 ? firstMarks_ : end.inputEnded ? ~0u : last;
  pieceSketch s{firstMarks, ~0u,
                factIf(end.inputEnded, sketchFact::inputEnded) | found |
                    factIf(nesting_ != 0, sketchFact::nestingMissed)};
  // The lines of a piece taken in matter: quiet_ said so of the same lead.
  if (taken > 0 ? !quiet_ : definitionKindsLookAt(lead)) {
    unsigned between = taken > 0 ? facts_.betweenMarks() : 0;
    s.facts |=
        sketchFact::linesMatter | definitionFacts(lead, firstMarks, between, last,
                                                  end.inputEnded ? std::string_view() : text);
  }
  return s;
}

// A definition some kind may warn of: its facts gathered.
void warningCheck::takeDefinition(unsigned long taken, pieceEnd end, const lineReader& in,
                                  std::string_view first, std::string_view lead) {
  if (taken == 0) opened_ = in.lineNumber();
  if (taken == 0 || quiet_) takeIn();
  pieceFacts& p = facts_;
  if (!end.inputEnded) {
    p.setLastLine(in.lineText(), end.marks);
    p.last = in.lineNumber();
  }
  p.word2 = rebuiltSecondWord(first);
  p.word3 = {};
  p.lead = lead;
}

bool warningCheck::finishPiece(pieceForm form, pieceEnd end, size_t closed, const pieceSketch& s) {
  pieceFacts& p = facts_;
  p.form = form;
  if (form != pieceForm::definition) p.lead = {};
  p.inputEnded = end.inputEnded;
  p.closed = closed;
  p.nesting = nesting_;
  p.hidden = follow_.hidden;
  p.secondMark = follow_.secondMark;
  p.unclosed = follow_.unclosed;
  return report(p, s);
}

void warningCheck::markerEnds(unsigned long taken, const lineReader& in) {
  if (taken == 1) noteSecond(in.lineText(), in.lineNumber());
  pieceSketch s{~0u, ~0u, 0};
  s.facts = factIf(!secondBlank_ && !secondDirective_, sketchFact::secondTaken) |
            factIf(markerComment_ && codeAfterComment_, sketchFact::commentAfterMark);
  bool warned = false;
  if (someKindMayApply(pieceForm::markerOnly, s)) {
    if (!markerComment_) takeIn();
    pieceFacts& p = facts_;
    p.second = secondLine_;
    p.secondBlank = secondBlank_;
    p.secondDirective = secondDirective_;
    p.word2 = txt::wordOf(p.firstLine(), 2);
    p.word3 = p.lead = {};
    p.form = pieceForm::markerOnly;
    p.nesting = 0;
    p.inputEnded = false;
    p.closed = pieceFacts::npos;
    p.hidden = p.secondMark = p.unclosed = {};
    warned = report(p, s);
  }
  trackConditional(warned);
}

void warningCheck::noteSecond(std::string_view text, unsigned long number) {
  secondLine_ = number;
  std::string_view start = txt::skipBlanks(text);
  secondBlank_ = start.empty();
  secondColumn_ = static_cast<size_t>(start.data() - text.data()) + 1;
  secondDirective_ = !start.empty() && start[0] == '#';
  conditional_ = secondDirective_ ? conditionalStep(start) : 0;
}

void warningCheck::trackConditional(bool warned) {
  if (conditional_ > 0) {
    if (open_.size() < openLimit) open_.push_back({secondLine_, secondColumn_, warned});
    else ++deeper_;
  } else if (conditional_ < 0) {
    if (deeper_ > 0) --deeper_;
    else if (!open_.empty()) open_.pop_back();
  }
}

void warningCheck::blockLine(const lineReader& in, bool marked, unsigned long opened) {
  if (opened != blockOpened_) {
    blockOpened_ = opened;
    scanner_.restart(false);
  }
  bool inComment = scanner_.inComment();
  scanner_.pass(in.lineText());
  if (!marked) return;
  pieceFacts& p = fresh(pieceForm::blockLine, inComment);
  p.first = in.lineNumber();
  p.word2 = in.word(2);
  p.setLastLine(in.lineText());
  report(p, unsketched);
}

void warningCheck::blockUnterminated(unsigned long opened) {
  pieceFacts& p = fresh(pieceForm::block, false);
  p.first = opened;
  noted_ = blockColumn_;
  p.inputEnded = true;
  report(p, unsketched);
}

void warningCheck::inputEnded() {
  for (const openConditional& c : open_) {
    if (c.warned) continue;
    fresh(pieceForm::conditional, false).first = c.line;
    noted_ = c.column;
    report(facts_, unsketched);
  }
}

void warningCheck::lineCopied(std::string_view line, unsigned long number, bool blockComment) {
  bool inComment = scanner_.inComment();
  scanner_.pass(line);
  // Inside the block comment there is no code; after its "*/" there may be.
  if (blockComment && line.find("*/") == std::string_view::npos) return;
  pieceFacts& p = fresh(pieceForm::commentLine, inComment);
  p.first = number;
  p.setLastLine(line);
  report(p, unsketched);
}

void warningCheck::inputEndedInComment() {
  pieceFacts& p = fresh(pieceForm::leadingComment, false);
  p.first = 1;
  noted_ = 1;  // its "/*" opens the first line
  p.inputEnded = true;
  report(p, unsketched);
}

// The facts of a piece outside the export handlers: one line, or none.
pieceFacts& warningCheck::fresh(pieceForm form, bool inComment) {
  pieceFacts& p = facts_;
  p.restart(inComment);
  p.form = form;
  p.first = p.second = p.last = 0;
  p.word2 = p.word3 = p.lead = {};
  p.closed = pieceFacts::npos;
  p.secondBlank = true;
  p.secondDirective = false;
  p.inputEnded = false;
  p.nesting = 0;
  p.hidden = p.secondMark = p.unclosed = {};
  return p;
}

// The line a warning names: the line the piece opened on as read, its
// last line when that is another, or a column noted as the piece came.
warnedLine warningCheck::lineWarned(const pieceFacts& p, reportedLine line) {
  warnedLine at;
  if (line == reportedLine::none) return at;
  if (p.form == pieceForm::conditional || p.form == pieceForm::block ||
      p.form == pieceForm::leadingComment || p.form == pieceForm::nesting ||
      p.form == pieceForm::oldStyleHead) {
    at.noted = noted_;
  } else if (line == reportedLine::second) {
    at.noted = secondColumn_;
  } else if (p.form == pieceForm::commentLine ||
             (line == reportedLine::last && p.last != p.first)) {
    at.text = p.lastLine();
    at.code = p.lastCode();
    at.lineComment = p.lastComment();
    at.depth = p.lastDepth();
  } else {
    at.text = asRead_.view();
    columnScanner_.restart(p.startsInComment());
    lineCode scanned = columnScanner_.scan(at.text);
    at.code = scanned.code;
    at.lineComment = scanned.lineComment;
  }
  return at;
}

// Gives whether the piece had a warning.
bool warningCheck::report(const pieceFacts& p, const pieceSketch& s) {
  const warningKind* kind = firstKind(p, s);
  if (!kind) return false;
  unsigned long line = kind->line == reportedLine::first    ? p.first
                       : kind->line == reportedLine::second ? p.second
                       : kind->line == reportedLine::last   ? p.last
                                                            : 0;
  size_t column = 0;
  if (kind->noted) {
    notedPlace at = kind->noted(p);
    line = at.line;
    column = at.column;
  } else if (line) {
    column = kind->column(lineWarned(p, kind->line));
  }
  sink_.warned({kind, line, column, p.first});
  return true;
}
