// The whole run of the tool, in-process: the entry point's core, usable by
// tests and fuzzers without starting a process.
#pragma once

#include <string>
#include <vector>

#include "output/compareUpdate.h"

class byteInput;
class byteOutput;

struct runStreams {
  byteInput& standardInput;
  byteOutput& standardOutput;
  byteOutput& standardError;
};

// argv holds the invocation name first. Gives the exit status.
int runHexport(const std::vector<std::string>& argv, runStreams io, const environment& env);
