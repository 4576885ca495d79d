#include "warnings/pieceFacts.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of code kept, far beyond what a real piece has outside brackets.
constexpr size_t codeLimit = 16 * 1024;

// Code keeps its lines apart with line feeds.
bool isBlankOrBreak(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

void pieceFacts::restart(bool inComment) {
  lines_ = 0;
  first_.clear();
  firstMarked_ = false;
  stored_.clear();
  storedMarked_ = true;
  storedFolded_ = false;
  storedMarks_ = foldedMarks_ = 0;
  lastLine_ = {};
  lastMarked_ = false;
  startsInComment_ = inComment;
  scanner_.restart(inComment);
  firstFolded_ = false;
  depth_ = 0;
  codeSize_ = 0;
  codeDone_ = firstDone_ = lastDone_ = false;
}

void pieceFacts::addLine(std::string_view line) {
  if (lines_++ == 0) {
    first_.clear();
    first_.append(line);
    return;
  }
  if (stored_.size() + line.size() >= storeLimit) {
    foldStored();
    foldedMarks_ |= storedMarks();
    stored_.clear();
    storedMarks_ = 0;
    storedFolded_ = false;
  }
  stored_.append(line);
  stored_.push('\n');
  storedMarked_ = false;
}

void pieceFacts::addLine(std::string_view line, unsigned marks) {
  bool marked = lines_ == 0 || storedMarked_;
  addLine(line);
  if (lines_ == 1) {
    firstMarks_ = marks;
    firstMarked_ = true;
  } else if (marked) {
    storedMarks_ |= marks;
    storedMarked_ = true;
  }
}

void pieceFacts::setLastLine(std::string_view line) {
  lastLine_ = line;
  lastMarked_ = false;
}

void pieceFacts::setLastLine(std::string_view line, unsigned marks) {
  lastLine_ = line;
  lastMarks_ = marks;
  lastMarked_ = true;
}

unsigned pieceFacts::firstMarks() const {
  if (!lines_) return lastMarks();
  if (!firstMarked_) {
    firstMarks_ = marksOf(first_.view());
    firstMarked_ = true;
  }
  return firstMarks_;
}

// The lines between the first and the last are marked all at once, and
// only when a rule asks.
unsigned pieceFacts::storedMarks() const {
  if (!storedMarked_) {
    storedMarks_ = marksOf(stored_.view());
    storedMarked_ = true;
  }
  return storedMarks_;
}

unsigned pieceFacts::earlierMarks() const {
  return lines_ ? firstMarks() | storedMarks() | foldedMarks_ : 0;
}

std::string_view pieceFacts::firstCode() const {
  if (!lines_) return lastCode();
  if (firstDone_) return firstCode_;
  if (!startsInComment_ && !(firstMarks() & byteMark::nonCode)) return first_.view();
  firstScanner_.restart(startsInComment_);
  firstCode_.assign(firstScanner_.scan(first_.view()).code);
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
  if (codeDone_) return {code_.get(), codeSize_};
  foldStored();
  long depth = depth_;
  std::string_view last = lastCode();
  appendCode(last, lastMarks(), last.data() != lastLine_.data(), depth);
  codeDone_ = true;
  return {code_.get(), codeSize_};
}

// Only a "/" can open or close a block comment and only a quote a raw
// string, so without one among the lines before, the last line starts as
// the piece did.
void pieceFacts::scanLast() const {
  if (lastDone_) return;
  if (earlierMarks() & byteMark::nonCode) foldStored();
  if (!scanner_.inNonCode() && !(lastMarks() & byteMark::nonCode)) {
    last_ = lineCode{lastLine_};
  } else {
    lastScanner_.continueFrom(scanner_);
    last_ = lastScanner_.scan(lastLine_);
  }
  lastDone_ = true;
}

// Lines without a comment or a literal are their own code and go as one
// run; without a bracket either, all of them stay or go together.
void pieceFacts::foldStored() const {
  if (lines_ > 0 && !firstFolded_) {
    foldLine(first_.view(), firstMarks());
    firstFolded_ = true;
  }
  if (storedFolded_ || stored_.empty()) return;
  storedFolded_ = true;
  unsigned marks = storedMarks();
  if (!scanner_.inNonCode() && !(marks & byteMark::nonCode)) {
    appendCode(stored_.view(), marks, false, depth_);
  } else {
    std::string_view stored = stored_.view();
    for (size_t from = 0; from < stored.size();) {
      size_t lf = stored.find('\n', from);
      std::string_view line = stored.substr(from, lf - from);
      foldLine(line, marksOf(line));
      from = lf + 1;
    }
  }
}

std::string_view pieceFacts::wholeCode() const {
  if (!lines_) return lastCode();
  whole_.clear();
  codeScanner scanner;
  scanner.restart(startsInComment_);
  auto add = [&](std::string_view line) {
    std::string_view code = scanner.scan(line).code;
    whole_.append(code.data(), code.size());
    whole_ += ' ';
  };
  add(first_.view());
  std::string_view stored = stored_.view();
  for (size_t from = 0; from < stored.size();) {
    size_t lf = stored.find('\n', from);
    add(stored.substr(from, lf - from));
    from = lf + 1;
  }
  add(lastLine_);
  return whole_;
}

// A line without a comment or a literal in it is its own code.
void pieceFacts::foldLine(std::string_view line, unsigned marks) const {
  bool scanned = scanner_.inNonCode() || (marks & byteMark::nonCode);
  appendCode(scanned ? scanner_.scan(line).code : line, marks, scanned, depth_);
}

// Keeps the runs of code outside brackets: an opening bracket ends a run,
// the closing one that matches it starts the next. marks are those of the
// text the code comes from, which has every bracket the code has.
void pieceFacts::appendCode(std::string_view code, unsigned marks, bool blanked,
                            long& depth) const {
  bool keeping = depth <= 0;
  size_t from = 0;
  if (marks & byteMark::brackets) {
    for (size_t at = 0; at < code.size(); ++at) {
      long step = bracketStep(code[at]);
      if (step > 0 && ++depth == 1 && keeping) {
        keep(code.substr(from, at + 1 - from), blanked);
        keeping = false;
      } else if (step < 0 && --depth <= 0 && !keeping) {
        keeping = true;
        from = at;
      }
    }
  }
  if (keeping) {
    keep(code.substr(from), blanked);
    keep(" ", false);
  }
}

// Runs of blanks in code that comments were blanked out of count as one,
// so that comments do not use the room that code needs.
void pieceFacts::keep(std::string_view code, bool blanked) const {
  if (!blanked) {
    keepBytes(code.data(), code.size());
    return;
  }
  size_t at = 0;
  while (at < code.size()) {
    if (isBlankOrBreak(code[at])) {
      if (codeSize_ == 0 || code_[codeSize_ - 1] != ' ') keepBytes(" ", 1);
      while (at < code.size() && isBlankOrBreak(code[at])) ++at;
      continue;
    }
    size_t end = at;
    while (end < code.size() && !isBlankOrBreak(code[end])) ++end;
    keepBytes(code.data() + at, end - at);
    at = end;
  }
}

void pieceFacts::keepBytes(const char* from, size_t n) const {
  if (!code_) code_.reset(new char[codeLimit]);
  n = std::min(n, codeLimit - codeSize_);
  if (n > 0) std::memcpy(code_.get() + codeSize_, from, n);
  codeSize_ += n;
}
