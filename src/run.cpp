#include "run.h"

#include <cerrno>
#include <memory>
#include <new>

#include "diagnostics/diagnostics.h"
#include "extract/extractor.h"
#include "output/headerWriter.h"
#include "setup/commentCopy.h"
#include "setup/setup.h"
#include "source/lineReader.h"
#include "streams/byteOutput.h"
#include "warnings/warningCheck.h"

namespace {

// "--" makes the next argument the source name; any other first argument
// that looks like an option is refused.
bool firstArgumentCheck(std::vector<std::string>& args, diagnostics& diag) {
  if (args.empty() || args[0].size() < 2 || args[0][0] != '-') return true;
  if (args[0] == "--") {
    args.erase(args.begin());
    return true;
  }
  diag.usageError(args[0]);
  return false;
}

headerTarget targetOf(const runValues& vals) {
  return {vals.outfile, vals.outname, vals.srcname, vals.compare, vals.hasGuard};
}

struct run {
  run(const runValues& vals, runStreams io, diagnostics& diag, bufferedOutput& standardOutput)
      : header(targetOf(vals), standardOutput, diag), in(vals.srcname, io.standardInput, diag) {}
  headerWriter header;
  lineReader in;
};

int complete(const runValues& vals, run& r, diagnostics& diag, bufferedOutput& standardOutput,
             const environment& env) {
  diag.setPhase(runPhase::completion);
  r.header.finish();
  if (!standardOutput.flush()) diag.fatal("error on print", standardOutput.error());
  diag.flushWarnings();
  if (vals.compare) runCompareTool(vals.outname, vals.outfile, env);
  return diag.sourceFailed() ? 1 : 0;
}

int runSteps(const runValues& vals, run& r, diagnostics& diag, bufferedOutput& standardOutput,
             const environment& env) {
  std::unique_ptr<warningCheck> warnings;
  if (vals.warnings) warnings.reset(new warningCheck(vals, diag));
  writeBanner(vals, standardOutput, diag);
  writePrologue(vals, r.header);
  bool handedOver = copyLeadingComment(r.in, r.header, warnings.get());
  diag.setPhase(runPhase::extraction);
  extractor(r.in, r.header, vals, warnings.get()).dispatch(handedOver);
  if (warnings) warnings->inputEnded();
  return complete(vals, r, diag, standardOutput, env);
}

}  // namespace

int runHexport(const std::vector<std::string>& argv, runStreams io, const environment& env) {
  diagnostics diag(argv.empty() ? "hexport" : argv[0], io.standardError);
  std::vector<std::string> args(argv.empty() ? argv.end() : argv.begin() + 1, argv.end());
  if (!firstArgumentCheck(args, diag)) return 2;
  runValues vals = deriveRunValues(args);
  bufferedOutput standardOutput(io.standardOutput);
  run r(vals, io, diag, standardOutput);
  diag.countLinesWith(r.in.lineCounter());
  try {
    return runSteps(vals, r, diag, standardOutput, env);
  } catch (const runEnded& ended) {
    r.header.closeAfterFatal();
    standardOutput.flush();
    return ended.status;
  } catch (const std::bad_alloc&) {
    diag.reportFatal("insufficient memory for string storage");
    r.header.closeAfterFatal();
    standardOutput.flush();
    return 1;
  }
}
