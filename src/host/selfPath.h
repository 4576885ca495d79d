// Where the running executable lies: the file itself, links resolved, so
// that a tool installed as a link still finds the programs beside it.
#pragma once

#include <string>

// The directory that holds the running executable, without a trailing
// separator; the empty text when the host cannot tell.
std::string executableDirectory();
