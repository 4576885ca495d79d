/*
 * Compares what two open descriptors still have to read, block by block up to the first
 * difference, after a size check that can settle it without reading.
 */
#include "compare/compareFiles.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t blockSize = 64 * 1024;

// Fills the block unless the file ends first; short reads are not the end.
long readBlock(int fd, char* buf) {
  size_t got = 0;
  while (got < blockSize) {
    ssize_t n = ::read(fd, buf + got, blockSize - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<long>(got);
}

// A failed fstat counts as no difference, which leaves the verdict to the reads.
bool sizesDiffer(int fdA, int fdB) {
  struct stat a, b;
  return fstat(fdA, &a) == 0 && fstat(fdB, &b) == 0 && a.st_size != b.st_size;
}

}  // namespace

compareResult compareFiles(int fdA, int fdB) {
  if (sizesDiffer(fdA, fdB)) return {comparison::different};
  std::unique_ptr<char[]> a(new char[blockSize]), b(new char[blockSize]);
  for (;;) {
    long gotA = readBlock(fdA, a.get());
    if (gotA < 0) return {comparison::readFailed, fdA, errno};
    long gotB = readBlock(fdB, b.get());
    if (gotB < 0) return {comparison::readFailed, fdB, errno};
    // The counts are compared first, so memcmp sees only bytes that both reads filled.
    if (gotA != gotB || std::memcmp(a.get(), b.get(), static_cast<size_t>(gotA)) != 0)
      return {comparison::different};
    // Both ended together: 100 KiB files give 65536, 36864, then 0 bytes.
    if (gotA == 0) return {comparison::equal};
  }
}
