/*
 * Compares two open files by size first, then block by block until a difference, a failed read or
 * the common end settles the result. If either size cannot be had, that is no failure: the bytes
 * decide. A failed read is reported with its descriptor and the system error, taken before any
 * further call.
 */
#include "hexportcmp/compareFiles.h"

#include <cstring>
#include <memory>

#include "host/hostFile.h"
#include "host/systemError.h"

namespace {

constexpr size_t blockSize = 64 * 1024;

// Fills the block unless the file ends first; short reads are not the end.
long readBlock(int fd, char* buf) {
  size_t got = 0;
  while (got < blockSize) {
    long n = readFromFile(fd, buf + got, blockSize - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<long>(got);
}

bool sizesDiffer(int fdA, int fdB) {
  long long a, b;
  return fileSize(fdA, a) && fileSize(fdB, b) && a != b;
}

}  // namespace

compareResult compareFiles(int fdA, int fdB) {
  if (sizesDiffer(fdA, fdB)) return {comparison::different};
  std::unique_ptr<char[]> a(new char[blockSize]), b(new char[blockSize]);
  for (;;) {
    long gotA = readBlock(fdA, a.get());
    if (gotA < 0) return {comparison::readFailed, fdA, lastSystemError()};
    long gotB = readBlock(fdB, b.get());
    if (gotB < 0) return {comparison::readFailed, fdB, lastSystemError()};
    // Equal counts are checked first, so memcmp sees only bytes that both reads filled. Two equal
    // files of 65536 bytes need a second, empty round to reach the end.
    if (gotA != gotB || std::memcmp(a.get(), b.get(), static_cast<size_t>(gotA)) != 0)
      return {comparison::different};
    if (gotA == 0) return {comparison::equal};
  }
}
