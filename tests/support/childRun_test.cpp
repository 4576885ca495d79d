// The runner itself, on the paths the end-to-end tests do not take every
// day: input larger than a pipe holds, input the child never reads, a
// child ended by a signal, the environment's changes and a program that
// is not there.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "support/childRun.h"

namespace {

childPlan shell(const std::string& script) {
  childPlan plan;
  plan.program = "sh";
  plan.argv = {"sh", "-c", script};
  return plan;
}

// Both ways at once: cat writes while it reads, so a runner that fed all
// the input before reading would stall on full pipes.
TEST(childRun, feedsAndDrainsTogether) {
  std::string input;
  for (int i = 0; input.size() < 4u << 20; ++i) input += std::to_string(i) + "\n";
  childPlan plan = shell("cat; cat >&2 </dev/null; echo done >&2");
  plan.in = childStream::fromBytes(input);
  plan.out = childStream::captured();
  plan.err = childStream::captured();
  childOutcome o = runChild(plan);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, input);
  EXPECT_EQ(o.err, "done\n");
}

TEST(childRun, inputNeverReadEndsNoTest) {
  childPlan plan = shell("exit 3");
  plan.in = childStream::fromBytes(std::string(4u << 20, 'x'));
  EXPECT_EQ(runChild(plan).status, 3);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST(childRun, signalAndStatus) {
  childOutcome o = runChild(shell("kill -TERM $$"));
  EXPECT_EQ(o.signal, SIGTERM);
  EXPECT_EQ(o.status, 128 + SIGTERM);
  childPlan missing;
  missing.program = "/nonexistent/program";
  missing.argv = {"program"};
  EXPECT_EQ(runChild(missing).status, childExecFailed);
  missing.directory = "/nonexistent";
  EXPECT_EQ(runChild(missing).status, childSetupFailed);
}

TEST(childRun, environmentAndDirectory) {
  childPlan plan = shell("echo \"$A/$B/${C-unset}/$PWD\"");
  plan.program = "/bin/sh";
  plan.environment = {"A=1", "B=2", "C=3"};
  plan.environmentChanges = {"B=two", "C"};
  plan.directory = "/";
  plan.out = childStream::captured();
  EXPECT_EQ(runChild(plan).out, "1/two/unset//\n");
}

}  // namespace
