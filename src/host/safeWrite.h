// Writing a whole file anew without risking it: the new bytes go to a
// temporary file in the file's own directory (for a symbolic link, its
// target's, so that the link stays a link), are flushed to disk and given
// the file's permission bits, and then one rename (replaceFile) puts them in
// its place. A full disk or a failed rename leaves the file as it was and no
// temporary file behind. Failures leave lastSystemError() set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The new bytes are the pieces one after the other.
bool writeFileSafely(const std::string& name, const std::vector<std::string_view>& pieces);
