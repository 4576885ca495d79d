// Faults from outside, end to end: the real executable in a directory of
// its own, with a full disk, a full standard output, sources that fail to
// read or vanish, header names that lead back to the source, a compare tool
// that fails, and source names made of any byte. Each test checks what the
// run says and what it leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "setup/setup.h"
#include "support/childRun.h"
#include "support/scratch.h"
#include "support/scratchRoot.h"

namespace {

void removeTree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    chmod(path.c_str(), 0700);
    for (const std::string& n : listing(path)) removeTree(path + "/" + n);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// A fresh working directory for the run, and one beside it for the test's
// own files (captured streams, stubs), so that the run's directory holds
// only what the test put there and what the run wrote.
class scratch {
 public:
  scratch() : root_(makeScratchRoot("hexport-faults")) {
    work_ = root_ + "/work";
    aux_ = root_ + "/aux";
    mkdir(work_.c_str(), 0777);
    mkdir(aux_.c_str(), 0777);
    // A run as another user must reach the working directory.
    chmod(root_.c_str(), 0755);
  }
  ~scratch() { removeTree(root_); }
  std::string at(const std::string& rel) const { return work_ + "/" + rel; }
  const std::string& work() const { return work_; }
  const std::string& aux() const { return aux_; }

 private:
  std::string root_, work_, aux_;
};

// Everything below a directory: files by content, links by target, with
// device and inode, so that a changed, replaced or added entry shows.
using tree = std::map<std::string, std::string>;

void snapshot(const std::string& dir, const std::string& rel, tree& out) {
  for (const std::string& n : listing(dir)) {
    std::string path = dir + "/" + n, key = rel + n;
    struct stat st;
    lstat(path.c_str(), &st);
    std::string id = std::to_string(st.st_ino) + " " + std::to_string(st.st_nlink) + " ";
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      ssize_t len = readlink(path.c_str(), target, sizeof target);
      out[key] = id + "link " + std::string(target, len > 0 ? static_cast<size_t>(len) : 0);
    } else if (S_ISDIR(st.st_mode)) {
      out[key + "/"] = id + "directory";
      snapshot(path, key + "/", out);
    } else if (S_ISFIFO(st.st_mode)) {
      out[key] = id + "fifo";
    } else {
      out[key] = id + "file " + readFile(path);
    }
  }
}

tree snapshot(const scratch& dir) {
  tree out;
  snapshot(dir.work(), "", out);
  return out;
}

// A run of the tool in the scratch folder's work/, with the arguments after
// its invocation name, an environment of its own and no limit on the size
// of the files it writes; what it writes on standard output and error is
// recorded in files in aux/.
childPlan toolRun(const scratch& dir, std::vector<std::string> args) {
  childPlan plan;
  plan.program = HEXPORT_PATH;
  plan.argv = {"hexport"};
  plan.argv.insert(plan.argv.end(), args.begin(), args.end());
  plan.environment = {"PATH=/usr/bin:/bin", "SHELL=/bin/sh"};
  plan.directory = dir.work();
  plan.out = childStream::recordedIn(dir.aux() + "/stdout");
  plan.err = childStream::recordedIn(dir.aux() + "/stderr");
  plan.limits = {{RLIMIT_FSIZE, RLIM_INFINITY}};
  return plan;
}

bool becomeNobody() {
  passwd* nobody = getpwnam("nobody");
  return nobody && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
         setuid(nobody->pw_uid) == 0;
}

// A copy of the tool in the scratch folder, for a run as a user who need not
// reach the build tree (a clone in /root or in a private directory).
std::string copyOfTool(const scratch& dir) {
  std::string copy = dir.aux() + "/hexport";
  EXPECT_TRUE(writeFile(copy, readFile(HEXPORT_PATH)));
  chmod(copy.c_str(), 0755);
  return copy;
}

// Empty when nobody can enter the run's directory and start program;
// otherwise why not.
std::string whyNobodyCannotRun(const scratch& dir, const std::string& program) {
  if (!getpwnam("nobody")) return "there is no user nobody";
  childPlan probe;
  probe.program = "/bin/sh";
  probe.argv = {"sh", "-c", "test -x \"$1\" && test -x \"$2\"", "sh", dir.work(), program};
  probe.lastStep = becomeNobody;
  if (runChild(probe).status == 0) return "";
  return "nobody cannot reach " + program + ": a directory above it is closed to others";
}

