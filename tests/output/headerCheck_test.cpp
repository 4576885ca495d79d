// --check's comparison as the header's bytes come: wherever the writes and
// the file's blocks split the text, the verdict and the diff are those of
// the two whole texts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "diagnostics/diagnostics.h"
#include "diff/unifiedDiff.h"
#include "output/headerCheck.h"
#include "streams/byteOutput.h"
#include "support/scratch.h"

namespace {

// Lines, so that the diff has something to align; more than two of the
// check's 64 KiB blocks.
std::string bigText() {
  std::string text;
  for (int n = 0; text.size() < 3 * 64 * 1024 + 5; ++n)
    text += "line " + std::to_string(n) + "\r\n";
  return text;
}

const std::string big = bigText();

struct checkCase {
  const char* what;
  std::string onDisk;
  std::string header;
};

const checkCase cases[] = {
    {"equal", big, big},
    {"empty both", "", ""},
    {"last byte differs", big, big.substr(0, big.size() - 3) + "x\r\n"},
    {"first byte differs", big, "L" + big.substr(1)},
    {"the file goes on", big + "more\r\n", big},
    {"the header goes on", big, big + "more\r\n"},
    {"a line in the middle block", big, big.substr(0, 100000) + "new\r\n" + big.substr(100000)},
    {"an empty file", "", "x\r\n"},
};

TEST(headerCheck, comparesAsTheBytesCome) {
  for (const checkCase& c : cases) {
    for (size_t chunk : {size_t(1), size_t(4093), size_t(65536), c.header.size() + 1}) {
      SCOPED_TRACE(std::string(c.what) + ", writes of " + std::to_string(chunk));
      scratchDir dir;
      writeFile("h.h", c.onDisk);
      stringOutput err;
      diagnostics diag("hexport", err);
      headerCheck check("h.h", diag);
      for (size_t at = 0; at < c.header.size(); at += chunk)
        check.writeAll(c.header.data() + at, std::min(chunk, c.header.size() - at));
      check.close();
      EXPECT_EQ(check.current(), c.onDisk == c.header);
      EXPECT_EQ(check.differences(), unifiedDiff("a/h.h", "b/h.h", c.onDisk, c.header));
      EXPECT_EQ(readFile("h.h"), c.onDisk);
      EXPECT_EQ(err.bytes(), "");
    }
  }
}

TEST(headerCheck, aMissingFileIsNotCurrent) {
  scratchDir dir;
  stringOutput err;
  diagnostics diag("hexport", err);
  headerCheck check("h.h", diag);
  check.writeAll("a\r\n", 3);
  check.close();
  EXPECT_FALSE(check.current());
  EXPECT_EQ(check.differences(), "--- /dev/null\n+++ b/h.h\n@@ -0,0 +1 @@\n+a\r\n");
  EXPECT_EQ(listing(), std::set<std::string>{});
}

TEST(headerCheck, aFileThatCannotBeReadIsFatal) {
  scratchDir dir;
  mkdir("h.h", 0755);
  stringOutput err;
  diagnostics diag("hexport", err);
  EXPECT_THROW(headerCheck("h.h", diag), runEnded);
  EXPECT_EQ(err.bytes(), "hexport: line 0 (BEGIN): header file \"h.h\": Is a directory\r\n");
}

}  // namespace
