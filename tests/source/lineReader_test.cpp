/*
 * Checks how a lineReader cuts input into lines and words, and what it does when input ends,
 * cannot be opened or cannot be read. The table tests go through readAll, which sets up a fresh
 * reader for each run and returns the lines, the error text and whether runEnded was thrown. They
 * run each source once per entry of chunks, so a result may not depend on where a read stops.
 */
#include "source/lineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "readerFixture.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"

namespace {

struct readResult {
  std::vector<std::string> lines;
  std::string errors;
  bool ended = false;  // a fatal diagnostic ended the run
};

// Reads every line of data, handed out `chunk` bytes per read so that block
// boundaries fall inside lines.
readResult readAll(const std::string& data, size_t chunk) {
  memoryInput input(data, chunk);
  stringOutput err;
  diagnostics diag("hx", err);
  lineReader in("-", input, diag);
  readResult result;
  try {
    while (in.nextLine()) result.lines.emplace_back(in.lineText());
  } catch (const runEnded&) {
    // Lines read before the throw stay in the result, so the failure cases can count them.
    result.ended = true;
  }
  result.errors = err.bytes();
  return result;
}

// A chunk of 1 puts a boundary between CR and LF too. The longest source below has 4093 bytes
// (2046 + 1 + 2046), so the last two sizes hand over any source whole.
const size_t chunks[] = {1, 2, 3, 7, 4096, 1 << 20};

struct lineCase {
  const char* name;
  std::string source;
  std::vector<std::string> lines;
};

TEST(lineReader, splitsAndConvertsLines) {
  std::string longest(2046, 'x');
  // A CR goes only when LF is the very next input byte: in a, CR, 0x1A, LF it stays, though the
  // 0x1A is dropped. Neither a 0x1A nor the CR of a CR LF counts toward the 2046 bytes. One
  // literal is split in two because \x1ab would be read as a single hex escape.
  const lineCase cases[] = {
      {"empty source", "", {}},
      {"last line without line feed", "a\nb", {"a", "b"}},
      {"final line feed adds no line", "a\n\n", {"a", ""}},
      {"cr lf", "one\r\ntwo\r\n", {"one", "two"}},
      {"only the cr before lf goes", "a\r\r\nb\rc\n", {"a\r", "b\rc"}},
      {"lone cr at end of input stays", "a\r", {"a\r"}},
      {"0x1a dropped everywhere",
       "a\x1a"
       "b\n\x1a",
       {"ab"}},
      {"0x1a between cr and lf keeps the cr", "a\r\x1a\n", {"a\r"}},
      {"longest line", longest + "\n" + longest, {longest, longest}},
      {"longest line with cr lf", longest + "\r\n", {longest}},
      {"0x1a does not count toward the limit", longest + "\x1a\x1a\n", {longest}},
  };
  for (const lineCase& c : cases)
    for (size_t chunk : chunks) {
      readResult r = readAll(c.source, chunk);
      EXPECT_EQ(r.lines, c.lines) << c.name << ", chunk " << chunk;
      EXPECT_FALSE(r.ended) << c.name;
      EXPECT_EQ(r.errors, "") << c.name;
    }
}

struct failureCase {
  const char* name;
  std::string source;
  size_t linesBefore;
  const char* message;
};

TEST(lineReader, stopsOnOverlongAndBinaryLines) {
  std::string longest(2046, 'x');
  std::string nine;
  for (int i = 1; i <= 9; ++i) nine += "line\n";
  const char* tooLong = "hx: line 0 (BEGIN): line too long: limit 2048\r\n";
  const char* binary = "hx: line 0 (BEGIN): file is binary\r\n";
  // Whichever comes first decides: a NUL as byte 2047 is reported as binary, but after 2047
  // letters the limit is already passed. With CR CR LF only the second CR belongs to the line end,
  // so the first is byte 2047. The length 6 is needed because a string built from the bare literal
  // would stop at its NUL.
  const failureCase cases[] = {
      {"2047 bytes", "ok\n" + longest + "y\n", 1, tooLong},
      {"2047 bytes at end of input", longest + "y", 0, tooLong},
      {"cr that is not before lf counts", longest + "\r\r\n", 0, tooLong},
      {"nul on line 10", nine + std::string("ab\0cd\n", 6) + "more\n", 9, binary},
      {"nul as the 2047th byte", std::string(2046, 'x') + '\0' + "\n", 0, binary},
      {"limit is reached before a later nul", std::string(2047, 'x') + '\0' + "\n", 0, tooLong},
  };
  for (const failureCase& c : cases)
    for (size_t chunk : chunks) {
      readResult r = readAll(c.source, chunk);
      EXPECT_TRUE(r.ended) << c.name << ", chunk " << chunk;
      EXPECT_EQ(r.lines.size(), c.linesBefore) << c.name;
      EXPECT_EQ(r.errors, c.message) << c.name;
    }
}

TEST(lineReader, wordsAreRunsOfNonBlanks) {
  // Within a line only space and tab part words; VT, FF and a CR that is not before LF are word
  // bytes. A number past the last word gives an empty string.
  readerFixture f("  EXPORT\tint   x;  \n\v\f\r x\x80y\n");
  ASSERT_TRUE(f.in.nextLine());
  EXPECT_EQ(f.in.word(1), "EXPORT");
  EXPECT_EQ(f.in.word(2), "int");
  EXPECT_EQ(f.in.word(3), "x;");
  EXPECT_EQ(f.in.word(4), "");
  ASSERT_TRUE(f.in.nextLine());
  EXPECT_EQ(f.in.word(1), "\v\f\r");
  EXPECT_EQ(f.in.word(2), "x\x80y");
}

TEST(lineReader, setFirstWordRebuildsTheText) {
  readerFixture f("  EXPORT\tint   x;  \n  EXPORT\tint   x;  \nEXPORT\n \t \n");
  ASSERT_TRUE(f.in.nextLine());
  f.in.setFirstWord("extern");
  EXPECT_EQ(f.in.lineText(), "extern int x;");
  EXPECT_EQ(f.in.word(1), "extern");
  EXPECT_EQ(f.in.word(3), "x;");

  ASSERT_TRUE(f.in.nextLine());
  // An emptied first word keeps its place: the text begins with the joining space and int is still
  // word 2. Deriving the words again from the text would make it word 1.
  f.in.setFirstWord("");
  EXPECT_EQ(f.in.lineText(), " int x;");
  EXPECT_EQ(f.in.word(1), "");
  EXPECT_EQ(f.in.word(2), "int");
  EXPECT_EQ(f.in.word(3), "x;");
  EXPECT_EQ(f.in.word(4), "");

  ASSERT_TRUE(f.in.nextLine());
  f.in.setFirstWord("");
  EXPECT_EQ(f.in.lineText(), "");

  ASSERT_TRUE(f.in.nextLine());
  // A line of blanks has no words, so this creates the first one.
  f.in.setFirstWord("extern");
  EXPECT_EQ(f.in.lineText(), "extern");
  EXPECT_EQ(f.in.lineNumber(), 4u);
}

TEST(lineReader, setLineTextDerivesWordsAnew) {
  readerFixture f("a b\n");
  ASSERT_TRUE(f.in.nextLine());
  f.in.setLineText("  c\td ");
  EXPECT_EQ(f.in.lineText(), "  c\td ");
  EXPECT_EQ(f.in.word(1), "c");
  EXPECT_EQ(f.in.word(2), "d");
  EXPECT_EQ(f.in.lineNumber(), 1u);
}

TEST(lineReader, endOfInputKeepsWordsAndCount) {
  readerFixture f("first\nEXPORT int x;");
  EXPECT_EQ(f.in.lineNumber(), 0u);
  EXPECT_EQ(f.in.word(1), "");
  ASSERT_TRUE(f.in.nextLine());
  ASSERT_TRUE(f.in.nextLine());
  f.in.setFirstWord("");
  // End of input clears the text but leaves the words, as setFirstWord changed them, and the line
  // number.
  EXPECT_FALSE(f.in.nextLine());
  EXPECT_EQ(f.in.lineText(), "");
  EXPECT_EQ(f.in.word(1), "");
  EXPECT_EQ(f.in.word(2), "int");
  EXPECT_EQ(f.in.lineNumber(), 2u);
  EXPECT_FALSE(f.in.nextLine());
  EXPECT_EQ(f.in.word(3), "x;");
  EXPECT_EQ(f.in.lineNumber(), 2u);
}

// The block boundary falls right after the last line, so the words must
// outlive the refill that finds end of input.
TEST(lineReader, endOfInputKeepsWordsAcrossBlocks) {
  for (size_t chunk : chunks) {
    std::string source = "x y\nEXPORT last\n";
    memoryInput input(source, chunk);
    stringOutput err;
    diagnostics diag("hx", err);
    lineReader in("-", input, diag);
    while (in.nextLine()) {
    }
    EXPECT_EQ(in.word(1), "EXPORT") << chunk;
    EXPECT_EQ(in.word(2), "last") << chunk;
  }
}

TEST(lineReader, unreadableSourceWarnsAndYieldsNoLines) {
  memoryInput input("");
  stringOutput err;
  diagnostics diag("hx", err);
  // This name is opened as a file, so the empty input plays no part. A failed open does not throw,
  // and two calls give only one message.
  lineReader in("no/such/dir/x.c", input, diag);
  EXPECT_FALSE(in.nextLine());
  EXPECT_FALSE(in.nextLine());
  EXPECT_EQ(err.bytes(), "hx: input file \"no/such/dir/x.c\": No such file or directory\r\n");
  EXPECT_TRUE(diag.sourceFailed());
}

TEST(lineReader, readFailureIsFatal) {
  memoryInput input("");
  stringOutput err;
  diagnostics diag("hx", err);
  // A directory opens but cannot be read, so the failure comes from the read and ends the run.
  lineReader in(".", input, diag);
  EXPECT_THROW(in.nextLine(), runEnded);
  EXPECT_EQ(err.bytes(), "hx: line 0 (BEGIN): error reading file: Is a directory\r\n");
}

}  // namespace
