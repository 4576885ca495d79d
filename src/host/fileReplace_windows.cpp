#include "host/fileReplace.h"

#include <windows.h>

// The C runtime's rename refuses an existing target; MoveFileEx replaces it
// in one rename on the same volume.
bool replaceFile(const std::string& from, const std::string& name) {
  return MoveFileExA(from.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool removeFile(const std::string& name) { return DeleteFileA(name.c_str()) != 0; }