// The names a run derives from its source name, worked out from the rules
// on their own: the header name comes from the last component, drive prefix
// dropped, cut at its first dot; the guard from the leftmost component that
// holds a dot, cut at its last dot. Both slash and backslash separate.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string outnameOf(std::string src) {
  if (src.size() >= 2 && isLetter(src[0]) && src[1] == ':') src.erase(0, 2);
  size_t slash = src.find_last_of("/\\");
  if (slash != std::string::npos) src.erase(0, slash + 1);
  size_t dot = src.find('.');
  return dot == std::string::npos ? src : src.substr(0, dot) + ".h";
}

// Empty when the name holds no dot: then there are no guard lines.
std::string guardOf(const std::string& src) {
  for (size_t start = 0; start <= src.size();) {
    size_t end = std::min(src.find_first_of("/\\", start), src.size());
    size_t dot = src.substr(start, end - start).rfind('.');
    if (dot != std::string::npos) {
      std::string guard = src.substr(start, dot) + "_H";
      for (char& c : guard)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (!isLetter(c)) c = '_';
      return guard;
    }
    start = end + 1;
  }
  return "";
}

std::string opening(const std::string& src) {
  return std::string(banner) + "\r\n" + src + " -> " + outnameOf(src) + "\r\n";
}

std::string prologue(const std::string& src) {
  std::string g = guardOf(src);
  return g.empty() ? "" : "#ifndef " + g + "\r\n#define " + g + "\r\n\r\n";
}

std::string epilogue(const std::string& src) {
  return guardOf(src).empty() ? "\r\n" : "\r\n#endif\r\n";
}

std::string reason(int code) { return strerror(code); }

bool isPhase(const std::string& p) {
  if (p == "BEGIN" || p == "END") return true;
  return p.size() > 3 && p.compare(0, 3, "NR=") == 0 &&
         p.find_first_not_of("0123456789", 3) == std::string::npos;
}

// A fatal line in any phase: when buffered text is written out, and so
// which phase a failed write falls in, is the tool's own choice.
testing::AssertionResult isFatal(const std::string& err, const std::string& message) {
  const std::string head = "hexport: line 0 (", tail = "): " + message + "\r\n";
  bool ok = err.size() > head.size() + tail.size() && err.compare(0, head.size(), head) == 0 &&
            err.compare(err.size() - tail.size(), tail.size(), tail) == 0 &&
            isPhase(err.substr(head.size(), err.size() - head.size() - tail.size()));
  if (ok) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "standard error was: " << err;
}

// "EXPORT int v1;" and so on, and the header lines they give after the
// guard: an empty line and an extern declaration each.
std::string declarations(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "EXPORT int v" + std::to_string(i) + ";\n";
  return s;
}

std::string externs(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "\r\nextern int v" + std::to_string(i) + ";\r\n";
  return s;
}

TEST(faults, diskFullWhileWritingTheHeader) {
  scratch dir;
  ASSERT_TRUE(writeFile(dir.at("x.c"), declarations(10000)));
  std::string whole = prologue("x.c") + externs(10000) + epilogue("x.c");
  const rlim_t limit = 100000;
  ASSERT_GT(whole.size(), limit);
  childPlan plan = toolRun(dir, {"x.c"});
  plan.limits = {{RLIMIT_FSIZE, limit}};
  childOutcome o = runChild(plan);
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(isFatal(o.err, "error on print: " + reason(EFBIG)));
  EXPECT_EQ(o.out, opening("x.c"));
  // Every byte that fitted, exactly as it would have been; no epilogue.
  EXPECT_EQ(readFile(dir.at("x.h")), whole.substr(0, limit));
}

// The header goes to standard output when the source is "-": a standard
// output that takes nothing, and one that takes the banner and then fills.
TEST(faults, standardOutputFullForTheHeader) {
  const std::string source = "EXPORT int v1;\n";
  const std::string header = externs(1) + epilogue("-");
  struct outputCase {
    const char* name;
    std::string to;
    rlim_t limit;
    int code;
  };
  scratch dir;
  const outputCase cases[] = {
      {"/dev/full", "/dev/full", RLIM_INFINITY, ENOSPC},
      {"full after banner and 5 header bytes", dir.aux() + "/limited", opening("-").size() + 5,
       EFBIG},
  };
  for (const outputCase& oc : cases) {
    SCOPED_TRACE(oc.name);
    ASSERT_TRUE(writeFile(dir.aux() + "/source", source));
    childPlan plan = toolRun(dir, {"-"});
    plan.in = childStream::file(dir.aux() + "/source");
    plan.out = childStream::file(oc.to);
    plan.limits = {{RLIMIT_FSIZE, oc.limit}};
    childOutcome o = runChild(plan);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(isFatal(o.err, "error on print: " + reason(oc.code)));
    if (oc.limit != RLIM_INFINITY) {
      EXPECT_EQ(readFile(oc.to), (opening("-") + header).substr(0, oc.limit));
    }
    EXPECT_TRUE(snapshot(dir).empty());
  }
}

