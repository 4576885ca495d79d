#include "setup/setup.h"

#include "diagnostics/diagnostics.h"
#include "output/headerWriter.h"
#include "source/pattern.h"
#include "source/text.h"
#include "streams/byteOutput.h"

const char* const banner = "hexport 1.0 - writes a module's header from its EXPORT marks";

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

}  // namespace

runValues deriveRunValues(const std::vector<std::string>& args) {
  runValues vals;
  if (!args.empty()) vals.srcname = args[0];
  vals.outname = headerName(vals.srcname);
  readOptions(args, vals);
  vals.outfile = vals.compare ? vals.outname + "$$" : vals.outname;
  vals.hasGuard = guardName(vals.srcname, vals.hname);
  return vals;
}

void writeBanner(const runValues& vals, bufferedOutput& standardOutput, diagnostics& diag) {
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
