#include "host/fileMap.h"

#include <sys/mman.h>
#include <sys/stat.h>

namespace {

// The pages are read in at once where the host can, which costs less than
// a fault for each.
#ifdef MAP_POPULATE
constexpr int mapFlags = MAP_PRIVATE | MAP_POPULATE;
#else
constexpr int mapFlags = MAP_PRIVATE;
#endif

}  // namespace

fileMap::~fileMap() {
  if (at_) ::munmap(at_, size_);
}

bool fileMap::map(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, mapFlags, fd, 0);
  if (at == MAP_FAILED) return false;
  at_ = at;
  size_ = static_cast<size_t>(st.st_size);
  return true;
}