// Standard input that delivers two whole lines and part of a third, then
// fails: the lines before are handled in full, the broken one is not
// counted, and no epilogue follows.
TEST(faults, readErrorInTheMiddleOfTheSource) {
  scratch dir;
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  timeval wait{0, 200000};
  ASSERT_EQ(setsockopt(pair[0], SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait), 0);
  std::string sent = "EXPORT int v1;\nEXPORT int v2;\nEXPORT int v3";
  ASSERT_EQ(write(pair[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  childPlan plan = toolRun(dir, {"-"});
  plan.in = childStream::descriptor(pair[0]);
  childOutcome o = runChild(plan);
  close(pair[0]);
  close(pair[1]);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "hexport: line 0 (NR=2): error reading file: " + reason(EAGAIN) + "\r\n");
  EXPECT_EQ(o.out, opening("-") + externs(2));
}

// A source that opens but cannot be read, before its first line: nothing
// has been written, and a name without a dot has no header yet.
TEST(faults, readErrorOnTheFirstRead) {
  scratch dir;
  struct readCase {
    const char* name;
    std::string source;
    int code;
  };
  const readCase cases[] = {
      {"memory file at an unmapped address", "/proc/self/mem", EIO},
      {"standard input open for writing only", "-", EBADF},
  };
  for (const readCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    childPlan plan = toolRun(dir, {rc.source});
    int writeOnly = open((dir.aux() + "/writeonly").c_str(), O_WRONLY | O_CREAT, 0644);
    plan.in = childStream::descriptor(writeOnly);
    childOutcome o = runChild(plan);
    close(writeOnly);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hexport: line 0 (BEGIN): error reading file: " + reason(rc.code) + "\r\n");
    EXPECT_EQ(o.out, opening(rc.source));
    EXPECT_TRUE(snapshot(dir).empty());
  }
}

// Sources that cannot be opened: a warning, the guard lines and the
// epilogue, status 1.
TEST(faults, unreadableSource) {
  struct openCase {
    const char* name;
    std::string source;
    int code;
    void (*prepare)(const scratch&);
  };
  const std::string longName(300, 'a');
  const openCase cases[] = {
      {"no permission", "x.c", EACCES,
       [](const scratch& d) {
         ASSERT_TRUE(writeFile(d.at("x.c"), "EXPORT int v1;\n"));
         chmod(d.at("x.c").c_str(), 0);
       }},
      {"symbolic link loop", "x.c", ELOOP,
       [](const scratch& d) { ASSERT_EQ(symlink("x.c", d.at("x.c").c_str()), 0); }},
      {"a file used as a directory", "f.d/x.c", ENOTDIR,
       [](const scratch& d) { ASSERT_TRUE(writeFile(d.at("f.d"), "EXPORT int v1;\n")); }},
      {"a component longer than a name may be", longName + "/x.c", ENAMETOOLONG,
       [](const scratch&) {}},
  };
  std::string skipped;
  for (const openCase& oc : cases) {
    SCOPED_TRACE(oc.name);
    scratch dir;
    oc.prepare(dir);
    childPlan plan = toolRun(dir, {oc.source});
    // Root reads anything; the permission case runs as nobody.
    if (oc.code == EACCES && geteuid() == 0) {
      chmod(dir.work().c_str(), 0777);
      plan.lastStep = becomeNobody;
      plan.program = copyOfTool(dir);
      skipped = whyNobodyCannotRun(dir, plan.program);
      if (!skipped.empty()) continue;
    }
    childOutcome o = runChild(plan);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hexport: input file \"" + oc.source + "\": " + reason(oc.code) + "\r\n");
    EXPECT_EQ(o.out, opening(oc.source));
    EXPECT_EQ(readFile(dir.at(outnameOf(oc.source))), prologue(oc.source) + epilogue(oc.source));
  }
  if (!skipped.empty()) GTEST_SKIP() << "case \"no permission\" not run: " << skipped;
}

// The header is opened after the banner and before the source; a FIFO of
// the header's name holds the run there until the test has removed the
// source. The run then finds no source: it warns and completes.
TEST(faults, sourceRemovedBeforeItsFirstRead) {
  scratch dir;
  ASSERT_TRUE(writeFile(dir.at("x.c"), "EXPORT int v1;\n"));
  ASSERT_EQ(mkfifo(dir.at("x.h").c_str(), 0644), 0);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  childPlan plan = toolRun(dir, {"x.c"});
  plan.out = childStream::descriptor(out[1]);
  childProcess running(plan);
  close(out[1]);
  // The banner is written out just before the header is opened.
  std::string shown(opening("x.c").size(), '\0');
  ASSERT_EQ(read(out[0], &shown[0], shown.size()), static_cast<ssize_t>(shown.size()));
  EXPECT_EQ(shown, opening("x.c"));
  ASSERT_EQ(unlink(dir.at("x.c").c_str()), 0);
  std::string header = readFile(dir.at("x.h"));
  childOutcome o = running.wait();
  close(out[0]);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "hexport: input file \"x.c\": " + reason(ENOENT) + "\r\n");
  EXPECT_EQ(header, prologue("x.c") + epilogue("x.c"));
}

