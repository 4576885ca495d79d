/*
 * Reads bytes from a descriptor or from memory, giving 0 at the end.
 */
#include "source/byteInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

long fdInput::readSome(char* buf, size_t n) {
  for (;;) {
    ssize_t got = ::read(fd_, buf, n);
    // A signal's interruption is retried; any other error returns -1.
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

long memoryInput::readSome(char* buf, size_t n) {
  size_t count = std::min({n, chunk_, data_.size() - pos_});
  if (count > 0) std::memcpy(buf, data_.data() + pos_, count);
  pos_ += count;
  return static_cast<long>(count);
}
