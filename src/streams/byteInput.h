// Where source bytes come from: a file descriptor, or memory in tests and
// fuzzing. Reads are done in large blocks by the caller.
#pragma once

#include <cstddef>
#include <string_view>

class byteInput {
 public:
  virtual ~byteInput() = default;
  // Fills up to n bytes; the count read, 0 at end of input, -1 on failure
  // with lastSystemError() set.
  virtual long readSome(char* buf, size_t n) = 0;
};

class fdInput : public byteInput {
 public:
  explicit fdInput(int fd) : fd_(fd) {}
  long readSome(char* buf, size_t n) override;

 private:
  int fd_;
};

// Hands out at most `chunk` bytes per read so that tests can place block
// boundaries anywhere in a line.
class memoryInput : public byteInput {
 public:
  explicit memoryInput(std::string_view data, size_t chunk = 1 << 20)
      : data_(data), chunk_(chunk ? chunk : 1) {}
  long readSome(char* buf, size_t n) override;

 private:
  std::string_view data_;
  size_t pos_ = 0;
  size_t chunk_;
};