// A header name that leads back to the source, by name or through a link:
// the run refuses before it opens anything for writing, and every entry of
// the directory stays exactly as it was.
TEST(faults, headerNameThatIsTheSource) {
  struct linkCase {
    const char* name;
    std::vector<std::string> args;
    std::string refused;
    const char* phase;
    void (*prepare)(const scratch&);
  };
  const linkCase cases[] = {
      {"symbolic link to the source",
       {"x.c"},
       "x.h",
       "BEGIN",
       [](const scratch& d) { ASSERT_EQ(symlink("x.c", d.at("x.h").c_str()), 0); }},
      {"hard link to the source",
       {"x.c"},
       "x.h",
       "BEGIN",
       [](const scratch& d) { ASSERT_EQ(link(d.at("x.c").c_str(), d.at("x.h").c_str()), 0); }},
      {"hard link to a source elsewhere",
       {"src/x.c"},
       "x.h",
       "BEGIN",
       [](const scratch& d) {
         mkdir(d.at("src").c_str(), 0777);
         ASSERT_EQ(rename(d.at("x.c").c_str(), d.at("src/x.c").c_str()), 0);
         ASSERT_EQ(link(d.at("src/x.c").c_str(), d.at("x.h").c_str()), 0);
       }},
      {"symbolic link, compare mode",
       {"x.c", "-C"},
       "x.h",
       "BEGIN",
       [](const scratch& d) { ASSERT_EQ(symlink("x.c", d.at("x.h").c_str()), 0); }},
      {"source named like its header",
       {"x.h"},
       "x.h",
       "BEGIN",
       [](const scratch& d) { ASSERT_EQ(rename(d.at("x.c").c_str(), d.at("x.h").c_str()), 0); }},
      {"source without a dot",
       {"Makefile"},
       "Makefile",
       "NR=1",
       [](const scratch& d) {
         ASSERT_EQ(rename(d.at("x.c").c_str(), d.at("Makefile").c_str()), 0);
       }},
  };
  for (const linkCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    scratch dir;
    ASSERT_TRUE(writeFile(dir.at("x.c"), "EXPORT int v1;\n"));
    lc.prepare(dir);
    tree before = snapshot(dir);
    childOutcome o = runChild(toolRun(dir, lc.args));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, std::string("hexport: line 0 (") + lc.phase + "): output file \"" +
                         lc.refused + "\" is the source file\r\n");
    EXPECT_EQ(snapshot(dir), before);
  }
}

// A stub compare tool on PATH: it records its arguments, NUL-separated, and
// a copy of the file named by its second one, then exits with `status`.
void installStub(const scratch& dir, int status) {
  std::string bin = dir.aux() + "/bin";
  mkdir(bin.c_str(), 0777);
  ASSERT_TRUE(writeFile(
      bin + "/hexportcmp",
      "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$RECORD\"\ncat -- \"$2\" > \"$RECORD.copy\"\nexit " +
          std::to_string(status) + "\n"));
  chmod((bin + "/hexportcmp").c_str(), 0755);
}

std::vector<std::string> stubEnvironment(const scratch& dir) {
  return {"PATH=" + dir.aux() + "/bin:/usr/bin:/bin", "SHELL=/bin/sh",
          "RECORD=" + dir.aux() + "/record"};
}

