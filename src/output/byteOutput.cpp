/*
 * Collects output in a 64 KiB block before handing it to a sink, such as a file descriptor or a
 * string. The block goes out when the next piece does not fit, and at flush or close. Once
 * failed() holds, further bytes are dropped and flush returns false.
 */
#include "output/byteOutput.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr size_t blockSize = 64 * 1024;
constexpr std::string_view lineEnd = "\r\n";
}  // namespace

fdOutput::~fdOutput() {
  if (ownsFd_ && fd_ >= 0) ::close(fd_);
}

bool fdOutput::writeAll(const char* data, size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd_, data, n);
    if (put < 0) {
      // A signal came before any byte was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool fdOutput::close() {
  int fd = fd_;
  // Cleared first, so that neither the destructor nor a second call closes the number again.
  fd_ = -1;
  return fd < 0 || ::close(fd) == 0;
}

bool stringOutput::writeAll(const char* data, size_t n) {
  bytes_.append(data, n);
  return true;
}

bufferedOutput::bufferedOutput(byteOutput& sink)
    : sink_(sink), buf_(new char[blockSize]) {}

void bufferedOutput::writeLine(std::string_view text) {
  // Most lines fit in the block as they are: one copy and the line end.
  if (!failed() && used_ + text.size() + lineEnd.size() <= blockSize) {
    char* at = buf_.get() + used_;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    lineEnd.copy(at + text.size(), lineEnd.size());
    used_ += text.size() + lineEnd.size();
    return;
  }
  append(text);
  append(lineEnd);
}

void bufferedOutput::writeLine(std::string_view head, std::string_view tail) {
  append(head);
  append(tail);
  append(lineEnd);
}

// An empty view may have no storage at all, and memcpy must not see that.
void bufferedOutput::append(std::string_view bytes) {
  if (failed() || bytes.empty()) return;
  // With 65000 bytes held, a piece of 600 would pass 65536: the block goes out first and the piece
  // starts the next.
  if (used_ + bytes.size() > blockSize) {
    if (!flush()) return;
    if (bytes.size() > blockSize) {
      if (!sink_.writeAll(bytes.data(), bytes.size())) error_ = errno;
      return;
    }
  }
  std::memcpy(buf_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

bool bufferedOutput::flush() {
  if (failed()) return false;
  size_t n = used_;
  used_ = 0;
  if (n > 0 && !sink_.writeAll(buf_.get(), n)) error_ = errno ? errno : EIO;
  return !failed();
}

bool bufferedOutput::close() {
  bool flushed = flush();
  // The sink is closed even after a failed flush, and an earlier error is kept over the close's
  // own.
  bool closed = sink_.close();
  if (!closed && !failed()) error_ = errno ? errno : EIO;
  return flushed && closed;
}
