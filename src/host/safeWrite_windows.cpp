/*
 * Replaces the contents of an existing file by way of a temporary one, so that the old text stays
 * until the new one is completely written. writeFileSafely resolves links, writes the pieces in
 * order, flushes and closes the temporary file, and lets replaceFile swap it in. Failures after
 * its creation go through giveUp.
 */
#include "host/safeWrite.h"

#include <windows.h>

#include <string>

#include "host/fileReplace.h"

namespace {

// The file a name leads to, through a symbolic link; the name itself when
// it is none.
std::string targetOf(const std::string& name) {
  HANDLE h = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return name;
  char path[MAX_PATH * 4];
  DWORD n = GetFinalPathNameByHandleA(h, path, sizeof path, FILE_NAME_NORMALIZED);
  CloseHandle(h);
  if (n == 0 || n >= sizeof path) return name;
  return std::string(path, n);
}

bool writeAllTo(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so a 3 GiB piece goes out as three chunks of 1 GiB.
    DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool giveUp(HANDLE h, const std::string& temp) {
  // Closing and deleting can change the last error, which the caller should still find. The handle
  // shares nothing, so the delete has to wait for the close.
  DWORD error = GetLastError();
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  DeleteFileA(temp.c_str());
  SetLastError(error);
  return false;
}

}  // namespace

// The permission bits of Windows are its attributes, which the new file
// takes from the old.
bool writeFileSafely(const std::string& name, const std::vector<std::string_view>& pieces) {
  std::string target = targetOf(name);
  DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  size_t slash = target.find_last_of("\\/");
  std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                     "hexportfix." + std::to_string(GetCurrentProcessId()) + ".tmp";
  HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  // CREATE_NEW fails when the name is taken; that file is not this call's, so it is not deleted.
  if (h == INVALID_HANDLE_VALUE) return false;
  for (std::string_view piece : pieces)
    if (!writeAllTo(h, piece)) return giveUp(h, temp);
  if (!FlushFileBuffers(h)) return giveUp(h, temp);
  CloseHandle(h);
  if (!replaceFile(temp, target)) return giveUp(INVALID_HANDLE_VALUE, temp);
  SetFileAttributesA(target.c_str(), attributes);
  return true;
}
