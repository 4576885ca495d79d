// The one output stream of a run: opened by the first header line, closed
// by finish. The name "-" is standard output.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "output/headerCheck.h"
#include "streams/byteOutput.h"

class diagnostics;
class headerCheck;

// What the writer needs of the run's names and flags.
struct headerTarget {
  std::string outfile;  // the file written; "-" is standard output
  std::string outname;  // where the compare tool puts it in compare mode
  std::string srcname;  // the module, which no header may replace
  bool compare = false;
  bool closesGuard = false;  // the epilogue ends with "#endif"
  bool check = false;        // compare with outfile on disk, write nothing
  // The header goes nowhere (the check that hexportfix runs): no line is
  // formatted or written, and no stream is opened.
  bool discard = false;
};

class headerWriter {
 public:
  headerWriter(headerTarget target, bufferedOutput& standardOutput, diagnostics& diag);

  void writeLine(std::string_view text);
  void writeLine(std::string_view head, std::string_view tail);
  // The epilogue, then close.
  void finish();
  // After a fatal diagnostic: keep what was written, add nothing, close.
  void closeAfterFatal();
  // With check set, after finish: how the header compares with the file.
  const headerCheck& checked() const { return *check_; }

 private:
  void open();
  void refuseSourceAsOutput(const std::string& name);
  void refuseForeignFile();
  void openCheck();
  void checkWrite();

  const headerTarget target_;
  bufferedOutput& standardOutput_;
  diagnostics& diag_;
  bufferedOutput* stream_ = nullptr;
  std::unique_ptr<fdOutput> file_;
  std::unique_ptr<headerCheck> check_;
  std::unique_ptr<bufferedOutput> fileStream_;
  bool closed_ = false;
};
