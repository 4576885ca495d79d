#include "source/text.h"

#include <gtest/gtest.h>

TEST(text, lengthIndexSubstr) {
  EXPECT_EQ(length(""), 0);
  EXPECT_EQ(length("a\x80"), 2);
  EXPECT_EQ(index("a//b", "//"), 2);
  EXPECT_EQ(index("abc", "//"), 0);
  EXPECT_EQ(index("ab", "abc"), 0);
  EXPECT_EQ(index("abc", ""), 1);

  struct {
    const char* s;
    long m, n;
    const char* want;
  } cases[] = {
      {"abc", 0, 2, "ab"},  {"ab", 2, -2, ""},  {"abc", 2, 5, "bc"},
      {"abc", 4, 1, ""},    {"abc", -3, 1, "a"}, {"", 1, 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(substr(c.s, c.m, c.n), c.want) << c.s << c.m << c.n;
  EXPECT_EQ(substr("", length("")), "");
  EXPECT_EQ(substr("a\\", length("a\\")), "\\");
  EXPECT_EQ(substr("abc", 2), "bc");
}

TEST(text, splitKeepsEmptyPieces) {
  pieceList list{"stale"};
  EXPECT_EQ(split("", list, '{'), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(piece(list, 1), "");

  EXPECT_EQ(split("a{", list, '{'), 2);
  EXPECT_EQ(piece(list, 1), "a");
  EXPECT_EQ(piece(list, 2), "");
  EXPECT_EQ(split("{", list, '{'), 2);
  EXPECT_EQ(split("{{", list, '{'), 3);
  EXPECT_EQ(piece(list, 4), "");

  // The text may be an element of the list itself.
  split("x = 1; y", list, '=');
  EXPECT_EQ(split(piece(list, 2), list, ';'), 2);
  EXPECT_EQ(piece(list, 1), " 1");
  EXPECT_EQ(piece(list, 2), " y");
}

TEST(text, bracecountAndStrupper) {
  EXPECT_EQ(bracecount("a{b{", '{', '}'), 2);
  EXPECT_EQ(bracecount("}", '{', '}'), -1);
  EXPECT_EQ(bracecount("", '{', '}'), 0);
  EXPECT_EQ(bracecount("f(a, g(b))", '(', ')'), 0);
  EXPECT_EQ(strupper("my_file2"), "MY_FILE2");
  EXPECT_EQ(strupper("\x80\xe9z9"), "\x80\xe9Z9");
}
