// Why a system call failed, in the host's own terms: the code it left for
// the last failure, and the host's text for a code. On POSIX the code is
// errno; on Windows it is the system error code.
#pragma once

#include <string>

int lastSystemError();
// One line: no line end, no closing period.
std::string systemErrorText(int code);

// For failures the tool finds itself rather than through a system call.
extern const int outOfMemoryError;
extern const int inputOutputError;
