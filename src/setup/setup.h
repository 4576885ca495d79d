// Run setup: the values fixed from the command line for the whole run, the
// banner and progress line, and the include guard's opening lines.
#pragma once

#include <string>
#include <vector>

class bufferedOutput;
class diagnostics;
class headerWriter;

struct runValues {
  std::string srcname;
  std::string outname;
  std::string outfile;
  std::string hname;
  bool hasGuard = false;  // hname is defined and the prologue is written
  bool linenum = false;
  bool compare = false;
  bool warnings = false;
  bool namespaces = false;  // -N
  // The additions below come from arguments that the rules above ignore
  // (they begin with "--", or are -W to them), so a run without them is
  // the run it always was.
  bool warningsFail = false;  // -Werror: a warning makes the status 1
  bool check = false;         // --check: compare with outname, write nothing
  // What #line markers and warnings call the source: srcname, or the PATH
  // of --source-name=PATH.
  std::string markerName;
  bool markerNameGiven = false;
  // The arguments to run again for a header that --check finds stale.
  std::vector<std::string> rerunArgs;
};

extern const char* const banner;
extern const char* const versionLine;
// The synopsis --help writes, one entry a line.
extern const char* const usageLines[];

// args are the arguments after the invocation name, the first-argument
// check already done.
runValues deriveRunValues(const std::vector<std::string>& args);
std::string headerName(const std::string& srcname);

// What warning lines call the source: the name as given, "<stdin>" for
// standard input, or the name of --source-name as it stands.
std::string sourceLabel(const runValues& vals);

// The command that brings a header that --check found stale up to date:
// this one without --check, quoted for a POSIX shell where it needs it.
std::string rerunCommand(const std::string& invocation, const runValues& vals);

void writeBanner(const runValues& vals, bufferedOutput& standardOutput, diagnostics& diag);
void writePrologue(const runValues& vals, headerWriter& header);
