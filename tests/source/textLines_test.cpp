#include "source/textLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "source/textEdits.h"

namespace {

// The plain answer: every line's start, found by walking the text.
std::vector<size_t> startsOf(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size();) {
    starts.push_back(at);
    size_t lf = text.find('\n', at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  return starts;
}

unsigned long plainLineOf(const std::vector<size_t>& starts, size_t offset) {
  unsigned long n = 0;
  while (n < starts.size() && starts[n] <= offset) ++n;
  return std::max(1UL, n);
}

// Lines long and short, LF and CR LF, so that they cross the blocks the
// counts are kept for.
std::string mixedText(unsigned seed, size_t lines) {
  std::mt19937 random(seed);
  std::string text;
  for (size_t n = 0; n < lines; ++n) {
    text.append(random() % 8 == 0 ? random() % 3000 : random() % 40, 'a' + n % 26);
    text += random() % 3 == 0 ? "\r\n" : "\n";
  }
  return text;
}

const std::string texts[] = {
    "",
    "a",
    "\n",
    "a\n",
    "a\nb",
    "a\r\nb\r\n",
    "\r\n\r\n",
    "a\rb\n",
    "x\ny\r\nz",
    mixedText(1, 400),
    mixedText(2, 50) + "no end",
    std::string(5000, '\n'),
};

// The count runs many bytes wide and sums its lanes before they overflow:
// every start and length, around the widths and past 255 runs of line feeds.
TEST(lineFeeds, countsAsAPlainCountDoes) {
  std::string text = mixedText(3, 60) + std::string(9000, '\n') + "\n\xff\x0a\x8a";
  for (size_t from : {0, 1, 7, 15, 17}) {
    for (size_t length = 0; from + length <= text.size(); length += length < 70 ? 1 : 997) {
      std::string_view part = std::string_view(text).substr(from, length);
      EXPECT_EQ(lineFeeds(part), static_cast<size_t>(std::count(part.begin(), part.end(), '\n')))
          << from << " " << length;
    }
  }
}

TEST(textLines, answersAsAWalkOverTheTextDoes) {
  for (const std::string& text : texts) {
    std::vector<size_t> starts = startsOf(text);
    textLines lines(text);
    EXPECT_EQ(lines.count(), starts.size());
    // Backwards, so that every line is found afresh, not walked on to.
    for (unsigned long n = starts.size() + 1; n >= 1; --n) {
      size_t start = n <= starts.size() ? starts[n - 1] : text.size();
      ASSERT_EQ(lines.start(n), start) << "line " << n << " of " << text.size();
      size_t next = n < starts.size() ? starts[n] : text.size();
      std::string_view whole = std::string_view(text).substr(start, next - start);
      EXPECT_EQ(lines.whole(n), whole);
      std::string_view end = whole.substr(
          whole.size() >= 2 && whole.substr(whole.size() - 2) == "\r\n" ? whole.size() - 2
          : !whole.empty() && whole.back() == '\n'                      ? whole.size() - 1
                                                                        : whole.size());
      EXPECT_EQ(lines.lineEnd(n), end);
      EXPECT_EQ(lines.content(n), whole.substr(0, whole.size() - end.size()));
    }
    for (size_t at = 0; at <= text.size(); at += 1 + at / 64)
      ASSERT_EQ(lines.lineOf(at), plainLineOf(starts, at)) << "offset " << at;
    // Back and forth, near the last question and far from it.
    for (size_t at = text.size(), step = 1; at > 0; at -= std::min(at, step), step += 3) {
      ASSERT_EQ(lines.lineOf(at), plainLineOf(starts, at)) << "offset " << at;
      size_t near = std::min(text.size(), at + step / 2);
      ASSERT_EQ(lines.lineOf(near), plainLineOf(starts, near)) << "offset " << near;
    }
    EXPECT_EQ(lines.start(0), text.size());
  }
}

TEST(textLines, findsColumnsAsTheReaderCountsThem) {
  textLines lines(
      "ab\x1a"
      "cd\nx\r\n");
  // The 0x1A is no column, and stays on the far side of an edit that ends
  // at the column after it.
  EXPECT_EQ(lines.offsetOf(1, 3), 2u);
  EXPECT_EQ(lines.offsetOf(1, 4), 4u);
  EXPECT_EQ(lines.offsetOf(1, 9), 5u);  // past the last: the content's end
  EXPECT_EQ(lines.offsetOf(2, 2), 7u);
  EXPECT_EQ(lines.breakFor(2), "\r\n");
  textLines last("a\r\nb");
  EXPECT_EQ(last.breakFor(2), "\r\n");  // the text's first line end
  EXPECT_EQ(textLines("b").breakFor(1), "\n");
}

// The lines of an edited text, found from the old one, are those of the
// text put together.
TEST(editedLines, answersAsTheEditedTextDoes) {
  std::mt19937 random(7);
  const char* inserts[] = {"", " ", "\n", "x\r\n", "\n\n", " extern"};
  for (int round = 0; round < 60; ++round) {
    std::string text = mixedText(round, 30 + round);
    std::vector<textEdit> edits;
    for (size_t at = random() % 50; at < text.size(); at += 1 + random() % 900) {
      size_t to = std::min(text.size(), at + random() % 3 * (random() % 20));
      edits.push_back({at, to, inserts[random() % 6], 0});
      at = to;
    }
    sortEdits(edits);
    ASSERT_TRUE(editsApart(edits));
    std::string edited = applyEdits(text, edits);
    textLines before(text), after(edited);
    editedLines found(before, edits);
    for (unsigned long n = 0; n <= after.count() + 1; ++n)
      ASSERT_EQ(found.start(n), after.start(n)) << "round " << round << " line " << n;
    for (size_t at = 0; at <= edited.size(); at += 1 + random() % 13)
      ASSERT_EQ(found.lineOf(at), after.lineOf(at)) << "round " << round << " offset " << at;
  }
}

}  // namespace
