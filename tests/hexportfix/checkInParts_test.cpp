#include "hexportfix/checkInParts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "source/textEdits.h"
#include "source/textLines.h"
#include "streams/byteInput.h"
#include "warnings/warningKinds.h"

namespace {

// Pieces of every shape the check holds across lines: a leading comment,
// a block, conditionals that marker-only lines open, a K&R head, comments
// and a raw string over several lines, definitions and declarations over
// several lines.
const char* const module =
    "/* leading\n"
    " * comment */\n"
    "#include <stdio.h>\n"
    "#ifndef EXPORT\n"
    "EXPORT int inBlock = 1;\n"
    "#endif\n"
    "EXPORT\n"
    "#ifdef WIN32\n"
    "EXPORT int w;\n"
    "EXPORT\n"
    "#endif\n"
    "EXPORT int f(a, b)\n"
    "int a;\n"
    "char *b;\n"
    "{\n"
    "  return a;\n"
    "}\n"
    "/* open\n"
    "EXPORT int hidden;\n"
    "*/\n"
    "EXPORT struct s {\n"
    "  int x;\n"
    "};\n"
    "EXPORT int g(int x,\n"
    "             int y) {\n"
    "  return x + y;\n"
    "}\n"
    "EXPORT /* c */ int h;\n"
    "EXPORT int k; // note\n"
    "const char *r = R\"x(\n"
    "EXPORT int inString;\n"
    ")x\";\n"
    "EXPORT static int st = 2;\n"
    "EXPORT int last(void)\n";

// What an edit may put in: line breaks, marks, braces, comment and
// conditional delimiters, a K&R head.
const char* const insertions[] = {"\n",
                                  "EXPORT ",
                                  "{",
                                  "}",
                                  "/*",
                                  "*/",
                                  "#endif\n",
                                  "#ifndef EXPORT\n",
                                  "EXPORT\n#if X\n",
                                  "int f(a)\n",
                                  ";",
                                  "\""};

class edits {
 public:
  explicit edits(std::uint64_t seed) : state_(seed) {}
  // One to four edits, sorted and apart.
  std::vector<textEdit> of(size_t size) {
    std::vector<textEdit> list;
    size_t from = 0;
    for (size_t n = 1 + next() % 4; n > 0 && from <= size; --n) {
      textEdit e;
      e.from = from + next() % (size - from + 1);
      e.to = std::min(size, e.from + next() % 3);
      if (next() % 2) e.text = insertions[next() % (sizeof insertions / sizeof *insertions)];
      if (e.from == e.to && e.text.empty()) e.text = "\n";
      list.push_back(e);
      from = e.to + 1;
    }
    return list;
  }

 private:
  std::uint64_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
  std::uint64_t state_;
};

std::string shown(const checked& c) {
  std::string s = c.fatal ? "fatal: " + c.diagnostic + "\n" : "";
  for (const warningRecord& w : c.records)
    s += std::string(w.kind->name) + " " + std::to_string(w.line) + ":" + std::to_string(w.column) +
         " from " + std::to_string(w.opened) + "\n";
  return s;
}

// The check of the edited text in parts gives what the check of the whole
// edited text gives: the same warnings in the same order, or the same
// fatal error.
// The module is repeated, so that edits lie far enough apart for parts
// of their own. A C++ module follows the nesting, which no part can take
// up: its check is one part from the start.
TEST(checkInParts, givesWhatTheWholeCheckGives) {
  std::string text = module;
  std::string body = text.substr(text.find("#include"));
  for (int copy = 0; copy < 8; ++copy) text += body;
  textLines lines(text);
  for (const char* name : {"m.c", "m.cpp"}) {
    memoryInput whole(text);
    checked first = checkWhole(name, whole);
    ASSERT_FALSE(first.fatal) << first.diagnostic;
    EXPECT_EQ(first.idle.empty(), std::string(name) == "m.cpp");
    edits random(7);
    for (int round = 0; round < 400; ++round) {
      std::vector<textEdit> list = random.of(text.size());
      std::string edited = applyEdits(text, list);
      memoryInput again(edited);
      checked want = checkWhole(name, again);
      editedLines after(lines, list);
      checked got = checkEdited(name, lines, first, list, after);
      ASSERT_EQ(shown(got), shown(want)) << name << ", edited text:\n" << edited;
    }
  }
}

}  // namespace
