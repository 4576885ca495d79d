#include "streams/byteInput.h"

#include <algorithm>
#include <cstring>

#include "host/hostFile.h"

long fdInput::readSome(char* buf, size_t n) { return readFromFile(fd_, buf, n); }

long memoryInput::readSome(char* buf, size_t n) {
  size_t count = std::min({n, chunk_, data_.size() - pos_});
  if (count > 0) std::memcpy(buf, data_.data() + pos_, count);
  pos_ += count;
  return static_cast<long>(count);
}
