// Where source bytes come from: a file descriptor, or memory in tests and
// fuzzing. Reads are done in large blocks by the caller.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class byteInput {
 public:
  virtual ~byteInput() = default;
  // Fills up to n bytes; the count read, 0 at end of input, -1 on failure
  // with lastSystemError() set.
  virtual long readSome(char* buf, size_t n) = 0;
  // An input that holds its bytes in memory lends the next of them instead
  // (empty at the end) and gives true; the caller reads them in place, and
  // they stay valid as long as the input.
  virtual bool lendSome(std::string_view&) { return false; }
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
  bool lendSome(std::string_view& bytes) override;

 private:
  std::string_view data_;
  size_t pos_ = 0;
  size_t chunk_;
};

// Pieces of memory read one after the other as one input, so that a text
// made of parts need not be put together first; from byte pos of piece
// `piece` on, and lent at most `most` bytes at a time, for a reader that
// looks at all it is lent but may need only the start.
class piecesInput : public byteInput {
 public:
  explicit piecesInput(const std::vector<std::string_view>& pieces, size_t piece = 0,
                       size_t pos = 0, size_t most = std::string_view::npos)
      : pieces_(pieces), piece_(piece), pos_(pos), most_(most ? most : 1) {}
  long readSome(char* buf, size_t n) override;
  bool lendSome(std::string_view& bytes) override;

 private:
  const std::vector<std::string_view>& pieces_;
  size_t piece_, pos_;
  size_t most_;
};
