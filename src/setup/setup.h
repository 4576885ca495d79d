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
};

extern const char* const banner;

// args are the arguments after the invocation name, the first-argument
// check already done.
runValues deriveRunValues(const std::vector<std::string>& args);
std::string headerName(const std::string& srcname);

void writeBanner(const runValues& vals, bufferedOutput& standardOutput, diagnostics& diag);
void writePrologue(const runValues& vals, headerWriter& header);
