/*
 * Reports failures through errno and the C library's text for its codes.
 */
#include "host/systemError.h"

#include <cerrno>
#include <cstring>

int lastSystemError() { return errno; }

std::string systemErrorText(int code) { return std::strerror(code); }

const int outOfMemoryError = ENOMEM;
const int inputOutputError = EIO;
