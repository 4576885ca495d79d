// The compare tool's whole run: keep NAME when TEMP holds the same bytes,
// otherwise put TEMP in its place.
#pragma once

#include <string>
#include <vector>

class byteOutput;

// argv holds the invocation name first. Gives the exit status: 0 done,
// 1 failed with nothing lost, 2 usage.
int runHexportcmp(const std::vector<std::string>& argv, byteOutput& standardOutput,
                  byteOutput& standardError);
