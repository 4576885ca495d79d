/*
 * Looks a file up by name or by descriptor and takes its device and inode as identity. A failed
 * lookup leaves id unchanged.
 */
#include "host/fileIdentity.h"

#include <sys/stat.h>

namespace {

fileIdentity from(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

}  // namespace

bool identityOf(const std::string& name, fileIdentity& id) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return false;
  id = from(st);
  return true;
}

bool identityOf(int fd, fileIdentity& id) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  id = from(st);
  return true;
}
