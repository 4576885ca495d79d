/*
 * Calls hexportcmp's entry function in process and checks its status, both output streams and the
 * files left behind. Most tests go through runCmp, which collects the streams in memory; the last
 * one passes an output that fails, to reach the error path of the report. Each test makes a
 * scratchDir before it writes or lists files, and then uses bare names. Between them the tests fix
 * the contract: a differing or missing header is replaced by the temporary file, an equal one
 * keeps its time, and a failed update changes neither.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "hexportcmp/headerUpdate.h"
#include "streams/byteOutput.h"
#include "support/scratch.h"

namespace {

struct result {
  int status;
  std::string out;
  std::string err;
};

// Puts the program name in front as argv[0], so a test lists only the operands.
result runCmp(const std::vector<std::string>& args) {
  stringOutput out, err;
  std::vector<std::string> argv{"hexportcmp"};
  argv.insert(argv.end(), args.begin(), args.end());
  int status = runHexportcmp(argv, out, err);
  return {status, out.bytes(), err.bytes()};
}

// Files larger than one compare block, so that the loop over blocks and a
// difference in its last, short block are both reached.
const std::string big(3 * 64 * 1024 + 5, 'x');
// big has 3 * 65536 + 5 = 196613 bytes, so the changed byte, at index 196612, lies among the 5
// left after three blocks of 64 KiB.
const std::string bigLastDiffers = big.substr(0, big.size() - 1) + "y";
// Same length as big, so comparing sizes alone would not tell the two apart.
const std::string bigFirstBlockDiffers = "y" + big.substr(1);

TEST(hexportcmp, replacesNameWhenMissingOrDifferent) {
  struct row {
    const char* what;
    bool nameExists;
    std::string oldBytes;
    std::string newBytes;
  } rows[] = {
      {"missing", false, "", "new\r\n"},
      {"longer", true, "old\r\n", "older\r\n"},
      {"last byte", true, big, bigLastDiffers},
      {"first block", true, big, bigFirstBlockDiffers},
      {"now empty", true, "x", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scratchDir dir;
    // Skipped for the "missing" row, where the run has to create the header.
    if (r.nameExists) writeFile("u.h", r.oldBytes);
    writeFile("u.h$$", r.newBytes);
    result got = runCmp({"u.h", "u.h$$"});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "u.h was updated\r\n");
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(readFile("u.h"), r.newBytes);
    // The temporary name must be gone after an update.
    EXPECT_EQ(listing(), std::set<std::string>{"u.h"});
  }
}

TEST(hexportcmp, keepsNameAndItsTimeWhenEqual) {
  for (const std::string& bytes : {std::string(), std::string("#ifndef U_H\r\n"), big}) {
    // The size names the row; the bytes of big would flood a failure message.
    SCOPED_TRACE(bytes.size());
    scratchDir dir;
    writeFile("u.h", bytes);
    writeFile("u.h$$", bytes);
    // A time long past: a header that was rewritten would carry the current time and fail the
    // tv_sec check below.
    setMtime("u.h", 1000000000);
    result got = runCmp({"u.h", "u.h$$"});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "u.h is unchanged\r\n");
    EXPECT_EQ(mtimeOf("u.h").tv_sec, 1000000000);
    EXPECT_EQ(listing(), std::set<std::string>{"u.h"});
  }
}

// hexport - -C hands over "-" and "-$$": names, never options.
TEST(hexportcmp, namesThatLookLikeOptionsAreNames) {
  scratchDir dir;
  writeFile("-$$", "x");
  EXPECT_EQ(runCmp({"-", "-$$"}).out, "- was updated\r\n");
  writeFile("--$$", "x");
  EXPECT_EQ(runCmp({"--", "--$$"}).out, "-- was updated\r\n");
  // Both temporaries are gone and both headers stand under their dashed names.
  EXPECT_EQ(listing(), (std::set<std::string>{"-", "--"}));
  // With a second name, --help and --version are names too.
  writeFile("--help$$", "x");
  EXPECT_EQ(runCmp({"--help", "--help$$"}).out, "--help was updated\r\n");
}

// Alone, they answer on standard output; anything else alone is a usage error.
TEST(hexportcmp, helpAndVersionAlone) {
  scratchDir dir;
  result help = runCmp({"--help"});
  EXPECT_EQ(help.status, 0);
  // 29 characters are exactly the usage line with its CR LF; the help text after it is not
  // compared.
  EXPECT_EQ(help.out.substr(0, 29), "Usage: hexportcmp NAME TEMP\r\n");
  EXPECT_EQ(help.err, "");
  result version = runCmp({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "hexportcmp 1.0.0\r\n");
  // The capital H makes this an unknown lone argument, not a request for help.
  result other = runCmp({"--Help"});
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.out, "");
  EXPECT_EQ(listing(), std::set<std::string>{});
}

// Every failure leaves both files as they were.
TEST(hexportcmp, failuresLoseNothing) {
  struct row {
    const char* what;
    // Runs once the row's scratchDir exists, so the files it makes belong to that row.
    std::function<void()> setup;
    std::vector<std::string> args;
    // 2 for a wrong number of arguments, 1 for a failure on the files themselves.
    int status;
    std::string err;
  } rows[] = {
      {"no arguments", [] {}, {}, 2, "Usage: hexportcmp NAME TEMP\r\n"},
      {"one argument",
       [] { writeFile("u.h$$", "new"); },
       {"u.h$$"},
       2,
       "Usage: hexportcmp NAME TEMP\r\n"},
      {"three arguments",
       [] { writeFile("u.h$$", "new"); },
       {"u.h", "u.h$$", "x"},
       2,
       "Usage: hexportcmp NAME TEMP\r\n"},
      {"temp missing",
       [] { writeFile("u.h", "old"); },
       {"u.h", "u.h$$"},
       1,
       "hexportcmp: temporary file \"u.h$$\": No such file or directory\r\n"},
      {"temp a directory",
       [] { mkdir("t", 0755); },
       {"u.h", "t"},
       1,
       "hexportcmp: temporary file \"t\": Is a directory\r\n"},
      {"name a directory",
       [] {
         mkdir("u.h", 0755);
         writeFile("u.h$$", "new");
       },
       {"u.h", "u.h$$"},
       1,
       "hexportcmp: header file \"u.h\": Is a directory\r\n"},
      {"name a device",
       [] { writeFile("u.h$$", "new"); },
       {"/dev/null", "u.h$$"},
       1,
       "hexportcmp: header file \"/dev/null\": not a regular file\r\n"},
      {"name under a file",
       [] {
         writeFile("f", "x");
         writeFile("u.h$$", "new");
       },
       {"f/u.h", "u.h$$"},
       1,
       "hexportcmp: header file \"f/u.h\": Not a directory\r\n"},
      {"rename fails",
       [] { writeFile("u.h$$", "new"); },
       {"nodir/u.h", "u.h$$"},
       1,
       "hexportcmp: cannot rename \"u.h$$\" to \"nodir/u.h\": No such file or directory\r\n"},
      {"one file twice",
       [] { writeFile("u.h", "old"); },
       {"u.h", "u.h"},
       1,
       "hexportcmp: \"u.h\" and \"u.h\" are the same file\r\n"},
      {"hard links",
       [] {
         writeFile("u.h", "old");
         // Two different names for one file, so comparing the names, enough for the row above,
         // would not find it.
         link("u.h", "u.h$$");
       },
       {"u.h", "u.h$$"},
       1,
       "hexportcmp: \"u.h\" and \"u.h$$\" are the same file\r\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scratchDir dir;
    r.setup();
    // Taken after setup and before the run, so the checks below compare with the row's own
    // starting state.
    std::set<std::string> before = listing();
    std::string oldBytes = readFile("u.h"), newBytes = readFile("u.h$$");
    result got = runCmp(r.args);
    EXPECT_EQ(got.status, r.status);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, r.err);
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(readFile("u.h"), oldBytes);
    EXPECT_EQ(readFile("u.h$$"), newBytes);
  }
}

// Fails each write with ENOSPC set, the errno whose message the test below expects on the error
// stream.
class failingOutput : public byteOutput {
 public:
  bool writeAll(const char*, size_t) override {
    errno = ENOSPC;
    return false;
  }
};

TEST(hexportcmp, failedReportIsAnError) {
  scratchDir dir;
  writeFile("u.h$$", "new");
  failingOutput out;
  stringOutput err;
  EXPECT_EQ(runHexportcmp({"hexportcmp", "u.h", "u.h$$"}, out, err), 1);
  EXPECT_EQ(err.bytes(), "hexportcmp: error on print: No space left on device\r\n");
  // The header is already replaced when the report fails, so status 1 here does not mean that the
  // old header is still in place.
  EXPECT_EQ(readFile("u.h"), "new");
}

}  // namespace
