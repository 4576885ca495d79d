/*
 * Runs each fix on a short text and compares the edited text with the expected one, or checks that
 * the fix declines. A table row gives the text, the warned place and the result; the test turns
 * the place into a warning record, calls the fix directly, and applies the edits it collected.
 * Line ends are part of the comparison, so a row with CR LF also checks which line end a fix
 * inserts.
 */
#include "warnings/warningFixes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "warnings/warningSink.h"

namespace {

struct fixCase {
  const char* what;
  warningFix fix;
  const char* text;
  unsigned long line;
  const char* at;  // the warned bytes, first found on that line
  unsigned long opened;
  const char* fixed;  // nullptr: the fix makes no edit
};

const fixCase cases[] = {
    {"brace to the next line, CR LF kept", braceToNextLine, "EXPORT int f(void) {\r\n", 1, "{", 1,
     "EXPORT int f(void)\r\n{\r\n"},
    {"brace indented like the head", braceToNextLine, "  EXPORT int\n  f(void) { x; }\n", 2, "{", 1,
     "  EXPORT int\n  f(void)\n  { x; }\n"},
    {"no brace where the warning points", braceToNextLine, "EXPORT int f(void) {\n", 1, "(", 1,
     nullptr},
    {"head joined", joinHead, "EXPORT int\n\tmain(void)\n", 1, "E", 1, "EXPORT int main(void)\n"},
    {"a comment to the line end stops the join", joinHead, "EXPORT int // c\nmain(void)\n", 1, "E",
     1, nullptr},
    {"another mark stops the join", joinHead, "EXPORT int\nEXPORT int y;\n", 1, "E", 1, nullptr},
    {"comment above the piece", commentAbovePiece, "  EXPORT int g(void) // does x\n", 1, "//", 1,
     "  // does x\n  EXPORT int g(void)\n"},
    {"a continued comment stays", commentAbovePiece, "EXPORT int g(void) // x \\\n", 1, "//", 1,
     nullptr},
    {"directive to the next line", directiveToNextLine, "EXPORT #define M 1\n", 1, "#", 1,
     "EXPORT\n#define M 1\n"},
    {"mark dropped", dropMark, "EXPORT  int S::f() const;\n", 1, "E", 1, "int S::f() const;\n"},
    {"a lone mark is not dropped", dropMark, "EXPORT\n", 1, "E", 1, nullptr},
    {"extern after the mark", externAfterMark, "\tEXPORT int x;\n", 1, "E", 1,
     "\tEXPORT extern int x;\n"},
    {"lone mark joined", joinMarkToLine, "EXPORT\nint n;", 2, "i", 1, "EXPORT int n;"},
    {"a mark with text after it is not joined", joinMarkToLine, "EXPORT x\nint n;\n", 2, "i", 1,
     nullptr},
    {"comment to the line end", commentToLineEnd, "EXPORT /*x*/ int y;  \n", 1, "int", 1,
     "EXPORT int y; /*x*/  \n"},
    {"blank line before", blankLineBefore, "/* c */\r\nint x;\r\n", 2, "i", 2,
     "/* c */\r\n\r\nint x;\r\n"},
};

TEST(warningFixes, makeTheEditOfTheirKindOrNone) {
  for (const fixCase& c : cases) {
    std::string text = c.text;
    textLines lines(text);
    // The find offset counts from 0 and the record's column from 1: in "EXPORT int f(void) {" the
    // brace is at offset 19, so the column is 20.
    size_t column = std::string(lines.content(c.line)).find(c.at) + 1;
    // The record has no kind, so a fix called from here must work from the place and the text
    // alone.
    warningRecord w{nullptr, c.line, column, c.opened};
    std::vector<textEdit> edits;
    bool made = c.fix({text, lines, w}, edits);
    if (!c.fixed) {
      EXPECT_FALSE(made) << c.what;
      continue;
    }
    ASSERT_TRUE(made) << c.what;
    sortEdits(edits);
    // Edits are sorted before this check and applied after it. A failed ASSERT leaves the test, so
    // the rows after it are not run.
    ASSERT_TRUE(editsApart(edits)) << c.what;
    EXPECT_EQ(applyEdits(text, edits), c.fixed) << c.what;
  }
}

}  // namespace
