// hexport -C as a user runs it: the real executables, started as processes
// with their own environment, in a directory of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "setup/setup.h"
#include "support/childRun.h"
#include "support/scratch.h"

namespace {

// Standard output and error go to files, so the order in which two
// processes wrote to them is kept.
// argv[0] names the program.
childOutcome runWith(const scratchDir& dir, std::vector<std::string> argv,
                     std::vector<std::string> env) {
  childPlan plan;
  plan.program = argv[0];
  plan.argv = std::move(argv);
  plan.environment = std::move(env);
  plan.out = childStream::recordedIn(dir.aux() + "/out");
  plan.err = childStream::recordedIn(dir.aux() + "/err");
  return runChild(plan);
}

childOutcome hexport(const scratchDir& dir, const std::string& source,
                     std::vector<std::string> env) {
  return runWith(dir, {HEXPORT_PATH, source, "-C"}, std::move(env));
}

std::string pathWith(const std::string& first) { return "PATH=" + first + ":/usr/bin:/bin"; }

std::string opening(const std::string& source, const std::string& outname) {
  return std::string(banner) + "\r\n" + source + " -> " + outname + "\r\n";
}

const char* const utilHeader =
    "#ifndef UTIL_H\r\n#define UTIL_H\r\n\r\n// util.h\r\n\r\nextern int count;\r\n\r\n#endif\r\n";

class realCompareTool : public testing::TestWithParam<const char*> {
 protected:
  // An empty parameter leaves SHELL unset.
  std::vector<std::string> env() const {
    std::vector<std::string> vars{pathWith(HEXPORTCMP_DIR)};
    if (*GetParam()) vars.push_back(std::string("SHELL=") + GetParam());
    return vars;
  }
};

TEST_P(realCompareTool, updatesOnlyWhenTheHeaderChanges) {
  scratchDir dir;
  writeFile("util.c", "// util.c\nEXPORT int count;\n");
  childOutcome first = hexport(dir, "util.c", env());
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, opening("util.c", "util.h") + "util.h was updated\r\n");
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(readFile("util.h"), utilHeader);
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h"}));

  setMtime("util.h", 1000000000);
  childOutcome second = hexport(dir, "util.c", env());
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, opening("util.c", "util.h") + "util.h is unchanged\r\n");
  EXPECT_EQ(mtimeOf("util.h").tv_sec, 1000000000);
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h"}));

  writeFile("util.c", "// util.c\nEXPORT int count;\nEXPORT int total;\n");
  childOutcome third = hexport(dir, "util.c", env());
  EXPECT_EQ(third.status, 0);
  EXPECT_EQ(third.out, opening("util.c", "util.h") + "util.h was updated\r\n");
  EXPECT_NE(mtimeOf("util.h").tv_sec, 1000000000);
  EXPECT_NE(readFile("util.h").find("\r\nextern int total;\r\n"), std::string::npos);
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h"}));
}

INSTANTIATE_TEST_SUITE_P(shells, realCompareTool, testing::Values("/bin/bash", "/bin/sh", ""),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.empty() ? std::string("unset") : name.substr(5);
                         });

// The source's own name is what an attacker controls; the stub shows what
// arrived, and the directory shows that nothing else ran.
TEST(compareMode, hostileSourceNamesReachTheToolUnchanged) {
  scratchDir dir;
  writeRecordingStub(dir.bin());
  std::string record = dir.aux() + "/args";
  for (const char* shell : {"/bin/bash", "/bin/sh"}) {
    for (std::string stem : {"a'b;$(touch x)`id`", "two  blanks $HOME \"q\"", "line\nfeed"}) {
      SCOPED_TRACE(std::string(shell) + " " + stem);
      writeFile(stem + ".c", "");
      childOutcome got =
          hexport(dir, stem + ".c",
                  {pathWith(dir.bin()), "SHELL=" + std::string(shell), "RECORD=" + record});
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.err, "");
      EXPECT_EQ(readFile(record), stem + ".h" + '\0' + stem + ".h$$" + '\0');
      EXPECT_EQ(listing(), (std::set<std::string>{stem + ".c", stem + ".h$$"}));
      unlink((stem + ".c").c_str());
      unlink((stem + ".h$$").c_str());
    }
  }
}

