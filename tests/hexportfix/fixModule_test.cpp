#include "hexportfix/fixModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "source/textLines.h"

namespace {

std::string readCase(const std::string& name) {
  std::ifstream in(std::string(CASES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Modules the fuzzer found: a fix let go for another's sake, fixes that
// bring another fixable piece to light, and an edit at the end of the text
// (where the check read an empty last piece). Each is fixed, and a second
// run on the result changes nothing.
TEST(fixModule, aSecondRunChangesNothing) {
  for (const char* name : {"letGoThenFixed.c", "revealedByFixes.c", "endsAfterEdit.c"}) {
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

// A 0x1A byte, which the check never sees, keeps its place: no fix
// touches a line that holds one (the fuzzer found fixes that moved it).
TEST(fixModule, leavesLinesHoldingA1A) {
  for (std::string text : {"EXPORT\n\x1aint n;\n", "EXPORT /**/\x1a ;"}) {
    textLines lines(text);
    fixOutcome o = fixModule("m.c", lines);
    ASSERT_FALSE(o.failed);
    EXPECT_EQ(fixedText(text, o), text);
  }
}

// A raw string's line breaks are its bytes: a head is never joined across
// one (the fuzzer found a split head joined through an open raw string).
TEST(fixModule, neverJoinsInsideARawString) {
  std::string text = "EXPORT int\nlzo R\"x(a\nb)x\" (int x);\n";
  textLines lines(text);
  fixOutcome o = fixModule("m.cpp", lines);
  ASSERT_FALSE(o.failed);
  EXPECT_EQ(fixedText(text, o), text);
}

// Inside a raw string every byte is the string's, though the check reads a
// marked line there as a piece: no fix touches such a line.
TEST(fixModule, leavesLinesInsideARawString) {
  std::string text = "auto s = R\"(\nEXPORT /*x*/ int y;\n)\";\nEXPORT /*x*/ int z;\n";
  textLines lines(text);
  fixOutcome o = fixModule("m.cpp", lines);
  ASSERT_FALSE(o.failed);
  EXPECT_EQ(fixedText(text, o), "auto s = R\"(\nEXPORT /*x*/ int y;\n)\";\nEXPORT int z; /*x*/\n");
}

// The same inside a block comment that an earlier line opened: moving the
// comment of "EXPORT /*x*/ int y;" there would put "int y;" inside it (a
// finding of fuzz_fix).
TEST(fixModule, leavesLinesInsideABlockComment) {
  std::string text = "/* open\nEXPORT /*x*/ int y;\nEXPORT /*x*/ int z;\n";
  textLines lines(text);
  fixOutcome o = fixModule("m.c", lines);
  ASSERT_FALSE(o.failed);
  EXPECT_EQ(fixedText(text, o), "/* open\nEXPORT /*x*/ int y;\nEXPORT int z; /*x*/\n");
}

// A preprocessor line's bytes are the directive's: no fix moves any of
// them (a finding of fuzz_fix moved a "{" out of "#){").
TEST(fixModule, leavesPreprocessorLines) {
  std::string text = "EXPORT (\n#){";
  textLines lines(text);
  fixOutcome o = fixModule("m.c", lines);
  ASSERT_FALSE(o.failed);
  EXPECT_EQ(fixedText(text, o), text);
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

// A backslash before a cut would make the line continue on the next one,
// blanks after it or not (a finding of fuzz_fix): the fix is not made.
TEST(fixModule, neverCutsAfterABackslash) {
  for (std::string text : {"EXPORT int f(void) \\{\n", "EXPORT int f(void) \\ {\n", "//\\\n=//"}) {
    textLines lines(text);
    fixOutcome o = fixModule("m.c", lines);
    ASSERT_FALSE(o.failed);
    EXPECT_EQ(fixedText(text, o), text);
  }
}

// A literal that the line's end leaves open is not closed there for a
// compiler: no line holding one is joined or given a comment at its end (a
// finding of fuzz_fix).
TEST(fixModule, leavesLinesEndingInALiteral) {
  for (std::string text : {"EXPORT \"\n\";\";", "EXPORT /*x*/ int y = \"a;\n"}) {
    textLines lines(text);
    fixOutcome o = fixModule("m.c", lines);
    ASSERT_FALSE(o.failed);
    EXPECT_EQ(fixedText(text, o), text);
  }
}

}  // namespace
