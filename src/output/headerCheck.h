// --check: the header's bytes, as the run writes them, compared with the
// file of that name on disk as they come, block by block. Text is held
// only once the two differ, to show the difference.
#pragma once

#include <memory>
#include <string>

#include "streams/byteOutput.h"

class diagnostics;

class headerCheck : public byteOutput {
 public:
  // A missing file differs from every header; one that cannot be read is
  // a fatal diagnostic.
  headerCheck(std::string name, diagnostics& diag);
  ~headerCheck() override;
  headerCheck(const headerCheck&) = delete;
  headerCheck& operator=(const headerCheck&) = delete;

  bool writeAll(const char* data, size_t n) override;
  // The end of the header: a file that goes on beyond it differs.
  bool close() override;

  bool current() const { return !differs_; }
  // A unified diff of the file on disk against the new header, for
  // patch -p1 in the current directory; the empty text when current.
  std::string differences() const;

 private:
  size_t matching(const char* data, size_t n);
  bool nextBlock();
  void startHolding(const char* rest, size_t n);
  void closeFile();

  const std::string name_;
  diagnostics& diag_;
  int fd_ = -1;
  bool missing_ = false;
  std::unique_ptr<char[]> block_;
  size_t have_ = 0, at_ = 0;
  unsigned long long matched_ = 0;  // bytes found equal so far
  bool differs_ = false;
  std::string oldText_, newText_;
};
