// Runs the hexport executable on every case folder under cases/ and
// compares status, standard output, standard error and the files of the
// working directory afterwards, byte for byte.
//
// With HEXPORT_WINE naming a Windows build's hexport.exe, the cases run
// against that under Wine instead, all but those marked posix-only. There
// the source names mean what they mean on Windows (a backslash separates,
// "C:" is the Wine prefix's drive C), the invocation name is the path Wine
// passes, and a reason is the host's own text: it is checked for its form
// only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/childRun.h"
#include "support/scratch.h"
#include "support/textLines.h"
#include "warnings/warningKinds.h"

namespace fs = std::filesystem;

namespace {

const char* const windowsBuild = std::getenv("HEXPORT_WINE");

std::string readIfPresent(const fs::path& p) { return fs::exists(p) ? readFile(p) : ""; }

// Every entry below root: regular files by content, links by target,
// directories by name alone.
void snapshot(const fs::path& root, const fs::path& dir, std::map<std::string, std::string>& out) {
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::string rel = fs::relative(e.path(), root).string();
    if (e.is_symlink()) out[rel] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) {
      out[rel + "/"] = "directory";
      snapshot(root, e.path(), out);
    } else out[rel] = readFile(e.path());
  }
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (fs::exists(root)) snapshot(root, root, out);
  return out;
}

// Where Windows puts a file of that name, seen from the case's directory.
fs::path windowsPlace(const fs::path& work, std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.size() < 2 || name[1] != ':') return work / name;
  const char* prefix = std::getenv("WINEPREFIX");
  const char* home = std::getenv("HOME");
  fs::path wine = prefix ? fs::path(prefix) : fs::path(home ? home : "/") / ".wine";
  fs::path drive = wine / "dosdevices" / std::string{static_cast<char>(std::tolower(name[0])), ':'};
  // A drive-relative name starts at the drive's root: nothing changed its
  // current directory.
  return drive / name.substr(name.find_first_not_of('/', 2));
}

// Copies the case's files into work; gives the places outside it, for the
// caller to remove.
std::vector<fs::path> placeFiles(const fs::path& files, const fs::path& work) {
  std::vector<fs::path> outside;
  if (!fs::exists(files)) return outside;
  if (!windowsBuild) {
    fs::copy(files, work, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    return outside;
  }
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(files)) {
    if (e.is_directory()) continue;
    fs::path to = windowsPlace(work, fs::relative(e.path(), files).string());
    fs::create_directories(to.parent_path());
    fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
    if (fs::relative(to, work).string().rfind("..", 0) == 0) outside.push_back(to);
  }
  return outside;
}

struct goldenCase {
  fs::path dir;
  std::string name;
};

std::vector<goldenCase> allCases() {
  std::vector<goldenCase> cases;
  for (const fs::directory_entry& e : fs::directory_iterator(GOLDEN_CASES)) {
    std::string name = e.path().filename().string();
    for (char& c : name)
      if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    cases.push_back({e.path(), name});
  }
  std::sort(cases.begin(), cases.end(),
            [](const goldenCase& a, const goldenCase& b) { return a.name < b.name; });
  return cases;
}

std::vector<std::string> argsOf(const goldenCase& c) {
  std::vector<std::string> args = {"hexport"};
  if (fs::exists(c.dir / "args"))
    for (const std::string& a : linesOf(readFile(c.dir / "args"))) args.push_back(a);
  return args;
}

// limits may hold "fsize=N"; stdoutTo names a file that takes the place of
// the captured standard output (such as /dev/full). The streams are pipes,
// so a file size limit touches only the files the tool writes.
childOutcome runTool(const goldenCase& c, const fs::path& work, std::vector<std::string> args) {
  std::string stdoutTo = readIfPresent(c.dir / "stdout-to");
  while (!stdoutTo.empty() && stdoutTo.back() == '\n') stdoutTo.pop_back();
  std::string limits = readIfPresent(c.dir / "limits");

  childPlan plan;
  plan.program = HEXPORT_PATH;
  if (windowsBuild) {
    plan.program = "wine";
    args[0] = windowsBuild;
    args.insert(args.begin(), "wine");
  }
  plan.argv = args;
  plan.environmentChanges = linesOf(readIfPresent(c.dir / "env"));
  plan.directory = work.string();
  if (fs::exists(c.dir / "stdin")) plan.in = childStream::file((c.dir / "stdin").string());
  plan.out = stdoutTo.empty() ? childStream::captured() : childStream::file(stdoutTo);
  plan.err = childStream::captured();
  if (limits.rfind("fsize=", 0) == 0)
    plan.limits.push_back({RLIMIT_FSIZE, std::strtoull(limits.c_str() + 6, nullptr, 10)});
  childOutcome got = runChild(plan);
  // Wine now and then ends a child with status 1 before it runs, writing
  // nothing (once in CI, among about a thousand starts). hexport never
  // fails without saying why, so such a run under Wine is made once more.
  if (windowsBuild && got.status != 0 && got.out.empty() && got.err.empty()) got = runChild(plan);
  return got;
}

