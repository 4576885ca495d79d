#include "host/selfPath.h"

#include <windows.h>

namespace {

// The name the executable was loaded by, which may be a link.
std::string loadedName() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::string(path, n);
}

// The file behind the name, links resolved; the name itself when the
// system cannot tell.
std::string finalName(const std::string& name) {
  HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return name;
  char path[MAX_PATH + 8];
  DWORD n = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (n == 0 || n >= sizeof path) return name;
  std::string resolved(path, n);
  // The result is in the \\?\ form, which PATH and cmd.exe do not take.
  if (resolved.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + resolved.substr(8);
  if (resolved.compare(0, 4, "\\\\?\\") == 0) return resolved.substr(4);
  return resolved;
}

}  // namespace

std::string executableDirectory() {
  std::string name = loadedName();
  if (name.empty()) return {};
  name = finalName(name);
  size_t slash = name.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  // A drive's root keeps its backslash: "C:" alone is a current directory.
  return name.substr(0, slash == 2 && name[1] == ':' ? 3 : slash);
}
