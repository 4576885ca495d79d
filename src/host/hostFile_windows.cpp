#include "host/hostFile.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The names are passed as bytes: the executables declare UTF-8 as their
// code page, so a UTF-8 name reaches the file system unchanged.
HANDLE openHandle(const std::string& name, DWORD access, DWORD disposition) {
  return CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int numberFor(HANDLE h, int flags) {
  if (h == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
  }
  return fd;
}

}  // namespace

int openForReading(const std::string& name) {
  return numberFor(openHandle(name, GENERIC_READ, OPEN_EXISTING), _O_RDONLY);
}

int createForWriting(const std::string& name) {
  return numberFor(openHandle(name, GENERIC_WRITE, CREATE_ALWAYS), _O_WRONLY);
}

// A pipe whose writer has gone is at its end, as on POSIX.
long readFromFile(int fd, char* buf, size_t n) {
  DWORD got = 0;
  DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
  if (ReadFile(handleOf(fd), buf, want, &got, nullptr)) return static_cast<long>(got);
  DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  return -1;
}

bool writeToFile(int fd, const char* data, size_t n) {
  HANDLE h = handleOf(fd);
  while (n > 0) {
    DWORD put = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
    if (!WriteFile(h, data, want, &put, nullptr)) return false;
    data += put;
    n -= put;
  }
  return true;
}

bool closeFile(int fd) {
  SetLastError(0);
  if (_close(fd) == 0) return true;
  if (GetLastError() == 0) SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// A directory cannot be opened this way at all; devices and pipes can.
int openRegularFile(const std::string& name, int& error) {
  int fd = openForReading(name);
  if (fd < 0) {
    error = static_cast<int>(GetLastError());
    return -1;
  }
  if (GetFileType(handleOf(fd)) == FILE_TYPE_DISK) return fd;
  _close(fd);
  error = notRegularFile;
  return -1;
}

bool fileSize(int fd, long long& size) {
  LARGE_INTEGER n;
  if (!GetFileSizeEx(handleOf(fd), &n)) return false;
  size = n.QuadPart;
  return true;
}

bool isMissingFile(int error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
