#include "host/fileIdentity.h"

#include <windows.h>
#include <io.h>

namespace {

bool identityOfHandle(HANDLE h, fileIdentity& id) {
  BY_HANDLE_FILE_INFORMATION info;
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return false;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

// No access is asked for, so a file that another program holds open can
// still be looked at; the flag lets a directory be looked at too.
bool identityOf(const std::string& name, fileIdentity& id) {
  HANDLE h = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  bool found = identityOfHandle(h, id);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return found;
}

bool identityOf(int fd, fileIdentity& id) {
  return identityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), id);
}
