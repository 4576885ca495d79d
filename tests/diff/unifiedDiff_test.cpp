/*
 * Checks unifiedDiff against hunks written by hand, against a separately computed count of edits,
 * and by having patch apply the result. The table of cases feeds both the exact comparison and the
 * patch run. Random texts feed the count and the patch run, from generators with fixed seeds, so a
 * failing round comes up again.
 */
#include "diff/unifiedDiff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "support/scratch.h"

namespace {

struct diffCase {
  const char* what;
  const char* oldText;
  const char* newText;
  const char* hunks;  // what follows the two label lines
};

const diffCase cases[] = {
    {"one line changed, three of context", "1\n2\n3\n4\n5\n6\n7\n", "1\n2\n3\nfour\n5\n6\n7\n",
     "@@ -1,7 +1,7 @@\n 1\n 2\n 3\n-4\n+four\n 5\n 6\n 7\n"},
    {"context cut at both ends", "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\n5x\n6\n7\n8\n9\n",
     "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+5x\n 6\n 7\n 8\n"},
    {"a line added at the start", "b\n", "a\nb\n", "@@ -1 +1,2 @@\n+a\n b\n"},
    {"from nothing", "", "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
    {"to nothing", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
    {"no newline at the end of the new text", "a\nb\n", "a\nb",
     "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
    {"no newline at the end of either", "a\nb", "a\nc",
     "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n\\ No newline at end of "
     "file\n"},
    {"a line without newline as context", "a\nb", "x\nb",
     "@@ -1,2 +1,2 @@\n-a\n+x\n b\n\\ No newline at end of file\n"},
    {"a CR stays part of its line", "a\r\nb\r\n", "a\r\nb\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+b\n"},
    {"six equal lines between changes: one hunk", "x\n1\n2\n3\n4\n5\n6\nx\n",
     "y\n1\n2\n3\n4\n5\n6\ny\n", "@@ -1,8 +1,8 @@\n-x\n+y\n 1\n 2\n 3\n 4\n 5\n 6\n-x\n+y\n"},
    {"seven equal lines between changes: two hunks", "x\n1\n2\n3\n4\n5\n6\n7\nx\n",
     "y\n1\n2\n3\n4\n5\n6\n7\ny\n",
     "@@ -1,4 +1,4 @@\n-x\n+y\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n 7\n-x\n+y\n"},
};

TEST(unifiedDiff, writesLabelsAndHunks) {
  for (const diffCase& c : cases)
    EXPECT_EQ(unifiedDiff("a/f.h", "b/f.h", c.oldText, c.newText),
              std::string("--- a/f.h\n+++ b/f.h\n") + c.hunks)
        << c.what;
}

// Not even the label lines are written, and a final newline missing from both texts is no
// difference.
TEST(unifiedDiff, isEmptyForEqualTexts) {
  EXPECT_EQ(unifiedDiff("a", "b", "", ""), "");
  EXPECT_EQ(unifiedDiff("a", "b", "x\ny", "x\ny"), "");
}

// Texts of a few lines over a small alphabet, so that lines repeat and
// the search has many paths to choose from.
std::string randomText(std::mt19937& gen) {
  std::string text;
  int lines = std::uniform_int_distribution<int>(0, 14)(gen);
  for (int n = 0; n < lines; ++n) {
    text += "ABC"[std::uniform_int_distribution<int>(0, 2)(gen)];
    // The last line goes without its newline about one time in four.
    if (n + 1 < lines || gen() % 4) text += '\n';
  }
  return text;
}

// Each line keeps its newline, so a last "b" without one differs from "b\n", as it must in the
// diff.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(from, end - from));
    from = end;
  }
  return lines;
}

// The fewest lines to delete and insert, by the textbook table.
size_t editDistance(const std::string& oldText, const std::string& newText) {
  std::vector<std::string> a = linesOf(oldText), b = linesOf(newText);
  // common[x][y] is the most lines that the first x of a and the first y of b share in order; row
  // and column 0 stay 0.
  std::vector<std::vector<size_t>> common(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t x = 1; x <= a.size(); ++x)
    for (size_t y = 1; y <= b.size(); ++y)
      common[x][y] = a[x - 1] == b[y - 1] ? common[x - 1][y - 1] + 1
                                          : std::max(common[x - 1][y], common[x][y - 1]);
  // A shared line saves one deletion and one insertion: "A\nB\n" to "B\nC\n" shares one, so 2 + 2
  // - 2 = 2 edits.
  return a.size() + b.size() - 2 * common[a.size()][b.size()];
}

size_t editsIn(const std::string& diff) {
  size_t edits = 0;
  std::vector<std::string> lines = linesOf(diff);
  // Starts past the two labels, which also begin with '-' and '+'; an empty diff counts 0.
  for (size_t n = 2; n < lines.size(); ++n) edits += lines[n][0] == '-' || lines[n][0] == '+';
  return edits;
}

TEST(unifiedDiff, findsAShortestEdit) {
  std::mt19937 gen(18);
  for (int round = 0; round < 3000; ++round) {
    std::string a = randomText(gen), b = randomText(gen);
    // Only the counts are compared, since several different edits can be equally short.
    EXPECT_EQ(editsIn(unifiedDiff("a/f", "b/f", a, b)), editDistance(a, b)) << a << "--\n" << b;
  }
}

// patch -p1 turns the old bytes into the new ones, run as a user runs it.
bool patchTurns(const std::string& oldText, const std::string& newText) {
  scratchDir dir;
  writeFile("f.h", oldText);
  writeFile(dir.aux() + "/d", unifiedDiff("a/f.h", "b/f.h", oldText, newText));
  // -p1 strips the a/ and b/ of the labels, leaving f.h; -f keeps patch from asking questions.
  std::string command = "patch -p1 -s -f -r - --no-backup-if-mismatch < '" + dir.aux() + "/d'";
  return std::system(command.c_str()) == 0 && readFile("f.h") == newText;
}

TEST(unifiedDiff, isWhatPatchApplies) {
  for (const diffCase& c : cases)
    if (*c.oldText && *c.newText) {
      EXPECT_TRUE(patchTurns(c.oldText, c.newText)) << c.what;
    }
  std::mt19937 gen(1818);
  for (int round = 0; round < 60; ++round) {
    // The added newline keeps the old text from being empty; the new one may still be.
    std::string a = randomText(gen) + "\n", b = randomText(gen);
    if (a != b) {
      EXPECT_TRUE(patchTurns(a, b)) << a << "--\n" << b;
    }
  }
}

TEST(unifiedDiff, rewritesLargeTextsWithNothingInCommon) {
  std::string a, b;
  for (int n = 0; n < 20000; ++n) a += "old " + std::to_string(n) + "\n";
  for (int n = 0; n < 20000; ++n) b += "new " + std::to_string(n) + "\n";
  b += "old 0\nold 1\nold 2\n";  // kept: all the rest is deleted or inserted
  // Three lines are kept, so 39997 edits remain.
  EXPECT_EQ(editsIn(unifiedDiff("a/f", "b/f", a, b)), 20000u + 20003u - 2 * 3);
}

}  // namespace
