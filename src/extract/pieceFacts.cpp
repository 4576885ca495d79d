#include "extract/pieceFacts.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of lines kept unfolded, and of code kept. A real piece never comes
// near either; past them a piece that never ends is folded as it comes,
// and only its head and the text after its braces matter to the rules.
constexpr size_t storeLimit = 16 * 1024;
constexpr size_t codeLimit = 16 * 1024;

bool mayHoldBracket(std::string_view s) {
  for (char c : s)
    if (bracketStep(c) != 0) return true;
  return false;
}

}  // namespace

bool pieceFacts::firstMayHold(unsigned marks) const {
  if (!added_) return lastMayHold(marks);
  if (firstMarks_ < 0) firstMarks_ = static_cast<int>(marksOf(first_));
  return static_cast<unsigned>(firstMarks_) & marks;
}

bool pieceFacts::lastMayHold(unsigned marks) const {
  if (lastMarks_ < 0) lastMarks_ = static_cast<int>(marksOf(lastLine_));
  return static_cast<unsigned>(lastMarks_) & marks;
}

// Folded lines are gone; they may have held anything.
bool pieceFacts::mayHold(unsigned marks) const {
  if (foldedAny_) return true;
  if (allMarks_ < 0) allMarks_ = static_cast<int>(marksOf(first_) | marksOf(stored_) | marksOf(lastLine_));
  return static_cast<unsigned>(allMarks_) & marks;
}

// memchr finds the candidates quicker than the library's search.
bool pieceFacts::firstMayHoldText(std::string_view text) const {
  std::string_view line = firstLine();
  for (size_t at = 0; at < line.size(); ++at) {
    const void* found = std::memchr(line.data() + at, text[0], line.size() - at);
    if (!found) return false;
    at = static_cast<size_t>(static_cast<const char*>(found) - line.data());
    if (line.substr(at, text.size()) == text) return true;
  }
  return false;
}

void pieceFacts::restart(bool inComment) {
  added_ = false;
  first_.clear();
  stored_.clear();
  lastLine_ = {};
  startsInComment_ = inComment;
  firstMarks_ = lastMarks_ = allMarks_ = -1;
  scanner_.restart(inComment);
  firstFolded_ = foldedAny_ = false;
  depth_ = 0;
  code_.clear();
  codeDone_ = firstDone_ = lastDone_ = false;
}

void pieceFacts::addLine(std::string_view line) {
  if (!added_) {
    first_.assign(line);
    added_ = true;
    return;
  }
  if (stored_.size() + line.size() >= storeLimit) foldStored();
  stored_.append(line.data(), line.size()).push_back('\n');
}



std::string_view pieceFacts::firstCode() const {
  if (!added_) return lastCode();
  if (firstDone_) return firstCode_;
  if (!startsInComment_ && !firstMayHold(byteMark::slash | byteMark::quote)) return first_;
  firstScanner_.restart(startsInComment_);
  firstCode_.assign(firstScanner_.scan(first_).code);
  firstDone_ = true;
  return firstCode_;
}

std::string_view pieceFacts::lastCode() const {
  scanLast();
  return last_.code;
}

size_t pieceFacts::lastComment() const {
  scanLast();
  return last_.lineComment;
}

long pieceFacts::lastDepth() const {
  foldStored();
  return depth_;
}

std::string_view pieceFacts::code() const {
  if (codeDone_) return code_;
  foldStored();
  long depth = depth_;
  appendCode(lastCode(), depth);
  codeDone_ = true;
  return code_;
}

// Only a "/" can open or close a block comment, so without one among the
// lines before, the last line starts as the piece did.
void pieceFacts::scanLast() const {
  if (lastDone_) return;
  if (first_.find('/') != npos || stored_.find('/') != npos) foldStored();
  bool inComment = scanner_.inComment();
  if (!inComment && !lastMayHold(byteMark::slash | byteMark::quote)) {
    last_ = lineCode{lastLine_};
  } else {
    lastScanner_.restart(inComment);
    last_ = lastScanner_.scan(lastLine_);
  }
  lastDone_ = true;
}

// Lines with no comment or literal in them are their own code, and go as
// one run.
void pieceFacts::foldStored() const {
  bool plain = !scanner_.inComment() && !mayHold(byteMark::slash | byteMark::quote);
  if (added_ && !firstFolded_) {
    appendCode(plain ? std::string_view(first_) : scanner_.scan(first_).code, depth_);
    firstFolded_ = true;
  }
  if (plain) {
    appendCode(stored_, depth_);
  } else {
    for (size_t from = 0; from < stored_.size();) {
      size_t lf = stored_.find('\n', from);
      appendCode(scanner_.scan(std::string_view(stored_).substr(from, lf - from)).code, depth_);
      from = lf + 1;
    }
  }
  foldedAny_ = foldedAny_ || !stored_.empty();
  stored_.clear();
}

// Keeps the runs of code outside brackets: an opening bracket ends a run,
// the closing one that matches it starts the next.
void pieceFacts::appendCode(std::string_view code, long& depth) const {
  bool keeping = depth <= 0;
  size_t from = 0;
  if (mayHoldBracket(code)) {
    for (size_t at = 0; at < code.size(); ++at) {
      long step = bracketStep(code[at]);
      if (step > 0 && ++depth == 1 && keeping) {
        keep(code.substr(from, at + 1 - from));
        keeping = false;
      } else if (step < 0 && --depth <= 0 && !keeping) {
        keeping = true;
        from = at;
      }
    }
  }
  if (keeping) {
    keep(code.substr(from));
    keep(" ");
  }
}

void pieceFacts::keep(std::string_view code) const {
  code_.append(code.substr(0, codeLimit - std::min(codeLimit, code_.size())));
}