// The name Wine passes as the first argument: the executable's full
// Windows path.
std::string wineInvocation() {
  std::string path = "Z:" + fs::absolute(windowsBuild).lexically_normal().string();
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// A reason that the host writes: one line without a period of its own.
bool wellFormedReason(const std::string& text) {
  return !text.empty() && text.find_first_of("\r\n") == std::string::npos && text.back() != '.' &&
         text.back() != ' ';
}

// Each expected line against the line the Windows build wrote: its own
// invocation name, and in place of the POSIX reason listed in the case's
// reasons file any reason of the right form.
void expectWindowsStderr(const goldenCase& c, const std::string& got) {
  std::vector<std::string> want = linesOf(readIfPresent(c.dir / "stderr"));
  std::vector<std::string> reasons = linesOf(readIfPresent(c.dir / "reasons"));
  std::vector<std::string> lines = linesOf(got);
  ASSERT_EQ(lines.size(), want.size()) << got;
  std::string invocation = wineInvocation();
  for (size_t i = 0; i < want.size(); ++i) {
    std::string line = want[i];
    if (line.rfind("hexport: ", 0) == 0) line = invocation + line.substr(7);
    if (line == "Usage: hexport\r") line = "Usage: " + invocation + "\r";
    size_t rerun = line.find(": not current (run: hexport ");
    if (rerun != std::string::npos) line.replace(rerun + 20, 7, invocation);
    std::string reason = i < reasons.size() ? reasons[i] : "";
    if (reason.empty()) {
      EXPECT_EQ(lines[i], line);
      continue;
    }
    std::string head = line.substr(0, line.size() - reason.size() - 1);
    ASSERT_EQ(lines[i].substr(0, head.size()), head);
    ASSERT_EQ(lines[i].back(), '\r');
    EXPECT_TRUE(wellFormedReason(lines[i].substr(head.size(), lines[i].size() - head.size() - 1)))
        << lines[i];
  }
}

// The options after the source name that turn warnings on; "--" first
// makes the argument after it the source name.
bool isWarningOption(const std::vector<std::string>& args, size_t i) {
  size_t source = args.size() > 1 && args[1] == "--" ? 2 : 1;
  if (i <= source || args[i].size() < 2 || args[i][0] != '-') return false;
  return args[i][1] == 'W' || args[i][1] == 'w';
}

std::vector<std::string> withoutWarningOptions(const std::vector<std::string>& args) {
  std::vector<std::string> kept;
  for (size_t i = 0; i < args.size(); ++i)
    if (!isWarningOption(args, i)) kept.push_back(args[i]);
  return kept;
}

bool isWarningLine(const std::string& line) {
  if (line.find(": warning: ") == std::string::npos) return false;
  for (const warningKind& kind : allWarningKinds()) {
    std::string tail = " [" + std::string(kind.name) + "]\r";
    if (line.size() >= tail.size() &&
        line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  }
  return false;
}

// The line of a stale --check names the command to rerun, which holds the
// warning options where they were given; it is compared as a form only.
bool isRerunLine(const std::string& line) {
  return line.find(": not current (run: ") != std::string::npos;
}

std::string withoutWarningLines(const std::string& err) {
  std::string kept;
  for (const std::string& line : linesOf(err))
    if (!isWarningLine(line)) kept += isRerunLine(line) ? "(rerun line)\n" : line + "\n";
  return kept;
}

// A working directory holding the case's files, and the places outside it
// that the Windows build needed; both go when the run is checked.
struct scratchWork {
  scratchWork(const goldenCase& c, const std::string& run)
      : base(fs::temp_directory_path() /
             ("hexport-golden-" + std::to_string(getpid()) + "-" + c.name + run)),
        work(base / "work") {
    fs::remove_all(base);
    fs::create_directories(work);
    outside = placeFiles(c.dir / "files", work);
  }
  ~scratchWork() {
    for (const fs::path& p : outside) fs::remove(p);
    fs::remove_all(base);
  }
  fs::path base, work;
  std::vector<fs::path> outside;
};

void PrintTo(const goldenCase& c, std::ostream* os) { *os << c.dir.filename().string(); }

class golden : public testing::TestWithParam<goldenCase> {};

TEST_P(golden, matchesExpectedBytes) {
  const goldenCase& c = GetParam();
  if (windowsBuild && fs::exists(c.dir / "posix-only"))
    GTEST_SKIP() << "POSIX only: " << readFile(c.dir / "posix-only");
  scratchWork scratch(c, "");
  const fs::path& work = scratch.work;

  std::map<std::string, std::string> want = snapshot(work);
  for (const auto& [name, bytes] : snapshot(c.dir / "expected")) want[name] = bytes;

  std::vector<std::string> args = argsOf(c);
  childOutcome got = runTool(c, work, args);
  EXPECT_EQ(got.status, std::stoi(readFile(c.dir / "status")));
  EXPECT_EQ(got.out, readIfPresent(c.dir / "stdout"));
  if (windowsBuild) expectWindowsStderr(c, got.err);
  else EXPECT_EQ(got.err, readIfPresent(c.dir / "stderr"));
  EXPECT_EQ(snapshot(work), want);

  // Warnings change no byte of what the run writes without them.
  std::vector<std::string> plainArgs = withoutWarningOptions(args);
  if (plainArgs.size() != args.size()) {
    scratchWork plainScratch(c, "-plain");
    childOutcome plain = runTool(c, plainScratch.work, plainArgs);
    // -Werror alone changes the status.
    std::string plainStatus = readIfPresent(c.dir / "plain-status");
    EXPECT_EQ(plain.status, plainStatus.empty() ? got.status : std::stoi(plainStatus));
    EXPECT_EQ(plain.out, got.out);
    EXPECT_EQ(withoutWarningLines(plain.err), withoutWarningLines(got.err));
    EXPECT_EQ(snapshot(plainScratch.work), snapshot(work));
  }
}

// -N changes nothing where no piece stands in a namespace or a linkage
// block: in every case but those marked "uses-namespaces".
bool hasNamespaceOption(const std::vector<std::string>& args) {
  for (size_t i = 2; i < args.size(); ++i)
    if (args[i].size() >= 2 && args[i][0] == '-' && (args[i][1] == 'N' || args[i][1] == 'n'))
      return true;
  return false;
}

TEST_P(golden, sameWithNamespaces) {
  const goldenCase& c = GetParam();
  std::vector<std::string> args = argsOf(c);
  if ((windowsBuild && fs::exists(c.dir / "posix-only")) || args.size() < 2 || args[1] == "--" ||
      (args[1].size() > 1 && args[1][0] == '-') || hasNamespaceOption(args) ||
      fs::exists(c.dir / "uses-namespaces"))
    GTEST_SKIP();
  scratchWork plainScratch(c, "-plain");
  childOutcome plain = runTool(c, plainScratch.work, args);
  args.push_back("-N");
  scratchWork scratch(c, "-namespaces");
  childOutcome got = runTool(c, scratch.work, args);
  EXPECT_EQ(got.status, plain.status);
  EXPECT_EQ(got.out, plain.out);
  // --check names the options of the run to make in its message; with -W,
  // -N may warn of nesting it cannot follow.
  std::string err;
  for (const std::string& line : linesOf(got.err))
    if (line.find(" [namespace]") == std::string::npos) err += line + "\n";
  for (size_t at; (at = err.find(" -N)")) != std::string::npos;) err.erase(at, 3);
  EXPECT_EQ(err, plain.err);
  EXPECT_EQ(snapshot(scratch.work), snapshot(plainScratch.work));
}

INSTANTIATE_TEST_SUITE_P(cases, golden, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<goldenCase>& info) {
                           return info.param.name;
                         });

}  // namespace
