/*
 * Changes names by single system calls; unlink removes a symbolic link itself, not its target.
 */
#include "host/fileReplace.h"

#include <cstdio>
#include <unistd.h>

bool replaceFile(const std::string& from, const std::string& name) {
  return std::rename(from.c_str(), name.c_str()) == 0;
}

bool removeFile(const std::string& name) { return ::unlink(name.c_str()) == 0; }
