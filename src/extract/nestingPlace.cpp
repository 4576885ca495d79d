// -N and the namespace warning: the nesting of the module followed line by
// line (or in bulk, where a line holds nothing of it), and the header
// brought to the same nesting before each piece.
#include <vector>

#include "extract/extractor.h"
#include "output/headerWriter.h"
#include "setup/setup.h"
#include "source/lineReader.h"
#include "source/text.h"

namespace {
bool everyLineFollowed = false;
// The leads a dormant nesting waits for, besides the dispatcher's.
const std::string_view dormantLeads[4] = {"#ifndef", "EXPORT", "namespace", "extern"};
}  // namespace

void followEveryLine(bool every) {
  everyLineFollowed = every;
  scanEveryLineFully(every);
}

// Lines that hold nothing of the nesting are passed over as they are
// without it, their braces counted.
bool extractor::takeDispatched() {
  if (!moduleNest_) return in_.nextLineLedBy("#ifndef", "EXPORT");
  if (everyLineFollowed) return in_.nextLine();
  if (dormant_) return in_.nextLineLedBy(dormantLeads);
  if (!moduleNest_->quietAhead()) return in_.nextLine();
  bool got = in_.nextLineLedBy("#ifndef", "EXPORT", moduleNest_->budget());
  moduleNest_->passed();
  return got;
}

// Without -N (the nesting only for -W), nothing is followed until a line
// begins with "namespace" or with extern and a quote; until then the
// module stands at global scope, and the lines pass almost as fast as
// without the namespace warning. An inline namespace at global scope is
// the one head that does not wake it.
bool extractor::wakes() const {
  std::string_view first = in_.word(1);
  if (first == "namespace") return true;
  return first == "extern" && txt::startsWith(in_.word(2), "\"");
}

// The current line, as read, into the module's nesting.
void extractor::follow() {
  if (!moduleNest_) return;
  if (dormant_) {
    if (!wakes()) return;
    dormant_ = false;
  }
  moduleNest_->follow(in_.lineText(), in_.lineNumber());
  if (watch_ && vals_.namespaces && !strayTold_ && moduleNest_->strayClose().line) {
    strayTold_ = true;
    watch_->nestingLost(moduleNest_->strayClose().line, moduleNest_->strayClose().column);
  }
}

// A line of an #ifndef EXPORT block is the header's, not the module's.
void extractor::followBlockLine() {
  if (headerNest_) headerNest_->follow(in_.lineText(), in_.lineNumber());
}

namespace {

const std::vector<nestLevel> noLevels;

bool isSpace(const nestLevel& l) { return l.kind != nestLevel::linkage; }

bool sameSpaces(const std::vector<nestLevel>& a, const std::vector<nestLevel>& b) {
  size_t i = 0, k = 0;
  for (;;) {
    while (i < a.size() && !isSpace(a[i])) ++i;
    while (k < b.size() && !isSpace(b[k])) ++k;
    if (i == a.size() || k == b.size()) return i == a.size() && k == b.size();
    if (!(a[i++] == b[k++])) return false;
  }
}

bool hasSpace(const std::vector<nestLevel>& levels) {
  for (const nestLevel& l : levels)
    if (isSpace(l)) return true;
  return false;
}

// The innermost linkage block is extern "C".
bool inCLinkage(const std::vector<nestLevel>& levels) {
  for (size_t i = levels.size(); i-- > 0;)
    if (levels[i].kind == nestLevel::linkage) return levels[i].name == "C";
  return false;
}

}  // namespace

// With -N the header is brought to where the module stands before a piece:
// the levels it opened itself and the piece is not in are closed, those it
// lacks opened, one line each. A piece inside an anonymous namespace stands
// where it would without -N.
void extractor::placePiece() {
  if (!vals_.namespaces) return;
  const std::vector<nestLevel>& want =
      moduleNest_->inAnonymous() ? noLevels : moduleNest_->levels();
  const std::vector<nestLevel>& have = headerNest_->levels();
  size_t common = 0;
  while (common < want.size() && common < have.size() && want[common] == have[common]) ++common;
  while (have.size() > common && headerNest_->ownOnTop()) {
    header_.writeLine(closingLine);
    headerNest_->closeOwn();
  }
  for (size_t i = common; i < want.size(); ++i) {
    header_.writeLine(openingLine(want[i]));
    headerNest_->openOwn(want[i]);
  }
}

void extractor::tellNesting() {
  if (!watch_ || !moduleNest_) return;
  const std::vector<nestLevel>& want = moduleNest_->levels();
  const std::vector<nestLevel>& have = headerNest_->levels();
  pieceNesting where;
  where.anonymous = moduleNest_->inAnonymous();
  where.spaceMissing = hasSpace(want) && !sameSpaces(want, have);
  where.cLinkageMissing = inCLinkage(want) && !inCLinkage(have);
  watch_->pieceStands(where);
}

void extractor::closeOwnLevels() {
  while (headerNest_ && headerNest_->ownOnTop()) {
    header_.writeLine(closingLine);
    headerNest_->closeOwn();
  }
}

// Every level the header opened is closed before the epilogue.
void extractor::endNesting() {
  if (!vals_.namespaces) return;
  closeOwnLevels();
  nestFault open = moduleNest_->openAtEnd();
  if (watch_ && open.line) watch_->nestingLost(open.line, open.column);
}
