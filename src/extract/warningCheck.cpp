#include "extract/warningCheck.h"

#include "extract/warningKinds.h"
#include "output/diagnostics.h"
#include "setup/setup.h"
#include "source/lineReader.h"

namespace {

// Conditionals open at once: far beyond any source. Past it the depth is
// still counted, so that each #endif closes the right one.
constexpr size_t openLimit = 4096;

std::string labelOf(const std::string& srcname) {
  return srcname.empty() || srcname == "-" ? "<stdin>" : srcname;
}

pieceForm pieceFormOf(exportForm form) {
  switch (form) {
    case exportForm::definition: return pieceForm::definition;
    case exportForm::markerOnly: return pieceForm::markerOnly;
    case exportForm::declaration: break;
  }
  return pieceForm::declaration;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// 1 for a directive that opens a conditional, -1 for one that closes it.
int conditionalStep(std::string_view directive) {
  std::string_view name = trimBlanks(directive.substr(1));
  size_t n = 0;
  while (n < name.size() && isNameByte(name[n])) ++n;
  name = name.substr(0, n);
  if (name == "if" || name == "ifdef" || name == "ifndef") return 1;
  return name == "endif" ? -1 : 0;
}

// A declaration's or definition's line has been rebuilt from its words
// joined by single blanks, word 1 being "extern" or empty, so its word 2
// runs from the first blank to the next: quicker to find than the reader's
// search from the start.
std::string_view rebuiltSecondWord(std::string_view text) {
  size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {};
  std::string_view rest = text.substr(blank + 1);
  return rest.substr(0, rest.find(' '));
}

std::string_view afterExtern(std::string_view second, const lineReader& in) {
  return second == "extern" ? in.word(3) : std::string_view();
}

}  // namespace

warningCheck::warningCheck(const runValues& vals, diagnostics& diag)
    : diag_(diag), source_(vals.srcname), label_(labelOf(vals.srcname)), lineMarkers_(vals.linenum) {
  report(fresh(pieceForm::sourceName, false));
}

// A marker-only piece needs the marker line and the line after it only.
// The facts keep the first line, but not a marker line's words, nor word 3,
// which matters only after "extern".
void warningCheck::lineDone(exportForm form, const lineReader& in) {
  if (++lines_ == 1) {
    startPiece(in);
    bool marker = form == exportForm::markerOnly;
    word2_.assign(marker ? in.word(2) : std::string_view());
    word3_.assign(afterExtern(marker ? word2_ : rebuiltSecondWord(in.lineText()), in));
  }
  if (form != exportForm::markerOnly || lines_ == 1) facts_.addLine(in.lineText());
  else if (lines_ == 2) noteSecond(in.lineText(), in.lineNumber());
  if (form != exportForm::markerOnly) facts_.last = in.lineNumber();
}

void warningCheck::startPiece(const lineReader& in) {
  facts_.restart(false);
  facts_.first = facts_.second = facts_.last = in.lineNumber();
  conditional_ = 0;
  facts_.secondBlank = true;
  facts_.secondDirective = false;
}

void warningCheck::pieceEnds(exportForm form, pieceEnd end, const lineReader& in) {
  pieceFacts& p = facts_;
  bool single = lines_ == 0;
  if (single) startPiece(in);
  if (form == exportForm::markerOnly) {
    if (lines_ == 1) noteSecond(in.lineText(), in.lineNumber());
  } else if (!end.inputEnded) {
    p.setLastLine(in.lineText());
    p.last = in.lineNumber();
  }
  p.word2 = form == exportForm::markerOnly ? std::string_view(word2_) : rebuiltSecondWord(p.firstLine());
  p.word3 = single ? afterExtern(p.word2, in) : std::string_view(word3_);
  p.form = pieceFormOf(form);
  p.lead = form == exportForm::definition ? leadingWord(p.word2) : std::string_view();
  p.inputEnded = end.inputEnded;
  p.closed = form == exportForm::declaration && !end.inputEnded ? end.closed : pieceFacts::npos;
  p.source = source_;
  p.lineMarkers = lineMarkers_;
  bool warned = report(p);
  if (form == exportForm::markerOnly) trackConditional(warned);
  lines_ = 0;
}

void warningCheck::noteSecond(std::string_view text, unsigned long number) {
  facts_.second = number;
  std::string_view start = trimBlanks(text);
  facts_.secondBlank = start.empty();
  facts_.secondDirective = !start.empty() && start[0] == '#';
  conditional_ = facts_.secondDirective ? conditionalStep(start) : 0;
}

void warningCheck::trackConditional(bool warned) {
  if (conditional_ > 0) {
    if (open_.size() < openLimit) open_.push_back({facts_.second, warned});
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
  report(p);
}

void warningCheck::blockUnterminated(unsigned long opened) {
  pieceFacts& p = fresh(pieceForm::block, false);
  p.first = opened;
  p.inputEnded = true;
  report(p);
}

void warningCheck::inputEnded() {
  for (const openConditional& c : open_) {
    if (c.warned) continue;
    fresh(pieceForm::conditional, false).first = c.line;
    report(facts_);
  }
}

void warningCheck::lineCopied(std::string_view line, unsigned long number, bool blockComment) {
  bool inComment = scanner_.inComment();
  scanner_.pass(line);
  if (blockComment) return;
  pieceFacts& p = fresh(pieceForm::commentLine, inComment);
  p.first = number;
  p.setLastLine(line);
  report(p);
}

void warningCheck::inputEndedInComment() {
  pieceFacts& p = fresh(pieceForm::leadingComment, false);
  p.first = 1;
  p.inputEnded = true;
  report(p);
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
  p.source = source_;
  p.lineMarkers = lineMarkers_;
  return p;
}

// Gives whether the piece had a warning.
bool warningCheck::report(const pieceFacts& p) {
  const warningKind* kind = firstKind(p);
  if (!kind) return false;
  std::string place = label_;
  if (kind->line != reportedLine::none) {
    unsigned long line = kind->line == reportedLine::first    ? p.first
                         : kind->line == reportedLine::second ? p.second
                                                              : p.last;
    place += ":" + std::to_string(line);
  }
  std::string text = kind->text;
  text += " [";
  text += kind->name;
  text += "]";
  diag_.sourceWarning(place, text);
  return true;
}
