#include "source/textEdits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams/byteInput.h"

namespace {

TEST(textEdits, sortsInsertionsBeforeReplacementsAndDropsTwins) {
  std::vector<textEdit> edits{{5, 7, "r"}, {5, 5, "i"}, {1, 2, "a"}, {5, 5, "i"}};
  sortEdits(edits);
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].text, "a");
  EXPECT_EQ(edits[1].text, "i");
  EXPECT_EQ(edits[2].text, "r");
  EXPECT_TRUE(editsApart(edits));
}

TEST(textEdits, tellsEditsThatTouchTheSameBytes) {
  struct apartCase {
    std::vector<textEdit> edits;
    bool apart;
  } cases[] = {
      {{{0, 2, ""}, {2, 3, ""}}, true},     // side by side
      {{{0, 3, ""}, {2, 4, ""}}, false},    // overlapping
      {{{2, 2, "a"}, {2, 2, "b"}}, false},  // two insertions at one place
      {{{2, 2, "a"}, {2, 4, "b"}}, true},   // an insertion right before a replacement
      {{{1, 4, ""}, {2, 2, "x"}}, false},   // an insertion inside a replacement
  };
  for (const apartCase& c : cases) EXPECT_EQ(editsApart(c.edits), c.apart);
}

TEST(textEdits, makesTheTextWholeOrAsPieces) {
  std::string text = "EXPORT int f(void) {\nint x;\n";
  std::vector<textEdit> edits{{0, 0, "// a\n"}, {6, 6, " extern"}, {18, 19, "\n"}, {28, 28, "y"}};
  std::vector<size_t> at;
  std::string made = applyEdits(text, edits, &at);
  EXPECT_EQ(made, "// a\nEXPORT extern int f(void)\n{\nint x;\ny");
  EXPECT_EQ(at, (std::vector<size_t>{0, 11, 30, 40}));
  std::string joined;
  for (std::string_view p : editedPieces(text, edits)) joined += p;
  EXPECT_EQ(joined, made);
  editMap moves(edits);
  for (size_t k = 0; k < edits.size(); ++k) EXPECT_EQ(moves.placeOf(k), at[k]);
  EXPECT_EQ(moves.moved(0), 5u);    // past the insertion at its place
  EXPECT_EQ(moves.moved(7), 19u);   // shifted by both insertions
  EXPECT_EQ(moves.moved(18), 30u);  // the replaced blank: where its replacement starts
  EXPECT_EQ(moves.moved(20), 32u);
}

// The pieces read as one input, in blocks of any size, and lent as they are,
// an empty piece and an empty end included.
TEST(textEdits, piecesReadAsOneInput) {
  std::vector<std::string_view> pieces{"ab", "", "cde", std::string_view()};
  piecesInput in(pieces);
  char buf[4];
  EXPECT_EQ(in.readSome(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(in.readSome(buf, 4), 1);
  EXPECT_EQ(in.readSome(buf, 4), 0);
  piecesInput lent(pieces);
  std::string got;
  std::string_view bytes;
  while (lent.lendSome(bytes) && !bytes.empty()) got += bytes;
  EXPECT_EQ(got, "abcde");
}

}  // namespace
