// Byte-for-byte comparison of two open files, in large blocks, so that the
// memory used does not depend on their size.
#pragma once

enum class comparison { equal, different, readFailed };

struct compareResult {
  comparison outcome;
  int failedFd = -1;  // which file could not be read
  int error = 0;      // and why
};

compareResult compareFiles(int fdA, int fdB);
