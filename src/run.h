// The whole run of the tool, in-process: the entry point's core, usable by
// tests and fuzzers without starting a process.
#pragma once

#include <string>
#include <vector>

#include "output/compareUpdate.h"

class byteInput;
class byteOutput;
class idlePlaces;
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
//
// The check may also be of a part of the module: source then holds its
// bytes after the first linesBefore lines, which end at an idle place of a
// check of the whole, and the part's lines are numbered on from there; the
// check begins as the whole one stood there, without the warnings given
// before the first line. places is told of each idle place and may end
// the check there (extract/pieceWatch.h).
struct checkPart {
  unsigned long linesBefore = 0;
  idlePlaces* places = nullptr;
};
int checkModule(const std::string& srcname, byteInput& source, warningSink& sink,
                byteOutput& standardError, checkPart part = {});
