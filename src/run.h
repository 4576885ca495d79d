// The whole run of the tool, in-process: the entry point's core, usable by
// tests and fuzzers without starting a process.
#pragma once

#include <string>
#include <vector>

#include "output/compareUpdate.h"

class byteInput;
class byteOutput;
class warningSink;

struct runStreams {
  byteInput& standardInput;
  byteOutput& standardOutput;
  byteOutput& standardError;
};

// argv holds the invocation name first. Gives the exit status.
int runHexport(const std::vector<std::string>& argv, runStreams io, const environment& env);

// The check that `hexport SRCNAME -W` runs, the same steps on the bytes of
// source: the header is thrown away, the warnings go to sink, any other
// diagnostic to standardError, and the status is the one hexport gives.
int checkModule(const std::string& srcname, byteInput& source, warningSink& sink,
                byteOutput& standardError);
