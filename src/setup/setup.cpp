#include "setup/setup.h"

#include "diagnostics/diagnostics.h"
#include "output/compareUpdate.h"
#include "output/headerWriter.h"
#include "source/pattern.h"
#include "source/text.h"
#include "streams/byteOutput.h"

const char* const banner = "hexport 1.0 - writes a module's header from its EXPORT marks";
// The project's version, as CMakeLists.txt gives it.
const char* const versionLine = "hexport 1.0.0";
const char* const usageLines[] = {
    "Usage: hexport SOURCE [-L] [-C] [-W] [-Werror] [--check] [--source-name=PATH]",
    "Writes NAME.h, the header of the C or C++ module SOURCE, into the current directory.",
    "  SOURCE              the module, always first; \"-\" reads standard input",
    "  -L                  a #line marker before each exported piece",
    "  -C                  write NAME.h$$ and let hexportcmp replace NAME.h if it changed",
    "  -W                  warn where the header will not compile or defines something",
    "  -Werror             as -W, and exit with 1 when a warning was written",
    "  --check             write nothing; exit with 0 when NAME.h is current, else 1 and",
    "                      a unified diff of NAME.h against the new text on standard output",
    "  --source-name=PATH  the name #line markers and warnings give the source",
    "  --help, --version   this text, or the version line (first argument only)",
    nullptr};

std::string headerName(const std::string& srcname) {
  std::string name = srcname;
  txt::sub(txt::drivePattern, "", name);
  txt::sub(txt::lastSlashPattern, "", name);
  txt::sub(txt::firstDotPattern, ".h", name);
  return name;
}

namespace {

// The guard comes from the leftmost component holding a dot, cut at that
// component's last dot, upper-cased, every non-letter made "_".
bool guardName(const std::string& srcname, std::string& hname) {
  txt::matchResult m = txt::match(srcname, txt::dottedPattern);
  if (m.RSTART == 0) return false;
  hname = txt::strupper(txt::substr(srcname, m.RSTART, m.RLENGTH - 1)) + "_H";
  txt::gsub(txt::nonLetterPattern, "_", hname);
  return true;
}

// Scanned from the last argument back; a later option never clears an
// earlier one.
void readOptions(const std::vector<std::string>& args, runValues& vals) {
  for (size_t i = args.size(); i-- > 1;) {
    std::string flag = txt::strupper(txt::substr(args[i], 1, 2));
    if (flag == "-L") vals.linenum = true;
    else if (flag == "-C") vals.compare = true;
    else if (flag == "-W") vals.warnings = true;
    else if (flag == "-N") vals.namespaces = true;
  }
}

constexpr std::string_view sourceNameOption = "--source-name=";

// Whole arguments only, so that no word the options above take (and no
// argument they ignore but for these) changes meaning. Of several names
// the last one counts, as a later setting overrides an earlier one.
void readAdditions(const std::vector<std::string>& args, runValues& vals) {
  vals.markerName = vals.srcname;
  if (!args.empty()) vals.rerunArgs.push_back(args[0]);
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (txt::strupper(arg) == "-WERROR") vals.warningsFail = true;
    if (arg == "--check") vals.check = true;
    else vals.rerunArgs.push_back(arg);
    if (!txt::startsWith(arg, sourceNameOption)) continue;
    vals.markerName = arg.substr(sourceNameOption.size());
    vals.markerNameGiven = true;
  }
}

}  // namespace

runValues deriveRunValues(const std::vector<std::string>& args) {
  runValues vals;
  if (!args.empty()) vals.srcname = args[0];
  vals.outname = headerName(vals.srcname);
  readOptions(args, vals);
  readAdditions(args, vals);
  // A check writes no file, so there is nothing to hand to the compare tool.
  if (vals.check) vals.compare = false;
  vals.outfile = vals.compare ? vals.outname + "$$" : vals.outname;
  vals.hasGuard = guardName(vals.srcname, vals.hname);
  return vals;
}

namespace {

// Bytes a POSIX shell takes as they stand, outside quotes.
bool plainWord(std::string_view arg) {
  if (arg.empty()) return false;
  for (char c : arg)
    if (!txt::isAsciiNameByte(c) && std::string_view("-./+,:=@%").find(c) == std::string_view::npos)
      return false;
  return true;
}

}  // namespace

std::string sourceLabel(const runValues& vals) {
  if (vals.markerNameGiven) return vals.markerName;
  return vals.srcname.empty() || vals.srcname == "-" ? "<stdin>" : vals.srcname;
}

// A source name that looks like an option was given after "--", and needs
// it again.
std::string rerunCommand(const std::string& invocation, const runValues& vals) {
  std::string command = invocation;
  if (vals.srcname.size() >= 2 && vals.srcname[0] == '-') command += " --";
  for (const std::string& arg : vals.rerunArgs)
    command += " " + (plainWord(arg) ? arg : quoteForInterpreter(arg, "-c"));
  return command;
}

// A check keeps standard output for the diff alone.
void writeBanner(const runValues& vals, bufferedOutput& standardOutput, diagnostics& diag) {
  if (vals.check) return;
  standardOutput.writeLine(banner);
  standardOutput.writeLine(vals.srcname + " -> ", vals.outname);
  if (standardOutput.failed()) diag.fatal("error on print", standardOutput.error());
}

void writePrologue(const runValues& vals, headerWriter& header) {
  if (!vals.hasGuard) return;
  header.writeLine("#ifndef " + vals.hname);
  header.writeLine("#define " + vals.hname);
  header.writeLine("");
}
