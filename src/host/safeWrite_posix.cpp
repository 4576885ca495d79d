/*
 * Resolves the name to its target, writes the pieces to a new file beside it, and renames that
 * over the target. Until the rename, each failure leaves the target untouched; once the temporary
 * file exists, failures go through giveUp, which removes it.
 */
#include "host/safeWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/fileReplace.h"

namespace {

// The file a name leads to, through every symbolic link.
bool targetOf(const std::string& name, std::string& target) {
  char* real = ::realpath(name.c_str(), nullptr);
  if (!real) return false;
  target = real;
  std::free(real);
  return true;
}

bool writeAllTo(int fd, std::string_view bytes) {
  if (bytes.empty()) return true;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Small pieces are gathered, so that a text of many edits costs few writes.
bool writePieces(int fd, const std::vector<std::string_view>& pieces) {
  constexpr size_t gathered = 1 << 18;
  std::string buffer;
  buffer.reserve(gathered);
  for (std::string_view piece : pieces) {
    // With 200000 bytes held, a piece of 100000 would pass 262144, so the buffer goes out first. A
    // piece of full size also finds the buffer empty here, which keeps the pieces in order.
    if (buffer.size() + piece.size() > gathered) {
      if (!writeAllTo(fd, buffer)) return false;
      buffer.clear();
    }
    if (piece.size() >= gathered) {
      if (!writeAllTo(fd, piece)) return false;
    } else {
      buffer += piece;
    }
  }
  return writeAllTo(fd, buffer);
}

// Keeps the first failure's code while the temporary file goes.
bool giveUp(int fd, const std::string& temp) {
  int error = errno;
  if (fd >= 0) ::close(fd);
  ::unlink(temp.c_str());
  errno = error;
  return false;
}

}  // namespace

bool writeFileSafely(const std::string& name, const std::vector<std::string_view>& pieces) {
  std::string target;
  struct stat st;
  if (!targetOf(name, target) || ::stat(target.c_str(), &st) != 0) return false;
  // For /a/b.h the template starts with /a/: rename works only within one file system. mkstemp
  // then puts the real name into temp.
  std::string temp = target.substr(0, target.rfind('/') + 1) + ".hexportfix.XXXXXX";
  int fd = ::mkstemp(&temp[0]);
  if (fd < 0) return false;
  // mkstemp creates the file with owner access only, hence fchmod. The flush must precede the
  // rename.
  if (!writePieces(fd, pieces) || ::fchmod(fd, st.st_mode & 07777) != 0 || ::fsync(fd) != 0)
    return giveUp(fd, temp);
  if (::close(fd) != 0) return giveUp(-1, temp);
  if (!replaceFile(temp, target)) return giveUp(-1, temp);
  return true;
}
