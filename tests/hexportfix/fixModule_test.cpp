#include "hexportfix/fixModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "source/textLines.h"

namespace {

std::string readCase(const std::string& name) {
  std::ifstream in(std::string(CASES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Modules the fuzzer found: a fix let go for another's sake, fixes that
// bring another fixable piece to light, an edit at the end of the text
// (where the check read an empty last piece), and a chain of heads that
// each fix takes apart by one piece only. Each is fixed, and a second run
// on the result changes nothing.
TEST(fixModule, aSecondRunChangesNothing) {
  for (const char* name :
       {"letGoThenFixed.c", "revealedByFixes.c", "endsAfterEdit.c", "chainOfHeads.c"}) {
    std::string text = readCase(name);
    ASSERT_FALSE(text.empty()) << name;
    textLines lines(text);
    fixOutcome once = fixModule("m.c", lines);
    ASSERT_FALSE(once.failed) << name;
    EXPECT_TRUE(changesText(text, once)) << name;
    std::string fixed = fixedText(text, once);
    textLines fixedLines(fixed);
    fixOutcome twice = fixModule("m.c", fixedLines);
    ASSERT_FALSE(twice.failed) << name;
    EXPECT_FALSE(changesText(fixed, twice)) << name;
    for (const fixReport& r : twice.report) EXPECT_FALSE(r.fixed) << name << ":" << r.line;
  }
}

// A mark's line is never joined to the head before it.
TEST(fixModule, keepsAnotherMarksLineApart) {
  std::string text = "EXPORT int\nEXPORT int y;\n";
  textLines lines(text);
  fixOutcome o = fixModule("m.c", lines);
  EXPECT_FALSE(changesText(text, o));
}

// The fixed text of a module: fixModule must be able to check it.
std::string fixedOf(const std::string& name, const std::string& text) {
  textLines lines(text);
  fixOutcome o = fixModule(name, lines);
  EXPECT_FALSE(o.failed) << text;
  return fixedText(text, o);
}

// Where the check reads a line otherwise than a compiler does, no fix
// touches it. Each row was a finding of fuzz_fix.
TEST(fixModule, leavesLinesTheCheckMisreads) {
  struct shape {
    const char* name;
    std::string text;
  };
  const shape shapes[] = {
      // A 0x1A byte, which the check never sees, keeps its place.
      {"m.c", "EXPORT\n\x1aint n;\n"},
      {"m.c", "EXPORT /**/\x1a ;"},
      // A raw string's line breaks are its bytes: no head is joined across one.
      {"m.cpp", "EXPORT int\nlzo R\"x(a\nb)x\" (int x);\n"},
      // A preprocessor line's bytes are the directive's ("{" out of "#){").
      {"m.c", "EXPORT (\n#){"},
      // A backslash before a cut makes the line continue on the next one,
      // blanks after it or not; and a continued line is one with the next.
      {"m.c", "EXPORT int f(void) \\{\n"},
      {"m.c", "EXPORT int f(void) \\ {\n"},
      {"m.c", "//\\\n=//"},
      // A literal the line's end leaves open is not closed there for a
      // compiler: no join, no comment moved to that end.
      {"m.c", "EXPORT \"\n\";\";"},
      {"m.c", "EXPORT /*x*/ int y = \"a;\n"},
      // A carriage return not before a line feed may end a line for a
      // compiler: "#;" after it is a preprocessor line.
      {"m.c", "EXPORT\n\r#;\n"},
      // A vertical tab, a form feed or a comment may stand before a
      // directive's "#", and "%:" is one too.
      {"m.cpp", "EXPORT\n\v#;"},
      {"m.c", "EXPORT o\n/**/#;"},
      {"m.c", "EXPORT\n \f#define A 1\n"},
      {"m.c", "EXPORT\n%:define A 1\n"},
      // In a strict C mode "??/" is a backslash and "??=" a "#".
      {"m.c", "EXPORT /*x*/ int y; ?\?/\n"},
      {"m.c", "EXPORT\n?\?=define A 1\n"},
  };
  for (const shape& s : shapes) EXPECT_EQ(fixedOf(s.name, s.text), s.text);
}

// Inside a raw string or a block comment that an earlier line opened,
// every byte is the string's or the comment's, though the check reads a
// marked line there as a piece: only the piece outside is fixed.
TEST(fixModule, fixesOnlyOutsideStringsAndComments) {
  EXPECT_EQ(fixedOf("m.cpp", "auto s = R\"(\nEXPORT /*x*/ int y;\n)\";\nEXPORT /*x*/ int z;\n"),
            "auto s = R\"(\nEXPORT /*x*/ int y;\n)\";\nEXPORT int z; /*x*/\n");
  EXPECT_EQ(fixedOf("m.c", "/* open\nEXPORT /*x*/ int y;\nEXPORT /*x*/ int z;\n"),
            "/* open\nEXPORT /*x*/ int y;\nEXPORT int z; /*x*/\n");
}

// Where comments and strings stand is found for the whole module, lines
// far apart included: a "/*" in a literal or after "//" opens nothing, and
// a line that closes one comment and opens another stays inside.
TEST(fixModule, findsCommentsAndStringsAcrossTheModule) {
  const std::string far(40, '\n');
  const std::pair<std::string, std::string> cases[] = {
      {"char *s = \"/*\";\nEXPORT /*x*/ int z;\n", "char *s = \"/*\";\nEXPORT int z; /*x*/\n"},
      {"// a /* b\nEXPORT /*x*/ int z;\n", "// a /* b\nEXPORT int z; /*x*/\n"},
      {"/* a */ /* b\nEXPORT /*x*/ int y;\n*/ /* c\n*/\nEXPORT /*x*/ int z;\n",
       "/* a */ /* b\nEXPORT /*x*/ int y;\n*/ /* c\n*/\nEXPORT int z; /*x*/\n"},
      {"EXPORT /*x*/ int y; /* open\n*/\nEXPORT /*x*/ int z;",
       "EXPORT /*x*/ int y; /* open\n*/\nEXPORT int z; /*x*/"},
      {"/* a" + far + "EXPORT /*x*/ int y;\n*/" + far + "EXPORT /*x*/ int z;\n",
       "/* a" + far + "EXPORT /*x*/ int y;\n*/" + far + "EXPORT int z; /*x*/\n"},
      // A backslash splices lines: a literal goes on across it, and a "/"
      // and a "*" meet there.
      {"h\"\\\n\"/* a\nEXPORT int f(void) {\n}\n*/\nEXPORT int g(void) {\n}\n",
       "h\"\\\n\"/* a\nEXPORT int f(void) {\n}\n*/\nEXPORT int g(void)\n{\n}\n"},
      {"/\\ \r\n* a\nEXPORT /*x*/ int y;\n*/\nEXPORT /*x*/ int z;\n",
       "/\\ \r\n* a\nEXPORT /*x*/ int y;\n*/\nEXPORT int z; /*x*/\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixedOf("m.c", c.first), c.second);
}

// A fix can clear the way for one that was refused: the mark taken off
// "EXPORT ::" lets the split head above it be joined, in the same run, so
// that a second run changes nothing (a finding of fuzz_fix).
TEST(fixModule, fixesWhatAFixClearedTheWayFor) {
  std::string text = "EXPORT i\nEXPORT ::\n+=";
  textLines lines(text);
  fixOutcome once = fixModule("m.c", lines);
  ASSERT_FALSE(once.failed);
  std::string fixed = fixedText(text, once);
  textLines fixedLines(fixed);
  EXPECT_FALSE(changesText(fixed, fixModule("m.c", fixedLines))) << fixed;
}

}  // namespace
