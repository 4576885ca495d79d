// A file's bytes seen in memory without a copy: the whole of a regular file
// mapped read-only, so that a tool that needs a file whole holds it once.
// The mapping keeps the bytes it was made of when the file is replaced by a
// rename. Where the host cannot map the file, or could then not replace it
// (Windows refuses to rename over a mapped file), map() fails and the
// caller reads the file instead.
#pragma once

#include <cstddef>
#include <string_view>

class fileMap {
 public:
  fileMap() = default;
  fileMap(const fileMap&) = delete;
  fileMap& operator=(const fileMap&) = delete;
  ~fileMap();
  // The file open on fd, whole; false when it cannot be mapped.
  bool map(int fd);
  std::string_view bytes() const { return {static_cast<const char*>(at_), size_}; }

 private:
  void* at_ = nullptr;
  size_t size_ = 0;
};
