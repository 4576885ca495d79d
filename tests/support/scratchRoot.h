// The one rule for where the end-to-end tests make their scratch folders: a
// fresh directory under TMPDIR when it is set, else under /tmp.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

inline std::string makeScratchRoot(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(&pattern[0])) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}
