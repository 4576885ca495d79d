#include "source/lineReader.h"

#include <algorithm>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "host/hostFile.h"
#include "host/systemError.h"
#include "source/lineScan.h"
#include "source/quietScan.h"
#include "source/text.h"
#include "streams/byteInput.h"

using txt::isBlank;
using txt::nextWord;

namespace {

// Small enough to stay in the cache between the read and the scan.
constexpr size_t blockSize = 64 * 1024;
// Bytes a line may collect, its line feed included.
constexpr size_t collectLimit = lineReader::lineLimit - 1;

// Whether s is words with one blank before each and nothing after the
// last, so that joining its words by single blanks gives s again. Most
// lines are written so; the loop has no early exit so that it vectorizes.
bool singleBlanks(std::string_view s) {
  if (s.size() < 2 || s[0] != ' ' || isBlank(s[1]) || isBlank(s.back())) return false;
  unsigned char other = 0;
  for (size_t i = 1; i < s.size(); ++i)
    other |=
        static_cast<unsigned char>(int(s[i] == '\t') | (int(s[i] == ' ') & int(s[i - 1] == ' ')));
  return !other;
}

}  // namespace

lineReader::lineReader(std::string srcname, byteInput& standardInput, diagnostics& diag)
    : srcname_(std::move(srcname)), standardInput_(standardInput), diag_(diag) {}

lineReader::~lineReader() {
  if (fd_ >= 0) closeFile(fd_);
}

void lineReader::open() {
  opened_ = true;
  block_.reset(new char[blockSize]);
  data_ = block_.get();
  collected_.reserve(lineLimit);
  if (srcname_.empty() || srcname_ == "-") {
    input_ = &standardInput_;
    return;
  }
  fd_ = openForReading(srcname_);
  if (fd_ < 0) {
    diag_.warn(quoted("input file \"", srcname_), lastSystemError());
    ended_ = rawEnded_ = true;
    return;
  }
  file_.reset(new fdInput(fd_));
  input_ = file_.get();
}

bool lineReader::nextLine() {
  if (!opened_) open();
  if (ended_) return false;
  if (takeLineFromBlock()) return true;
  return collectLine();
}

bool lineReader::nextLineLedBy(std::string_view a, std::string_view b) {
  if (opened_ && !ended_ && pos_ < end_) {
    scanResult passed = passPlainLines(data_, pos_, cleanEnd(), a, b, collectLimit);
    pos_ = passed.stop;
    lineNumber_ += passed.lines;
  }
  return nextLine();
}

bool lineReader::nextLineLedBy(const std::string_view (&leads)[4]) {
  if (opened_ && !ended_ && pos_ < end_) {
    scanResult passed = passPlainLines(data_, pos_, cleanEnd(), leads, collectLimit);
    pos_ = passed.stop;
    lineNumber_ += passed.lines;
  }
  return nextLine();
}

bool lineReader::nextLineLedBy(std::string_view a, std::string_view b, braceBudget& budget) {
  if (opened_ && !ended_ && pos_ < end_) {
    scanResult passed = passQuietLines(data_, pos_, cleanEnd(), a, b, collectLimit, budget);
    pos_ = passed.stop;
    lineNumber_ += passed.lines;
  }
  return nextLine();
}

// The common case: the whole line, line feed included, already lies in the
// block and holds nothing to convert, so the text is a view into the block.
bool lineReader::takeLineFromBlock() {
  const char* start = data_ + pos_;
  size_t window = std::min(end_ - pos_, collectLimit);
  const char* lf = static_cast<const char*>(std::memchr(start, '\n', window));
  if (!lf) return false;
  size_t raw = static_cast<size_t>(lf - start);
  if (cleanEnd() < pos_ + raw) return false;
  size_t len = (raw > 0 && start[raw - 1] == '\r') ? raw - 1 : raw;
  pos_ += raw + 1;
  takeText(std::string_view(start, len));
  ++lineNumber_;
  return true;
}

// Byte by byte, exactly as the limits are stated: used at block ends and
// for lines that need conversion or break a rule.
bool lineReader::collectLine() {
  if (wordsFrom_.data() != lastWords_.data()) {
    lastWords_.assign(wordsFrom_);
    takeWords(lastWords_, shift_);
  }
  collected_.clear();
  for (;;) {
    if (collected_.size() == collectLimit)
      diag_.fatal("line too long: limit " + std::to_string(lineLimit));
    int c = convertedByte();
    if (c < 0) break;
    if (c == '\0') diag_.fatal("file is binary");
    if (c == '\n') {
      takeText(collected_);
      ++lineNumber_;
      return true;
    }
    collected_ += static_cast<char>(c);
  }
  if (collected_.empty()) {
    endOfInput();
    return false;
  }
  takeText(collected_);
  ++lineNumber_;
  return true;
}

