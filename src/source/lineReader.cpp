#include "source/lineReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "output/diagnostics.h"
#include "source/byteInput.h"

namespace {

constexpr size_t blockSize = 256 * 1024;
// Bytes a line may collect, its line feed included.
constexpr size_t collectLimit = lineReader::lineLimit - 1;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view nthWord(std::string_view s, long n) {
  size_t i = 0;
  for (;;) {
    while (i < s.size() && isBlank(s[i])) ++i;
    if (i == s.size()) return {};
    size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (--n == 0) return s.substr(start, i - start);
  }
}

}  // namespace

lineReader::lineReader(std::string srcname, byteInput& standardInput, diagnostics& diag)
    : srcname_(std::move(srcname)), standardInput_(standardInput), diag_(diag) {}

lineReader::~lineReader() {
  if (fd_ >= 0) ::close(fd_);
}

void lineReader::open() {
  opened_ = true;
  block_.reset(new char[blockSize]);
  collected_.reserve(lineLimit);
  if (srcname_.empty() || srcname_ == "-") {
    input_ = &standardInput_;
    return;
  }
  fd_ = ::open(srcname_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    diag_.warn(quoted("input file \"", srcname_), errno);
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

// The common case: the whole line, line feed included, already lies in the
// block and holds nothing to convert, so the text is a view into the block.
bool lineReader::takeLineFromBlock() {
  const char* start = block_.get() + pos_;
  size_t window = std::min(end_ - pos_, collectLimit);
  const char* lf = static_cast<const char*>(std::memchr(start, '\n', window));
  if (!lf) return false;
  size_t raw = static_cast<size_t>(lf - start);
  if (std::memchr(start, '\0', raw) || std::memchr(start, '\x1a', raw)) return false;
  size_t len = (raw > 0 && start[raw - 1] == '\r') ? raw - 1 : raw;
  pos_ += raw + 1;
  text_ = wordsFrom_ = std::string_view(start, len);
  shift_ = 0;
  ++lineNumber_;
  return true;
}

// Byte by byte, exactly as the limits are stated: used at block ends and
// for lines that need conversion or break a rule.
bool lineReader::collectLine() {
  if (wordsFrom_.data() != lastWords_.data()) {
    lastWords_.assign(wordsFrom_);
    wordsFrom_ = lastWords_;
  }
  collected_.clear();
  for (;;) {
    if (collected_.size() == collectLimit)
      diag_.fatal("line too long: limit " + std::to_string(lineLimit));
    int c = convertedByte();
    if (c < 0) break;
    if (c == '\0') diag_.fatal("file is binary");
    if (c == '\n') {
      text_ = wordsFrom_ = collected_;
      shift_ = 0;
      ++lineNumber_;
      return true;
    }
    collected_ += static_cast<char>(c);
  }
  if (collected_.empty()) {
    endOfInput();
    return false;
  }
  text_ = wordsFrom_ = collected_;
  shift_ = 0;
  ++lineNumber_;
  return true;
}

// A carriage return right before a line feed and every 0x1A are dropped.
int lineReader::convertedByte() {
  for (;;) {
    int c = rawByte();
    if (c == 0x1a) continue;
    if (c == '\r' && (pos_ < end_ || fillBlock()) && block_[pos_] == '\n') continue;
    return c;
  }
}

int lineReader::rawByte() {
  if (pos_ == end_ && !fillBlock()) return -1;
  return static_cast<unsigned char>(block_[pos_++]);
}

// Called only once the block is used up, so the next read starts it afresh.
bool lineReader::fillBlock() {
  if (rawEnded_) return false;
  pos_ = end_ = 0;
  long got = input_->readSome(block_.get(), blockSize);
  if (got < 0) diag_.fatal("error reading file", errno);
  if (got == 0) {
    rawEnded_ = true;
    return false;
  }
  end_ += static_cast<size_t>(got);
  return true;
}

void lineReader::endOfInput() {
  ended_ = true;
  text_ = {};
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

std::string_view lineReader::word(long n) const {
  if (n < 1) return {};
  if (shift_ && n == 1) return {};
  return nthWord(wordsFrom_, n - shift_);
}

void lineReader::setFirstWord(std::string_view s) {
  building_.assign(s);
  for (long n = 2;; ++n) {
    std::string_view w = word(n);
    if (w.empty()) break;
    building_ += ' ';
    building_ += w;
  }
  replaceText(building_);
  shift_ = s.empty() ? 1 : 0;
}

void lineReader::setLineText(std::string_view s) {
  building_.assign(s);
  replaceText(building_);
}

// Both the text and the words now come from the new text.
void lineReader::replaceText(std::string& built) {
  owned_.swap(built);
  text_ = wordsFrom_ = owned_;
  shift_ = 0;
}
