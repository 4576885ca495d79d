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

bool memoryInput::lendSome(std::string_view& bytes) {
  bytes = data_.substr(pos_, chunk_);
  pos_ += bytes.size();
  return true;
}

// Fills the block across as many pieces as it takes.
long piecesInput::readSome(char* buf, size_t n) {
  size_t filled = 0;
  while (filled < n && piece_ < pieces_.size()) {
    std::string_view p = pieces_[piece_];
    size_t count = std::min(n - filled, p.size() - pos_);
    if (count > 0) std::memcpy(buf + filled, p.data() + pos_, count);
    filled += count;
    pos_ += count;
    if (pos_ == p.size()) ++piece_, pos_ = 0;
  }
  return static_cast<long>(filled);
}

// Each piece as it is; empty pieces are passed over, since an empty loan
// is the end.
bool piecesInput::lendSome(std::string_view& bytes) {
  while (piece_ < pieces_.size() && pos_ == pieces_[piece_].size()) ++piece_, pos_ = 0;
  bytes = piece_ < pieces_.size() ? pieces_[piece_].substr(pos_, most_) : std::string_view();
  pos_ += bytes.size();
  return true;
}
