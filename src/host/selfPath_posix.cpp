#include "host/selfPath.h"

#include <limits.h>
#include <unistd.h>

// The kernel's link names the file that was started, every link resolved.
std::string executableDirectory() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return {};
  std::string name(path, static_cast<size_t>(n));
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : name.substr(0, slash);
}
