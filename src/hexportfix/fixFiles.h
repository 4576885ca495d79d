// hexportfix's run: each FILE once, checked, fixed, checked again, and
// written in one step or shown as a diff.
#pragma once

#include <string>
#include <vector>

class byteOutput;

// argv holds the invocation name first. Gives the exit status: 0 when no
// warning is left, 1 when some is, 2 on a usage error or a file that could
// not be read, checked or written (which stays as it was).
int runHexportfix(const std::vector<std::string>& argv, byteOutput& standardOutput,
                  byteOutput& standardError);
