// A line's telling bytes on every path (the byte-by-byte loop and the
// wider instructions, where the processor has them), and the count that
// comes with them.
#include "source/byteMarks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "source/text.h"

namespace {

// Each telling byte at each place of lines up to three steps of the widest
// loop long, among bytes of every other value, and the pair "ic" across
// every step's edge, on every path.
TEST(byteMarks, sameOnEveryPath) {
  const std::pair<char, unsigned> telling[] = {
      {'/', byteMark::slash},      {'"', byteMark::quote},       {'\'', byteMark::quote},
      {'(', byteMark::openParen},  {'=', byteMark::equals},      {';', byteMark::semicolon},
      {'{', byteMark::openBrace},  {':', byteMark::colon},       {',', byteMark::comma},
      {')', byteMark::closeParen}, {'[', byteMark::openBracket}, {']', byteMark::closeBracket},
      {'}', byteMark::closeBrace}, {'#', byteMark::hash},        {'X', byteMark::upperX}};
  std::string others;
  for (int c = 1; c < 256; ++c)
    if (std::string_view("/\"'(=;{:,)[]}#X").find(static_cast<char>(c)) == std::string_view::npos)
      others += static_cast<char>(c);
  for (bool baseline : {false, true}) {
    useBaselineMarks(baseline);
    EXPECT_EQ(marksOf(""), 0u);
    EXPECT_EQ(marksOf(others), 0u) << baseline;
    for (size_t length = 1; length <= 100; ++length) {
      for (size_t at = 0; at < length; ++at) {
        std::string line = others.substr(length % 7, length);
        for (auto [c, mark] : telling) {
          line[at] = c;
          EXPECT_EQ(marksOf(line), mark) << baseline << " " << length << " " << at << " " << c;
          EXPECT_EQ(marksAndCount(line, '{', '}').marks, mark) << baseline << " " << length;
        }
        if (at + 1 == length) continue;
        line[at] = 'i';
        line[at + 1] = 'c';
        EXPECT_EQ(marksOf(line), byteMark::ic) << baseline << " " << length << " " << at;
        EXPECT_EQ(marksAndCount(line, '(', ')').marks, byteMark::ic) << baseline << " " << length;
      }
    }
  }
  useBaselineMarks(false);
}

// Brackets at every place of lines up to three steps long, many of them to
// a line and in runs across the edges of the steps: the count is the one
// that bracecount gives, and the marks those of marksOf.
TEST(byteMarks, countOnEveryPath) {
  std::mt19937 random(17);
  const std::string_view bytes = "(((){}}}ab  \tic/*\"'X";
  for (bool baseline : {false, true}) {
    useBaselineMarks(baseline);
    for (size_t length = 0; length <= 100; ++length) {
      for (int round = 0; round < 40; ++round) {
        std::string line;
        for (size_t i = 0; i < length; ++i) line += bytes[random() % bytes.size()];
        for (auto [open, close] : {std::pair{'(', ')'}, std::pair{'{', '}'}}) {
          countedMarks got = marksAndCount(line, open, close);
          EXPECT_EQ(got.count, txt::bracecount(line, open, close)) << baseline << " " << line;
          EXPECT_EQ(got.marks, marksOf(line)) << baseline << " " << line;
        }
      }
    }
  }
  useBaselineMarks(false);
}

}  // namespace
