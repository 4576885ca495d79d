// Whole runs in-process. The first input byte picks the source name, the
// options and whether the scanners take their baseline paths in place of
// the wide ones this processor has; the second how standard input is handed
// out; the rest is the source. Compare mode is never chosen: it starts
// processes.
//
// Besides crashes, hangs and sanitizer findings, a run fails the target when
// it breaks a rule that holds for every input: the exit status, the shape of
// standard output and standard error, CR LF after every line, the header's
// guard lines, a source left byte for byte as it was, and the same result
// whatever the sizes of the reads from standard input. Every input runs
// again with -W, which must change nothing but add well-formed warning
// lines to standard error (-Werror: and the status 1 after a warning), with
// --source-name naming the source by its own name, which must change
// nothing, with --check, which must find the header it just wrote current,
// and with -N, which must change nothing where the source holds no
// namespace and otherwise add only its own lines, every level it opens
// closed, and give what it gives when it takes every line on its own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "extract/extractor.h"
#include "run.h"
#include "setup/setup.h"
#include "source/byteMarks.h"
#include "source/lineScan.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"

namespace {

struct sourceName {
  const char* name;
  const char* outname;
  const char* guard;  // empty: no guard lines
};

// Standard input, no name at all, and files whose names exercise the drive
// prefix, both separators, a dotted directory and a name without a dot.
const sourceName names[] = {
    {"-", "-", ""},
    {"", "", ""},
    {"x.c", "x.h", "X_H"},
    {"dir.x/u.c", "u.h", "DIR_H"},
    {"dir/nodot", "nodot", ""},
    {"C:w.cpp", "w.h", "C_W_H"},
    {"sub\\v.c", "v.h", "V_H"},
    {"a.b.c", "a.h", "A_B_H"},
};

[[noreturn]] void broken(const char* rule) {
  std::fprintf(stderr, "fuzz_run: broken rule: %s\n", rule);
  std::abort();
}

void check(bool holds, const char* rule) {
  if (!holds) broken(rule);
}

bool startsWith(std::string_view s, std::string_view head) {
  return s.substr(0, head.size()) == head;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Every line feed comes right after a carriage return, and nothing follows
// the last line end.
bool linesEndInCrLf(std::string_view s) {
  if (s.empty()) return true;
  if (s.back() != '\n') return false;
  for (size_t at = s.find('\n'); at != std::string_view::npos; at = s.find('\n', at + 1))
    if (at == 0 || s[at - 1] != '\r') return false;
  return true;
}

std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) broken("the fuzzer can write its source file");
}

bool isFile(const sourceName& n) { return *n.name && std::strcmp(n.name, "-") != 0; }

void checkHeader(const sourceName& n, std::string_view header) {
  check(linesEndInCrLf(header), "header lines end in CR LF");
  std::string guard = n.guard;
  if (guard.empty()) {
    check(endsWith(header, "\r\n"), "the epilogue closes the header");
    return;
  }
  check(startsWith(header, "#ifndef " + guard + "\r\n#define " + guard + "\r\n\r\n"),
        "the header opens with its guard");
  check(endsWith(header, "\r\n\r\n#endif\r\n"), "the epilogue closes the guard");
}

void checkRun(const sourceName& n, int status, const std::string& out, const std::string& err) {
  check(status == 0 || status == 1, "exit status 0 or 1");
  std::string opening = std::string(banner) + "\r\n" + n.name + " -> " + n.outname + "\r\n";
  check(startsWith(out, opening), "banner and progress line come first");
  check(linesEndInCrLf(out) && linesEndInCrLf(err), "standard streams end lines in CR LF");
  if (status == 1) {
    check(startsWith(err, "hexport: line 0 (") && err.find('\n') == err.size() - 1,
          "a failed run writes one fatal line");
    return;
  }
  check(err.empty(), "a good run writes nothing on standard error");
  if (std::strcmp(n.outname, "-") == 0)
    checkHeader(n, std::string_view(out).substr(opening.size()));
  else checkHeader(n, readFile(n.outname));
}

// libFuzzer writes crash files and new corpus entries relative to the
// directory it was started in; the runs need a private one of their own.
std::string startDir;

std::string absolute(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : startDir + "/" + path;
}

std::string absoluteArg(const std::string& arg) {
  if (arg.empty() || arg[0] != '-') return absolute(arg);
  for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
    size_t n = std::strlen(flag);
    if (arg.compare(0, n, flag) == 0) return flag + absolute(arg.substr(n));
  }
  return arg;
}

std::string workDir;

void removeWorkDir() {
  for (const sourceName& n : names) {
    if (isFile(n)) ::unlink(n.name);
    if (*n.outname && std::strcmp(n.outname, "-") != 0) ::unlink(n.outname);
  }
  ::rmdir("dir.x");
  ::rmdir("dir");
  if (::chdir(startDir.c_str()) == 0) ::rmdir(workDir.c_str());
}

