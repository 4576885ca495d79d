/*
 * Compares a header with the file on disk while it is being written. writeAll passes bytes to
 * matching, which reads the file block by block; the first byte that differs makes startHolding
 * load the whole file, and later writes just add to the new text. close must come before
 * differences, since a file longer than the header is noticed there.
 */
#include "output/headerCheck.h"

#include <algorithm>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "diff/unifiedDiff.h"
#include "host/hostFile.h"
#include "host/systemError.h"

namespace {

constexpr size_t blockSize = 64 * 1024;

}  // namespace

headerCheck::headerCheck(std::string name, diagnostics& diag)
    : name_(std::move(name)), diag_(diag) {
  int error = 0;
  fd_ = openRegularFile(name_, error);
  if (fd_ >= 0) {
    block_.reset(new char[blockSize]);
    return;
  }
  if (error == notRegularFile)
    diag_.fatal(quoted("header file \"", name_, "\" is not a regular file"));
  if (!isMissingFile(error)) diag_.fatal(quoted("header file \"", name_), error);
  // fatal throws, so this is reached for a missing file alone. With differs_ set, writeAll and
  // close never read from the fd_ of -1.
  missing_ = differs_ = true;
}

headerCheck::~headerCheck() { closeFile(); }

void headerCheck::closeFile() {
  if (fd_ >= 0) ::closeFile(fd_);
  fd_ = -1;
}

// False at the end of the file on disk.
bool headerCheck::nextBlock() {
  long got = readFromFile(fd_, block_.get(), blockSize);
  if (got < 0) diag_.fatal(quoted("error reading file \"", name_), lastSystemError());
  have_ = static_cast<size_t>(got);
  at_ = 0;
  return got > 0;
}

// How many of the n bytes equal the file's next ones.
size_t headerCheck::matching(const char* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (at_ == have_ && !nextBlock()) break;
    size_t span = std::min(n - done, have_ - at_);
    const char* old = block_.get() + at_;
    size_t same = 0;
    // memcmp settles equal spans at once; when it finds a difference, the loop needs no bound,
    // since it stops within the span.
    if (std::memcmp(old, data + done, span) == 0) same = span;
    else
      while (old[same] == data[done + same]) ++same;
    done += same;
    at_ += same;
    matched_ += same;
    if (same < span) break;
  }
  return done;
}

// From the first difference on, both texts are held whole: the file once
// more from its start, the header as the equal part and what follows.
void headerCheck::startHolding(const char* rest, size_t n) {
  differs_ = true;
  closeFile();
  int fd = openForReading(name_);
  if (fd < 0) diag_.fatal(quoted("header file \"", name_), lastSystemError());
  char buf[blockSize];
  for (long got; (got = readFromFile(fd, buf, sizeof buf)) != 0;) {
    if (got < 0) diag_.fatal(quoted("error reading file \"", name_), lastSystemError());
    oldText_.append(buf, static_cast<size_t>(got));
  }
  ::closeFile(fd);
  // The file was opened anew and may be shorter by now, so matched_ is capped at its size.
  newText_.assign(oldText_, 0, std::min<unsigned long long>(matched_, oldText_.size()));
  newText_.append(rest, n);
}

bool headerCheck::writeAll(const char* data, size_t n) {
  if (differs_) {
    newText_.append(data, n);
    return true;
  }
  size_t same = matching(data, n);
  // For a file "abcd" and data "abXd", same is 2: "ab" is taken from the file's text and "Xd" is
  // passed on.
  if (same < n) startHolding(data + same, n - same);
  return true;
}

bool headerCheck::close() {
  if (!differs_ && (at_ < have_ || nextBlock())) startHolding(nullptr, 0);
  closeFile();
  return true;
}

std::string headerCheck::differences() const {
  if (!differs_) return {};
  return unifiedDiff(missing_ ? "/dev/null" : "a/" + name_, "b/" + name_, oldText_, newText_);
}
