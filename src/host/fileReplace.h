// The compare tool's two changes to names: put a file in place of another
// in one step, and remove a file. Failures leave lastSystemError() set.
#pragma once

#include <string>

// Atomic: a reader of name sees the old file or the new one, never a part,
// also when name exists already.
bool replaceFile(const std::string& from, const std::string& name);
bool removeFile(const std::string& name);
