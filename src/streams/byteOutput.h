// Where output bytes go, and the buffered line writer in front of it.
// Every line ends in CR LF on every stream.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class byteOutput {
 public:
  virtual ~byteOutput() = default;
  // Writes all n bytes or fails with lastSystemError() set; a failure may leave a part
  // written.
  virtual bool writeAll(const char* data, size_t n) = 0;
  virtual bool close() { return true; }
};

class fdOutput : public byteOutput {
 public:
  fdOutput(int fd, bool ownsFd) : fd_(fd), ownsFd_(ownsFd) {}
  ~fdOutput() override;
  bool writeAll(const char* data, size_t n) override;
  bool close() override;

 private:
  int fd_;
  bool ownsFd_;
};

class stringOutput : public byteOutput {
 public:
  bool writeAll(const char* data, size_t n) override;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Collects lines in a large block and writes them out when it fills. The
// Takes every byte and keeps none: the header of a run that only checks.
class discardOutput : public byteOutput {
 public:
  bool writeAll(const char*, size_t) override { return true; }
};

// first failure sticks: nothing more is written and its code is kept.
class bufferedOutput {
 public:
  explicit bufferedOutput(byteOutput& sink);
  void writeLine(std::string_view text);
  void writeLine(std::string_view head, std::string_view tail);
  bool flush();
  bool close();
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }

 private:
  void append(std::string_view bytes);

  byteOutput& sink_;
  std::unique_ptr<char[]> buf_;
  size_t used_ = 0;
  int error_ = 0;
};
