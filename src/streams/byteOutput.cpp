#include "streams/byteOutput.h"

#include <cstring>

#include "host/hostFile.h"
#include "host/systemError.h"

namespace {
constexpr size_t blockSize = 64 * 1024;
constexpr std::string_view lineEnd = "\r\n";

// A sink may fail without a system call to blame; the failure must still
// stick.
int failureCode() {
  int code = lastSystemError();
  return code ? code : inputOutputError;
}
}  // namespace

fdOutput::~fdOutput() {
  if (ownsFd_ && fd_ >= 0) closeFile(fd_);
}

bool fdOutput::writeAll(const char* data, size_t n) { return writeToFile(fd_, data, n); }

bool fdOutput::close() {
  int fd = fd_;
  fd_ = -1;
  return fd < 0 || closeFile(fd);
}

bool stringOutput::writeAll(const char* data, size_t n) {
  bytes_.append(data, n);
  return true;
}

bufferedOutput::bufferedOutput(byteOutput& sink) : sink_(sink), buf_(new char[blockSize]) {}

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
  if (used_ + bytes.size() > blockSize) {
    if (!flush()) return;
    if (bytes.size() > blockSize) {
      if (!sink_.writeAll(bytes.data(), bytes.size())) error_ = failureCode();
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
  if (n > 0 && !sink_.writeAll(buf_.get(), n)) error_ = failureCode();
  return !failed();
}

bool bufferedOutput::close() {
  bool flushed = flush();
  bool closed = sink_.close();
  if (!closed && !failed()) error_ = failureCode();
  return flushed && closed;
}
