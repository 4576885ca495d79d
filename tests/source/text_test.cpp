/*
 * Checks the string helpers in txt, which work on bytes and count positions and pieces from 1.
 */
#include "source/text.h"

#include <gtest/gtest.h>

TEST(text, lengthIndexSubstr) {
  EXPECT_EQ(txt::length(""), 0);
  EXPECT_EQ(txt::length("a\x80"), 2);
  EXPECT_EQ(txt::index("a//b", "//"), 2);
  EXPECT_EQ(txt::index("abc", "//"), 0);
  EXPECT_EQ(txt::index("ab", "abc"), 0);
  EXPECT_EQ(txt::index("abc", ""), 1);

  struct {
    const char* s;
    long m, n;
    const char* want;
  } cases[] = {
      {"abc", 0, 2, "ab"}, {"ab", 2, -2, ""},   {"abc", 2, 5, "bc"},
      {"abc", 4, 1, ""},   {"abc", -3, 1, "a"}, {"", 1, 2, ""},
  };
  // A start below 1 is raised to 1 before the length is counted, so abc from 0 for 2 gives ab, not
  // a. A length past the end is cut short, and a negative one gives nothing.
  for (const auto& c : cases) EXPECT_EQ(txt::substr(c.s, c.m, c.n), c.want) << c.s << c.m << c.n;
  EXPECT_EQ(txt::substr("", txt::length("")), "");
  EXPECT_EQ(txt::substr("a\\", txt::length("a\\")), "\\");
  EXPECT_EQ(txt::substr("abc", 2), "bc");
}

TEST(text, splitKeepsEmptyPieces) {
  txt::pieceList list{"stale"};
  EXPECT_EQ(txt::split("", list, '{'), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(txt::piece(list, 1), "");

  EXPECT_EQ(txt::split("a{", list, '{'), 2);
  EXPECT_EQ(txt::piece(list, 1), "a");
  EXPECT_EQ(txt::piece(list, 2), "");
  EXPECT_EQ(txt::split("{", list, '{'), 2);
  EXPECT_EQ(txt::split("{{", list, '{'), 3);
  EXPECT_EQ(txt::piece(list, 4), "");

  // The text may be an element of the list itself.
  txt::split("x = 1; y", list, '=');
  // The split at = left "x " and " 1; y"; the second piece is now cut at the semicolon, with its
  // blanks kept.
  EXPECT_EQ(txt::split(txt::piece(list, 2), list, ';'), 2);
  EXPECT_EQ(txt::piece(list, 1), " 1");
  EXPECT_EQ(txt::piece(list, 2), " y");
}

TEST(text, bracecountAndStrupper) {
  // The result is openers minus closers, so it can fall below zero.
  EXPECT_EQ(txt::bracecount("a{b{", '{', '}'), 2);
  EXPECT_EQ(txt::bracecount("}", '{', '}'), -1);
  EXPECT_EQ(txt::bracecount("", '{', '}'), 0);
  EXPECT_EQ(txt::bracecount("f(a, g(b))", '(', ')'), 0);
  EXPECT_EQ(txt::strupper("my_file2"), "MY_FILE2");
  EXPECT_EQ(txt::strupper("\x80\xe9z9"), "\x80\xe9Z9");
}
