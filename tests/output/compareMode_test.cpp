// hexport -C as a user runs it: the real executables, started as processes
// with their own environment, in a directory of their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include "setup/setup.h"
#include "support/childRun.h"
#include "support/scratch.h"

namespace {

// Standard output and error go to files, so the order in which two
// processes wrote to them is kept.
childOutcome hexport(const scratchDir& dir, const std::string& source,
                     std::vector<std::string> env) {
  childPlan plan;
  plan.program = HEXPORT_PATH;
  plan.argv = {HEXPORT_PATH, source, "-C"};
  plan.environment = std::move(env);
  plan.out = childStream::recordedIn(dir.aux() + "/out");
  plan.err = childStream::recordedIn(dir.aux() + "/err");
  return runChild(plan);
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

// Without a compare tool the run still succeeds; hexport itself says
// nothing, whatever the shell may print.
TEST(compareMode, missingToolOrShellIsNotTheRunsFailure) {
  scratchDir dir;
  writeFile("util.c", "");
  childOutcome noTool = hexport(dir, "util.c", {pathWith(dir.bin()), "SHELL=/bin/sh"});
  EXPECT_EQ(noTool.status, 0);
  EXPECT_EQ(noTool.out, opening("util.c", "util.h"));
  childOutcome noShell =
      hexport(dir, "util.c", {pathWith(HEXPORTCMP_DIR), "SHELL=" + dir.aux() + "/sh"});
  EXPECT_EQ(noShell.status, 0);
  EXPECT_EQ(noShell.out, opening("util.c", "util.h"));
  EXPECT_EQ(noShell.err, "");
  EXPECT_EQ(listing(), (std::set<std::string>{"util.c", "util.h$$"}));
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