// A carriage return right before a line feed and every 0x1A are dropped.
int lineReader::convertedByte() {
  for (;;) {
    int c = rawByte();
    if (c == 0x1a) continue;
    if (c == '\r' && (pos_ < end_ || fillBlock()) && data_[pos_] == '\n') continue;
    return c;
  }
}

int lineReader::rawByte() {
  if (pos_ == end_ && !fillBlock()) return -1;
  return static_cast<unsigned char>(data_[pos_++]);
}

// Called only once the block is used up, so the next read starts it afresh.
bool lineReader::fillBlock() {
  if (rawEnded_) return false;
  pos_ = end_ = 0;
  // Bytes already in memory are scanned where they are, not copied.
  std::string_view lent;
  long got;
  if (input_->lendSome(lent)) {
    if (!lent.empty()) data_ = lent.data();
    got = static_cast<long>(lent.size());
  } else {
    data_ = block_.get();
    got = input_->readSome(block_.get(), blockSize);
  }
  if (got < 0) diag_.fatal("error reading file", lastSystemError());
  if (got == 0) {
    rawEnded_ = true;
    return false;
  }
  end_ += static_cast<size_t>(got);
  nul_ = find('\0');
  sub_ = find('\x1a');
  return true;
}

// Where the first NUL or 0x1A byte at or after pos_ lies, end_ if none. The
// two positions only move forward, so each byte is searched once.
size_t lineReader::cleanEnd() {
  if (nul_ < pos_) nul_ = find('\0');
  if (sub_ < pos_) sub_ = find('\x1a');
  return std::min(nul_, sub_);
}

size_t lineReader::find(char c) const {
  const void* at = std::memchr(data_ + pos_, c, end_ - pos_);
  return at ? static_cast<size_t>(static_cast<const char*>(at) - data_) : end_;
}

void lineReader::endOfInput() {
  ended_ = true;
  text_ = {};
  if (fd_ >= 0) {
    closeFile(fd_);
    fd_ = -1;
  }
}

void lineReader::takeText(std::string_view text) {
  text_ = text;
  takeWords(text, 0);
}

void lineReader::takeWords(std::string_view from, long shift) {
  wordsFrom_ = from;
  shift_ = shift;
  seenCount_ = 0;
  seenEnd_ = 0;
}

// Callers ask for words 1, 2, 3... of the same line in turn, so the scan
// goes on from the last word found rather than from the start.
std::string_view lineReader::findWord(long n) const {
  if (n < 1 || (shift_ && n == 1)) return {};
  long k = n - shift_;
  if (k < seenCount_) seenCount_ = 0, seenEnd_ = 0;
  while (seenCount_ < k) {
    std::string_view w = nextWord(wordsFrom_, seenEnd_);
    if (w.empty()) return w;
    seen_ = w;
    ++seenCount_;
  }
  return seen_;
}

void lineReader::setFirstWord(std::string_view s) {
  size_t i = 0;
  std::string_view first = shift_ ? std::string_view() : nextWord(wordsFrom_, i);
  std::string_view rest = wordsFrom_.substr(i);
  bool tidy = singleBlanks(rest);
  // Lent bytes are not the reader's to write.
  bool lent = data_ != block_.get() && rest.data() >= data_ && rest.data() <= data_ + end_;
  if (tidy && s.size() <= first.size() && !lent) {
    // The line's bytes are the reader's own: s goes where word 1 ended.
    char* at = const_cast<char*>(rest.data()) - s.size();
    if (!s.empty()) std::memmove(at, s.data(), s.size());
    text_ = std::string_view(at, s.size() + rest.size());
    takeWords(text_, s.empty() ? 1 : 0);
    return;
  }
  if (tidy) {
    building_.assign(s);
    building_.append(rest);
  } else {
    joinWords(s, rest);
  }
  replaceText(building_);
  takeWords(owned_, s.empty() ? 1 : 0);
}

// s followed by the words of rest, all joined by single blanks.
void lineReader::joinWords(std::string_view s, std::string_view rest) {
  building_.assign(s);
  for (size_t i = 0;;) {
    std::string_view w = nextWord(rest, i);
    if (w.empty()) break;
    building_ += ' ';
    building_ += w;
  }
}

void lineReader::setLineText(std::string_view s) {
  building_.assign(s);
  replaceText(building_);
}

// Both the text and the words now come from the new text.
void lineReader::replaceText(std::string& built) {
  owned_.swap(built);
  takeText(owned_);
}
