#include <gtest/gtest.h>

#include <cstdlib>

#include "diagnostics/diagnostics.h"
#include "output/compareUpdate.h"
#include "streams/byteOutput.h"
#include "support/scratch.h"

namespace {

TEST(compareUpdate, interpreterFromShellThenComspec) {
  struct row {
    environment env;
    std::string interpreter;
  } rows[] = {
      {{}, "/bin/sh"},
      {{{"SHELL", ""}, {"COMSPEC", ""}}, "/bin/sh"},
      {{{"SHELL", ""}, {"COMSPEC", "C:\\DOS\\COMMAND.COM"}}, "C:\\DOS\\COMMAND.COM"},
      {{{"COMSPEC", "cmd.exe"}}, "cmd.exe"},
      {{{"SHELL", "/bin/bash"}, {"COMSPEC", "cmd.exe"}}, "/bin/bash"},
  };
  for (const row& r : rows) EXPECT_EQ(interpreterFor(r.env), r.interpreter);
}

// The switch decides how the names are quoted, so each row checks both
// through the command line the interpreter is given.
TEST(compareUpdate, switchAndQuotingPerInterpreter) {
  struct row {
    const char* interpreter;
    const char* flag;
    std::string outname;
    std::string command;
  } rows[] = {
      {"/bin/bash", "-c", "util.h", "hexportcmp 'util.h' 'util.h$$'"},
      {"/bin/sh", "-c", "", "hexportcmp '' '$$'"},
      {"zsh", "-c", "a'b.h", "hexportcmp 'a'\\''b.h' 'a'\\''b.h$$'"},
      {"/usr/bin/dash", "-c", "''", "hexportcmp ''\\'''\\''' ''\\'''\\''$$'"},
      {"/bin/ksh", "-c", "a b\"$x`y`\\\n.h", "hexportcmp 'a b\"$x`y`\\\n.h' 'a b\"$x`y`\\\n.h$$'"},
      {"sh.exe", "-c", "-", "hexportcmp '-' '-$$'"},
      {"C:\\WINDOWS\\system32\\cmd.exe", "/c", "util.h", "hexportcmp \"util.h\" \"util.h$$\""},
      {"CMD", "/c", "a b.h", "hexportcmp \"a b.h\" \"a b.h$$\""},
      {"C:COMMAND.COM", "/c", "x.h", "hexportcmp \"x.h\" \"x.h$$\""},
      {"D:/dos/Command", "/c", "x.h", "hexportcmp \"x.h\" \"x.h$$\""},
      {"/opt/cmd.exe/bin/bash", "-c", "x.h", "hexportcmp 'x.h' 'x.h$$'"},
      {"/usr/bin/cmdx", "-c", "x.h", "hexportcmp 'x.h' 'x.h$$'"},
      {"command.com/", "-c", "x.h", "hexportcmp 'x.h' 'x.h$$'"},
      // cmd.exe expands %...% between quotes too, so every % stands outside
      // them, with a quote right after it.
      {"cmd.exe", "/c", "%PATH%.h", "hexportcmp \"\"%\"PATH\"%\".h\" \"\"%\"PATH\"%\".h$$\""},
      {"cmd.exe", "/c", "a%%b%", "hexportcmp \"a\"%\"\"%\"b\"%\"\" \"a\"%\"\"%\"b\"%\"$$\""},
      {"cmd.exe", "/c", "a&b^c!d (x);,=.h",
       "hexportcmp \"a&b^c!d (x);,=.h\" \"a&b^c!d (x);,=.h$$\""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.interpreter);
    std::string flag = interpreterSwitch(r.interpreter);
    EXPECT_EQ(flag, r.flag);
    EXPECT_EQ(compareCommand(r.outname, r.outname + "$$", flag), r.command);
  }
}

// With delayed expansion on, ! and ^ would be special between the quotes.
TEST(compareUpdate, cmdRunsWithDelayedExpansionOff) {
  using switches = std::vector<std::string>;
  EXPECT_EQ(interpreterSwitches("C:\\WINDOWS\\system32\\cmd.exe"), (switches{"/V:OFF", "/c"}));
  EXPECT_EQ(interpreterSwitches("CMD"), (switches{"/V:OFF", "/c"}));
  EXPECT_EQ(interpreterSwitches("C:\\DOS\\COMMAND.COM"), switches{"/c"});
  EXPECT_EQ(interpreterSwitches("/bin/sh"), switches{"-c"});
}

// The real shells, with names that would run commands or change if any
// byte were left to the shell. Only the recording stub may run.
TEST(compareUpdate, hostileNamesReachTheToolUnchanged) {
  scratchDir dir;
  writeRecordingStub(dir.bin());
  std::string record = dir.aux() + "/args";
  setenv("RECORD", record.c_str(), 1);
  setenv("PATH", (dir.bin() + ":" + std::getenv("PATH")).c_str(), 1);
  const std::string names[] = {
      "a'b;$(touch x)`touch y`.h",
      "a b\tc.h",
      "$HOME$$.h",
      "q\"uo\"te.h",
      "back\\slash\\.h",
      "line\nfeed.h",
      "; touch z #",
      "' & touch w '",
      "-",
      "",
  };
  for (const char* shell : {"/bin/bash", "/bin/sh"}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(shell) + " " + name);
      unlink(record.c_str());
      stringOutput err;
      diagnostics diag("hexport", err);
      runCompareTool(name, name + "$$", {{"SHELL", shell}}, diag);
      EXPECT_EQ(readFile(record), name + '\0' + name + "$$" + '\0');
      EXPECT_EQ(err.bytes(), "");
    }
  }
  EXPECT_EQ(listing(), std::set<std::string>{});
}

}  // namespace