// Whatever happens to the compare tool, the header it would replace keeps
// its bytes: only the temporary file is written. A run that could not hand
// the header over says so and fails; what a compare tool that ran does and
// returns stays its own business.
TEST(faults, compareModeKeepsTheOldHeader) {
  struct compareCase {
    const char* name;
    int stub;  // -1: no compare tool at all, not even beside hexport
    std::string source;
    bool toolRuns;
    int status;
    bool reported;  // hexport itself writes a line
  };
  const compareCase cases[] = {
      {"no compare tool", -1, "EXPORT int v1;\n", false, 1, true},
      {"compare tool fails", 3, "EXPORT int v1;\n", true, 0, false},
      {"run ends in a fatal error", 0, "EXPORT int v1;\n" + std::string(3000, 'x') + "\n", false, 1,
       true},
  };
  for (const compareCase& cc : cases) {
    SCOPED_TRACE(cc.name);
    scratch dir;
    if (cc.stub >= 0) installStub(dir, cc.stub);
    ASSERT_TRUE(writeFile(dir.at("x.c"), cc.source));
    const std::string old = "#ifndef X_H\r\n#define X_H\r\nold\r\n#endif\r\n";
    ASSERT_TRUE(writeFile(dir.at("x.h"), old));
    tree before = snapshot(dir);
    childPlan plan = toolRun(dir, {"x.c", "-C"});
    plan.environment = stubEnvironment(dir);
    if (cc.stub < 0) plan.program = copyOfTool(dir);
    childOutcome o = runChild(plan);
    EXPECT_EQ(o.status, cc.status);
    EXPECT_EQ(readFile(dir.at("x.h")), old);
    tree after = snapshot(dir);
    after.erase("x.h$$");
    EXPECT_EQ(after, before);
    EXPECT_EQ(exists(dir.aux() + "/record"), cc.toolRuns);
    EXPECT_EQ(o.err.find("hexport: line 0 (") != std::string::npos, cc.reported) << o.err;
  }
}

// Source names made of every byte from 0x01 to 0xFF, the slash only
// between directories, and names of about 4,000 bytes: the header's name,
// its guard and the #line marker follow the rules to the byte, and compare
// mode hands both names to the compare tool unchanged.
std::string bytes(int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c)
    if (c != '/') s += static_cast<char>(c);
  return s;
}

std::vector<std::string> hardNames() {
  std::string deep, plain;
  for (int i = 0; i < 19; ++i) deep += std::string(198, static_cast<char>('a' + i)) + ".d/";
  for (int i = 0; i < 15; ++i) plain += std::string(250, static_cast<char>('A' + i)) + "/";
  return {
      bytes(0x01, 0x2e) + "/" + bytes(0x30, 0x7f) + "/" + bytes(0x80, 0xff) + ".c",
      "C:" + bytes(0x80, 0xff) + "." + bytes(0x01, 0x2d) + ".c",
      "d" + bytes(0x30, 0x7f) + ".x.c",
      deep + std::string(190, 'm') + ".c",
      plain + std::string(240, 'n') + ".c",
  };
}

std::string expectedHeader(const std::string& src) {
  return prologue(src) + "\r\n#line 1 \"" + src + "\"\r\nextern int v1;\r\n" + epilogue(src);
}

void placeSource(const scratch& dir, const std::string& src) {
  for (size_t slash = src.find('/'); slash != std::string::npos; slash = src.find('/', slash + 1))
    ASSERT_EQ(mkdir(dir.at(src.substr(0, slash)).c_str(), 0777), 0);
  ASSERT_TRUE(writeFile(dir.at(src), "EXPORT int v1;\n"));
}

TEST(faults, sourceNamesOfAnyByte) {
  for (const std::string& src : hardNames()) {
    for (bool compare : {false, true}) {
      SCOPED_TRACE(std::to_string(src.size()) + "-byte name" + (compare ? ", compare mode" : ""));
      scratch dir;
      placeSource(dir, src);
      installStub(dir, 0);
      tree before = snapshot(dir);
      std::string outname = outnameOf(src);
      std::string written = compare ? outname + "$$" : outname;
      childPlan plan = toolRun(dir, {src, "-L"});
      if (compare) plan.argv.push_back("-C");
      plan.environment = stubEnvironment(dir);
      childOutcome o = runChild(plan);
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(o.err, "");
      EXPECT_EQ(o.out, opening(src));
      EXPECT_EQ(readFile(dir.at(written)), expectedHeader(src));
      tree after = snapshot(dir);
      ASSERT_EQ(after.erase(written), 1u);
      EXPECT_EQ(after, before);
      if (compare) {
        EXPECT_EQ(readFile(dir.aux() + "/record"), outname + '\0' + written + '\0');
        EXPECT_EQ(readFile(dir.aux() + "/record.copy"), expectedHeader(src));
      }
    }
  }
}

}  // namespace