// A compare update that cannot happen is the run's failure: one line names
// the header, the new text stays in NAME.h$$, the header as it was.
TEST(compareMode, missingToolOrShellFailsTheRun) {
  scratchDir dir;
  writeFile("util.c", "");
  std::string lone = dir.bin() + "/hexport";
  writeFile(lone, readFile(HEXPORT_PATH));
  chmod(lone.c_str(), 0755);
  childOutcome noTool =
      runWith(dir, {lone, "util.c", "-C"}, {pathWith(dir.bin()), "SHELL=/bin/sh"});
  EXPECT_EQ(noTool.status, 1);
  EXPECT_EQ(noTool.out, opening("util.c", "util.h"));
  std::string line = lone +
                     ": line 0 (END): header \"util.h\" not updated, the new text is in "
                     "\"util.h$$\": \"/bin/sh\" found no command hexportcmp (exit status 127)\r\n";
  ASSERT_GE(noTool.err.size(), line.size());
  EXPECT_EQ(noTool.err.substr(noTool.err.size() - line.size()), line) << noTool.err;
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h$$"}));

  childOutcome noShell =
      hexport(dir, "util.c", {pathWith(HEXPORTCMP_DIR), "SHELL=" + dir.aux() + "/sh"});
  EXPECT_EQ(noShell.status, 1);
  EXPECT_EQ(noShell.out, opening("util.c", "util.h"));
  EXPECT_EQ(noShell.err, std::string(HEXPORT_PATH) +
                             ": line 0 (END): header \"util.h\" not updated, the new text is in "
                             "\"util.h$$\": cannot start \"" +
                             dir.aux() + "/sh\": No such file or directory\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h$$"}));
}

// hexportcmp beside hexport serves when PATH has none, and one earlier on
// PATH goes first.
TEST(compareMode, toolBesideHexportComesLastOnPath) {
  scratchDir dir;
  writeFile("util.c", "EXPORT int count;\n");
  childOutcome beside = hexport(dir, "util.c", {"PATH=/usr/bin:/bin", "SHELL=/bin/sh"});
  EXPECT_EQ(beside.status, 0);
  EXPECT_EQ(beside.out, opening("util.c", "util.h") + "util.h was updated\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h"}));

  writeRecordingStub(dir.bin());
  std::string record = dir.aux() + "/args";
  childOutcome first =
      hexport(dir, "util.c", {pathWith(dir.bin()), "SHELL=/bin/sh", "RECORD=" + record});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(readFile(record), std::string("util.h") + '\0' + "util.h$$" + '\0');
}

// The child's PATH gains the entry, this process's stays: with PATH unset,
// the shell's own search comes first.
TEST(compareMode, pathUnsetStillFindsTheShellsCommands) {
  scratchDir dir;
  writeFile("util.c", "EXPORT int count;\n");
  childOutcome got = hexport(dir, "util.c", {"SHELL=/bin/sh"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, opening("util.c", "util.h") + "util.h was updated\r\n");
}

// The daily loop: a stale header fails the check, its diff brought in with
// patch -p1 makes it current, and nothing else is written.
TEST(checkMode, theDiffBringsTheHeaderUpToDate) {
  scratchDir dir;
  writeFile("util.c", "// util.c\nEXPORT int count;\nEXPORT int total;\n");
  writeFile("util.h", "#ifndef UTIL_H\r\n#define UTIL_H\r\nold\r\n#endif\r\n");
  std::vector<std::string> check{HEXPORT_PATH, "util.c", "-L", "--check"};
  childOutcome stale = runWith(dir, check, {"PATH=/usr/bin:/bin"});
  EXPECT_EQ(stale.status, 1);
  EXPECT_EQ(stale.err,
            std::string("util.h: not current (run: ") + HEXPORT_PATH + " util.c -L)\r\n");
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h"}));
  writeFile(dir.aux() + "/diff", stale.out);
  std::string apply = "patch -p1 -s -f --no-backup-if-mismatch < '" + dir.aux() + "/diff'";
  ASSERT_EQ(std::system(apply.c_str()), 0);
  childOutcome current = runWith(dir, check, {"PATH=/usr/bin:/bin"});
  EXPECT_EQ(current.status, 0);
  EXPECT_EQ(current.out, "");
  EXPECT_EQ(current.err, "");
  childOutcome written = runWith(dir, {HEXPORT_PATH, "util.c", "-L"}, {"PATH=/usr/bin:/bin"});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(runWith(dir, check, {"PATH=/usr/bin:/bin"}).status, 0);
}

// A source that cannot be opened still yields a header for the compare
// tool; the warning makes the status 1.
TEST(compareMode, unreadableSourceIsStillCompared) {
  scratchDir dir;
  childOutcome got = hexport(dir, "util.c", {pathWith(HEXPORTCMP_DIR)});
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out, opening("util.c", "util.h") + "util.h was updated\r\n");
  EXPECT_EQ(got.err,
            std::string(HEXPORT_PATH) + ": input file \"util.c\": No such file or directory\r\n");
  EXPECT_EQ(readFile("util.h"), "#ifndef UTIL_H\r\n#define UTIL_H\r\n\r\n\r\n#endif\r\n");
  EXPECT_EQ(listing(), std::set<std::string>{"util.h"});
}

}  // namespace