// Memory-backed when the host has it: every run writes and reads files.
std::string tempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp) return tmp;
  return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

void enterWorkDir() {
  std::string pattern = tempRoot() + "/hexport-fuzz-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data()) || ::chdir(buf.data()) != 0) broken("a private directory");
  workDir = buf.data();
  ::mkdir("dir.x", 0777);
  ::mkdir("dir", 0777);
  std::atexit(removeWorkDir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) broken("the start directory is known");
  startDir = cwd;
  static std::vector<std::string> args;
  bool prefixGiven = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    prefixGiven |= arg.compare(0, 17, "-artifact_prefix=") == 0;
    args.push_back(i == 0 ? arg : absoluteArg(arg));
  }
  if (!prefixGiven) args.push_back("-artifact_prefix=" + startDir + "/");
  static std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();
  enterWorkDir();
  return 0;
}

namespace {

bool isWarningLine(std::string_view line) {
  return line.find(": warning: ") != std::string_view::npos;
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find("\r\n", from);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

std::string withoutWarnings(std::string_view err) {
  std::string kept;
  for (std::string_view line : linesOf(err))
    if (!isWarningLine(line)) (kept += line) += "\r\n";
  return kept;
}

// A number of decimal digits that does not begin with 0.
bool isCount(std::string_view s) {
  return !s.empty() && s[0] != '0' && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "SRC:LINE:COL: warning: TEXT [KIND]", or "SRC: warning: ..." for the
// source name itself; the fatal line, if any, comes after every warning.
// A column lies within a line of the limit.
bool warningsWellFormed(const sourceName& n, std::string_view err) {
  std::string label = *n.name && std::strcmp(n.name, "-") != 0 ? n.name : "<stdin>";
  bool fatalSeen = false;
  for (std::string_view line : linesOf(err)) {
    if (!isWarningLine(line)) {
      fatalSeen |= startsWith(line, "hexport: line 0 (");
      continue;
    }
    if (fatalSeen || !startsWith(line, label) || line.back() != ']') return false;
    std::string_view place = line.substr(label.size(), line.find(": warning: ") - label.size());
    if (place.empty()) continue;
    size_t colon = place.find(':', 1);
    if (place[0] != ':' || colon == std::string_view::npos ||
        !isCount(place.substr(1, colon - 1)) || !isCount(place.substr(colon + 1)) ||
        place.size() - colon > 5 || std::stoul(std::string(place.substr(colon + 1))) >= 2048)
      return false;
  }
  return true;
}

// The header as the run left it: on standard output after the progress
// line, or in its file; "(none)" when the run never opened one.
std::string headerOf(const sourceName& n, const std::string& out) {
  if (std::strcmp(n.outname, "-") == 0) return out;
  if (!*n.outname || ::access(n.outname, F_OK) != 0) return "(none)";
  return readFile(n.outname);
}

struct runOutcome {
  int status;
  std::string out, err, header;
};

runOutcome runOn(const sourceName& n, const std::vector<std::string>& argv, std::string_view source,
                 size_t chunk) {
  if (*n.outname && std::strcmp(n.outname, "-") != 0) ::unlink(n.outname);
  memoryInput in(isFile(n) ? std::string_view() : source, chunk);
  stringOutput out, err;
  int status = runHexport(argv, {in, out, err}, environment());
  return {status, out.bytes(), err.bytes(), headerOf(n, out.bytes())};
}

// An option after no argument at all would be the source name; an empty
// first argument names standard input as no argument does.
void checkWarnings(const sourceName& n, std::vector<std::string> argv, std::string_view source,
                   size_t chunk, const runOutcome& plain) {
  if (argv.size() == 1) argv.push_back("");
  argv.push_back("-W");
  runOutcome warned = runOn(n, argv, source, chunk);
  check(warned.status == plain.status && warned.out == plain.out && warned.header == plain.header,
        "-W changes no header, standard output or status");
  check(withoutWarnings(warned.err) == plain.err, "-W changes no other diagnostic");
  check(linesEndInCrLf(warned.err) && warningsWellFormed(n, warned.err),
        "warning lines are well formed");
  argv.back() = "-Werror";
  runOutcome failing = runOn(n, argv, source, chunk);
  bool warnedAny = withoutWarnings(warned.err) != warned.err;
  check(failing.status == (warnedAny ? 1 : warned.status) && failing.out == warned.out &&
            failing.err == warned.err && failing.header == warned.header,
        "-Werror is -W with status 1 after a warning");
}

// Naming the source by its own name changes nothing at all.
void checkSourceName(const sourceName& n, std::vector<std::string> argv, std::string_view source,
                     size_t chunk, const runOutcome& plain) {
  if (!isFile(n)) return;
  argv.push_back(std::string("--source-name=") + n.name);
  runOutcome named = runOn(n, argv, source, chunk);
  check(named.status == plain.status && named.out == plain.out && named.err == plain.err &&
            named.header == plain.header,
        "--source-name=SOURCE is the run without it");
}

// A check against the header that the same run without it just wrote finds
// it current: the same status and diagnostics, nothing on standard output,
// and the file as it was.
void checkCheckMode(const sourceName& n, std::vector<std::string> argv, const runOutcome& plain) {
  if (!isFile(n) || !std::strchr(n.outname, '.')) return;
  argv.push_back("--check");
  memoryInput in("");
  stringOutput out, err;
  int status = runHexport(argv, {in, out, err}, environment());
  check(status == plain.status && out.bytes().empty() && err.bytes() == plain.err,
        "--check finds the header of the same run current");
  check(readFile(n.outname) == plain.header, "--check writes nothing");
}

// A line the header writes itself with -N: 1 for one that opens a level,
// -1 for one that closes it, 0 for any other.
int ownLevelLine(std::string_view line) {
  if (line == "}") return -1;
  bool opens = endsWith(line, " {") &&
               (startsWith(line, "namespace ") || startsWith(line, "inline namespace ") ||
                line == "extern \"C\" {" || line == "extern \"C++\" {");
  return opens ? 1 : 0;
}

// With -N the header is the one without it plus lines of its own, which
// open and close levels in pairs. Identical lines may be matched either
// way round; the count of each kind is the same.
void checkOwnLevels(const std::string& plain, const std::string& nested) {
  std::vector<std::string_view> a = linesOf(plain), b = linesOf(nested);
  size_t i = 0;
  long open = 0;
  for (std::string_view line : b) {
    if (i < a.size() && a[i] == line) {
      ++i;
      continue;
    }
    int step = ownLevelLine(line);
    check(step != 0, "-N adds only its own opening and closing lines");
    open += step;
  }
  check(i == a.size(), "-N keeps every line of the header without it");
  check(open == 0, "-N closes every level it opened");
}

// -N changes nothing where the source holds no namespace and no linkage
// block; otherwise it adds its own lines, balanced (unless #ifndef EXPORT
// blocks, whose lines may open and close levels of the header too). -W then changes
// nothing but its warning lines, as without -N.
void checkNamespaces(const sourceName& n, std::vector<std::string> argv, std::string_view source,
                     size_t chunk, const runOutcome& plain) {
  if (argv.size() == 1) argv.push_back("");
  argv.push_back("-N");
  runOutcome nested = runOn(n, argv, source, chunk);
  checkRun(n, nested.status, nested.out, nested.err);
  check(nested.status == plain.status && nested.err == plain.err, "-N changes no diagnostic");
  followEveryLine(true);
  runOutcome single = runOn(n, argv, source, chunk);
  followEveryLine(false);
  check(single.status == nested.status && single.out == nested.out && single.err == nested.err &&
            single.header == nested.header,
        "-N reads the nesting in bulk as it reads it line by line");
  // The line source drops every 0x1A byte, which may stand inside a word.
  std::string read(source);
  read.erase(std::remove(read.begin(), read.end(), '\x1a'), read.end());
  if (read.find("namespace") == std::string::npos && read.find("extern") == std::string::npos)
    check(nested.out == plain.out && nested.header == plain.header,
          "-N changes nothing without namespaces");
  else if (plain.status == 0 && std::strcmp(n.outname, "-") != 0 &&
           source.find("#ifndef") == std::string_view::npos)
    checkOwnLevels(plain.header, nested.header);
  checkWarnings(n, argv, source, chunk, nested);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const sourceName& n = names[data[0] & 7];
  size_t chunk = data[1] ? data[1] : 1 << 20;
  std::string_view source(reinterpret_cast<const char*>(data) + 2, size - 2);

  std::vector<std::string> argv{"hexport"};
  if (data[0] & 16) argv.push_back("--");
  // With no name at all an option would be taken for the first argument.
  if (*n.name || (data[0] & 24)) argv.push_back(n.name);
  if (data[0] & 8) argv.push_back("-L");
  if (isFile(n)) writeFile(n.name, source);
  useBaselineScan(data[0] & 32);
  useBaselineMarks(data[0] & 32);

  runOutcome plain = runOn(n, argv, source, chunk);
  checkRun(n, plain.status, plain.out, plain.err);
  checkCheckMode(n, argv, plain);
  checkWarnings(n, argv, source, chunk, plain);
  checkNamespaces(n, argv, source, chunk, plain);
  checkSourceName(n, argv, source, chunk, plain);
  if (isFile(n)) {
    check(readFile(n.name) == source, "the source is left as it was");
    return 0;
  }
  const std::string& out = plain.out;
  const std::string& err = plain.err;
  int status = plain.status;
  // Where the reads of standard input end must not matter.
  memoryInput whole(source);
  stringOutput wholeOut, wholeErr;
  int wholeStatus = runHexport(argv, {whole, wholeOut, wholeErr}, environment());
  check(wholeStatus == status && wholeOut.bytes() == out && wholeErr.bytes() == err,
        "the run does not depend on how standard input is read");
  return 0;
}
