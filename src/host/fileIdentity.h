// Whether two names, or an open file and a name, lead to the same file:
// device and inode on POSIX, volume and file index on Windows, so that hard
// and symbolic links count as the file they lead to.
#pragma once

#include <string>

struct fileIdentity {
  unsigned long long volume = 0;
  unsigned long long index = 0;
  bool operator==(const fileIdentity& other) const {
    return volume == other.volume && index == other.index;
  }
};

// False when the file cannot be looked at, for instance when it is missing.
bool identityOf(const std::string& name, fileIdentity& id);
bool identityOf(int fd, fileIdentity& id);
