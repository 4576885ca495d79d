/*
 * Wraps the POSIX file calls so that callers see plain results: interrupted reads and writes are
 * retried, and short writes are continued. The descriptors are opened close-on-exec, so a program
 * started later does not inherit them.
 */
#include "host/hostFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openForReading(const std::string& name) { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }

int createForWriting(const std::string& name) {
  // The process's umask takes bits away from 0666 when the file is created.
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

long readFromFile(int fd, char* buf, size_t n) {
  for (;;) {
    ssize_t got = ::read(fd, buf, n);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

bool writeToFile(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd, data, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part: after 3 of 10 bytes, the loop goes on with the remaining 7.
    data += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool closeFile(int fd) { return ::close(fd) == 0; }

// O_NONBLOCK keeps a FIFO of that name from hanging the open.
int openRegularFile(const std::string& name, int& error) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st;
  if (fd < 0) error = errno;
  else if (fstat(fd, &st) != 0) error = errno;
  else if (S_ISDIR(st.st_mode)) error = EISDIR;
  else if (!S_ISREG(st.st_mode)) error = notRegularFile;
  else return fd;
  // error was set before this close, which may change errno.
  if (fd >= 0) ::close(fd);
  return -1;
}

bool fileSize(int fd, long long& size) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  size = static_cast<long long>(st.st_size);
  return true;
}

bool isMissingFile(int error) { return error == ENOENT; }
