#include "run.h"

#include <cerrno>
#include <memory>
#include <new>

#include "diagnostics/diagnostics.h"
#include "extract/extractor.h"
#include "host/systemError.h"
#include "output/headerCheck.h"
#include "output/headerWriter.h"
#include "setup/commentCopy.h"
#include "setup/setup.h"
#include "source/lineReader.h"
#include "streams/byteOutput.h"
#include "warnings/warningCheck.h"
#include "warnings/warningSink.h"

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

// --help and --version as the first argument, which the check above
// refuses otherwise; -1 for any other first argument.
int answerQuestion(const std::vector<std::string>& args, byteOutput& out, diagnostics& diag) {
  if (args.empty() || (args[0] != "--help" && args[0] != "--version")) return -1;
  bufferedOutput standardOutput(out);
  if (args[0] == "--version") standardOutput.writeLine(versionLine);
  else
    for (const char* const* line = usageLines; *line; ++line) standardOutput.writeLine(*line);
  if (standardOutput.flush()) return 0;
  diag.reportFatal("error on print", standardOutput.error());
  return 1;
}

headerTarget targetOf(const runValues& vals, bool discard) {
  return {vals.outfile,  vals.outname, vals.srcname, vals.compare,
          vals.hasGuard, vals.check,   discard};
}

// readFrom is the name the reader opens: the source's, or "-" for bytes
// handed to it as standard input. rawOutput takes the diff of --check,
// which is no line of the tool's own. A header that goes nowhere is
// discarded before it is formatted.
struct run {
  run(const runValues& vals, const std::string& readFrom, byteInput& standardInput,
      diagnostics& diag, bufferedOutput& standardOutput, byteOutput& rawOutput,
      std::string invocation, bool discardHeader = false)
      : header(targetOf(vals, discardHeader), standardOutput, diag),
        in(readFrom, standardInput, diag),
        rawOutput(rawOutput),
        invocation(std::move(invocation)) {}
  headerWriter header;
  lineReader in;
  byteOutput& rawOutput;
  std::string invocation;
};

// A stale header: one line on standard error, the diff alone on standard
// output, in patch's form (its own lines end in LF).
int reportCheck(const runValues& vals, run& r, diagnostics& diag) {
  const headerCheck& checked = r.header.checked();
  if (checked.current()) return 0;
  diag.report(vals.outname + ": not current (run: " + rerunCommand(r.invocation, vals) + ")");
  std::string diff = checked.differences();
  if (!r.rawOutput.writeAll(diff.data(), diff.size()))
    diag.fatal("error on print", lastSystemError());
  return 1;
}

int complete(const runValues& vals, run& r, diagnostics& diag, bufferedOutput& standardOutput,
             const environment& env) {
  diag.setPhase(runPhase::completion);
  r.header.finish();
  if (!standardOutput.flush()) diag.fatal("error on print", standardOutput.error());
  diag.flushWarnings();
  if (vals.compare) runCompareTool(vals.outname, vals.outfile, env, diag);
  int status = vals.check ? reportCheck(vals, r, diag) : 0;
  bool warningsFail = vals.warningsFail && diag.warningsWritten() > 0;
  return diag.sourceFailed() || warningsFail ? 1 : status;
}

// Passes the warnings on once open: a check of a part of the module does
// not repeat what the check gave as it began.
struct gatedSink final : warningSink {
  explicit gatedSink(warningSink* to, bool open) : to(to), open(open) {}
  void warned(const warningRecord& w) override {
    if (open) to->warned(w);
  }
  warningSink* to;
  bool open;
};

// The leading comment is the whole module's first lines: a part that
// begins later has none.
int runSteps(const runValues& vals, run& r, diagnostics& diag, bufferedOutput& standardOutput,
             const environment& env, warningSink* sink, const checkPart& part) {
  gatedSink gate(sink, part.linesBefore == 0);
  std::unique_ptr<warningCheck> warnings;
  if (sink) warnings.reset(new warningCheck(vals, gate));
  gate.open = true;
  writeBanner(vals, standardOutput, diag);
  writePrologue(vals, r.header);
  r.in.startAfter(part.linesBefore);
  bool handedOver = part.linesBefore == 0 && copyLeadingComment(r.in, r.header, warnings.get());
  diag.setPhase(runPhase::extraction);
  extractor extraction(r.in, r.header, vals, warnings.get());
  bool stopped = extraction.dispatch(handedOver, part.places);
  if (warnings && !stopped) warnings->inputEnded();
  return complete(vals, r, diag, standardOutput, env);
}

// A fatal error ends the run here: the header keeps what was written.
int guardedRun(const runValues& vals, run& r, diagnostics& diag, bufferedOutput& standardOutput,
               const environment& env, warningSink* sink, const checkPart& part = {}) {
  diag.countLinesWith(r.in.lineCounter());
  try {
    return runSteps(vals, r, diag, standardOutput, env, sink, part);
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

}  // namespace

int runHexport(const std::vector<std::string>& argv, runStreams io, const environment& env) {
  diagnostics diag(argv.empty() ? "hexport" : argv[0], io.standardError);
  std::vector<std::string> args(argv.empty() ? argv.end() : argv.begin() + 1, argv.end());
  int answered = answerQuestion(args, io.standardOutput, diag);
  if (answered >= 0) return answered;
  if (!firstArgumentCheck(args, diag)) return 2;
  runValues vals = deriveRunValues(args);
  bufferedOutput standardOutput(io.standardOutput);
  run r(vals, vals.srcname, io.standardInput, diag, standardOutput, io.standardOutput,
        argv.empty() ? "hexport" : argv[0]);
  std::unique_ptr<diagnosticsSink> sink;
  if (vals.warnings) sink.reset(new diagnosticsSink(diag, sourceLabel(vals)));
  return guardedRun(vals, r, diag, standardOutput, env, sink.get());
}

// The header would go to standard output, which keeps nothing: no file is
// written and no name is refused, and its lines are not even made.
int checkModule(const std::string& srcname, byteInput& source, warningSink& sink,
                byteOutput& standardError, checkPart part) {
  diagnostics diag("hexport", standardError);
  runValues vals = deriveRunValues({srcname, "-W"});
  vals.outfile = "-";
  discardOutput discarded;
  bufferedOutput standardOutput(discarded);
  run r(vals, "-", source, diag, standardOutput, discarded, "hexport", true);
  return guardedRun(vals, r, diag, standardOutput, environment(), &sink, part);
}
