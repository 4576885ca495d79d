// The line reader's fast paths against plain models: lines taken whole
// from the block, lines passed over in bulk by nextLineLedBy (the lines it
// stops on, their numbers, the fatal diagnostics and the state at end of
// input must be those that nextLine gives), remembered words, and the
// rebuilt text of setFirstWord.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "readerFixture.h"
#include "source/lineReader.h"
#include "source/lineScan.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"

namespace {

struct takenLine {
  unsigned long number;
  std::string text;
  std::string words;  // words 1 to 3, each ended by "|"
  bool operator==(const takenLine& o) const {
    return number == o.number && text == o.text && words == o.words;
  }
};

void PrintTo(const takenLine& l, std::ostream* os) {
  *os << l.number << ": \"" << l.text << "\" " << l.words;
}

// The prefixes the tests pass to nextLineLedBy.
bool led(std::string_view word) {
  return word.substr(0, 3) == "#if" || word.substr(0, 6) == "EXPORT";
}

std::vector<takenLine> ledOnly(const std::vector<takenLine>& lines) {
  std::vector<takenLine> kept;
  for (const takenLine& l : lines)
    if (led(l.words.substr(0, l.words.find('|')))) kept.push_back(l);
  return kept;
}

struct reading {
  std::vector<takenLine> lines;
  std::string errors;
  unsigned long lastNumber = 0;
  std::string lastWords;
};

std::string firstWords(const lineReader& in) {
  std::string w;
  for (long n = 1; n <= 3; ++n) w += std::string(in.word(n)) + "|";
  return w;
}

// Every line with nextLine, all of them kept, or with nextLineLedBy, keeping
// only the lines whose word 1 begins with "#if" or "EXPORT", as the
// dispatcher would.
reading readAll(const std::string& data, size_t chunk, bool bulk) {
  memoryInput input(data, chunk);
  stringOutput err;
  diagnostics diag("hx", err);
  lineReader in("-", input, diag);
  diag.setPhase(runPhase::extraction);
  diag.countLinesWith(in.lineCounter());
  reading r;
  try {
    while (bulk ? in.nextLineLedBy("#if", "EXPORT") : in.nextLine())
      if (!bulk || led(in.word(1)))
        r.lines.push_back({in.lineNumber(), std::string(in.lineText()), firstWords(in)});
  } catch (const runEnded&) {
  }
  r.errors = err.bytes();
  r.lastNumber = in.lineNumber();
  r.lastWords = firstWords(in);
  return r;
}

// The lines of a source without fatal bytes, the plain way: every 0x1A
// and each carriage return right before a line feed dropped, then split at
// line feeds.
std::vector<takenLine> model(const std::string& data) {
  std::string bytes;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\x1a') continue;
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
    bytes += data[i];
  }
  std::vector<takenLine> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t lf = bytes.find('\n', at);
    if (lf == std::string::npos) lf = bytes.size();
    std::string text = bytes.substr(at, lf - at), words;
    std::vector<std::string> w;
    for (size_t i = 0; i < text.size();) {
      size_t start = text.find_first_not_of(" \t", i);
      if (start == std::string::npos) break;
      i = std::min(text.find_first_of(" \t", start), text.size());
      w.push_back(text.substr(start, i - start));
    }
    w.resize(std::max<size_t>(w.size(), 3));
    for (size_t n = 0; n < 3; ++n) words += w[n] + "|";
    unsigned long number = static_cast<unsigned long>(lines.size() + 1);
    lines.push_back({number, text, words});
    at = lf + 1;
  }
  return lines;
}

class source {
 public:
  explicit source(std::uint64_t seed) : state_(seed) {}

  // Lines of every kind the scan must tell apart, long blank runs and
  // bytes near the length limit among them, with no fatal byte.
  std::string plain(size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += line();
    return s;
  }

 private:
  std::uint64_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }

  std::string blanks() {
    static const size_t runs[] = {0, 0, 0, 1, 2, 4, 8, 63, 64, 65, 127, 128, 200};
    std::string b;
    for (size_t n = runs[next() % 13]; n > 0; --n) b += next() % 3 ? ' ' : '\t';
    return b;
  }

  std::string line() {
    static const char* const bodies[] = {"EXPORT int x;",
                                         "#define A 1",
                                         "#ifndef EXPORT",
                                         "Else",
                                         "E",
                                         "#",
                                         "x = 1;",
                                         "e",
                                         "int E;",
                                         "a # b",
                                         "\rEXPORT",
                                         "EXPORT\r",
                                         "\032EXPORT",
                                         "EXP\x1aORT x",
                                         "\x1a",
                                         "",
                                         "}",
                                         "\f#x",
                                         "EXPORT\x1a",
                                         "#if\x1a\x1a",
                                         "E\r\x1a",
                                         "EXPOR",
                                         "#i",
                                         "#ifx",
                                         "EXPORTS",
                                         "#endif"};
    std::string l = blanks() + bodies[next() % 26];
    switch (next() % 16) {
      case 0: l.resize(2046, 'y'); break;  // the longest line
      case 1:                              // with cr lf, 2048 bytes as read
        l.resize(2045, 'z');
        l += '\r';
        break;
      case 2: l += '\r'; break;
      default: break;
    }
    return l + (next() % 5 ? "\n" : "\r\n");
  }

  std::uint64_t state_;
};

const size_t chunks[] = {1, 5, 4096, 100000, 1 << 20};

// Both the widest scan the processor has and the baseline one.
template <typename check>
void atEachWidth(check c) {
  for (bool baseline : {false, true}) {
    useBaselineScan(baseline);
    c(baseline ? "baseline scan, " : "widest scan, ");
  }
  useBaselineScan(false);
}

void expectSameReading(const std::string& data, const std::string& what) {
  atEachWidth([&](const std::string& width) {
    for (size_t chunk : chunks) {
      reading one = readAll(data, chunk, false);
      reading bulk = readAll(data, chunk, true);
      EXPECT_EQ(bulk.lines, ledOnly(one.lines)) << width << what << ", chunk " << chunk;
      EXPECT_EQ(bulk.errors, one.errors) << width << what << ", chunk " << chunk;
      EXPECT_EQ(bulk.lastNumber, one.lastNumber) << width << what << ", chunk " << chunk;
      // After a fatal diagnostic nobody looks at the words any more.
      if (one.errors.empty()) {
        EXPECT_EQ(bulk.lastWords, one.lastWords) << width << what << ", chunk " << chunk;
      }
    }
  });
}

void expectModelReading(const std::string& data, const std::string& what) {
  std::vector<takenLine> all = model(data), kept = ledOnly(all);
  atEachWidth([&](const std::string& width) {
    for (size_t chunk : chunks) {
      EXPECT_EQ(readAll(data, chunk, false).lines, all) << width << what << ", chunk " << chunk;
      EXPECT_EQ(readAll(data, chunk, true).lines, kept) << width << what << ", chunk " << chunk;
    }
  });
  expectSameReading(data, what);
}

TEST(lineScan, stopsOnEveryLineTheDispatcherWants) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    std::string data = source(seed).plain(200000);
    expectModelReading(data, "seed " + std::to_string(seed));
    expectModelReading(data + "EXPORT last", "no final line feed, seed " + std::to_string(seed));
  }
}

// Plain lines that fill whole 64-byte steps right up to the end of input:
// the last of them must still be taken, for the words it leaves behind.
TEST(lineScan, lastLineIsAlwaysTaken) {
  for (const char* first : {"EXPORT a\n", "#x\n", ""})
    for (size_t lines = 1; lines <= 130; ++lines) {
      std::string data = first;
      for (size_t i = 0; i < lines; ++i) {
        std::string line = "p" + std::to_string(i);
        line.resize(63, '.');
        data += line + "\n";
      }
      expectSameReading(data, std::string(first) + std::to_string(lines));
    }
}

TEST(lineScan, fatalLinesStopTheRunAtTheSameLine) {
  const std::string faults[] = {
      std::string("a\0b\n", 4),
      std::string(2047, 'x') + "\n",
      std::string(3000, ' ') + "EXPORT\n",
      std::string(2046, 'x') + "\r\r\n",
      std::string(2046, 'x') + '\0' + std::string(10, 'x') + "\n",
  };
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    std::string data = source(seed).plain(150000);
    for (const std::string& fault : faults) {
      size_t at = data.find('\n', 70000 + seed * 997) + 1;
      expectSameReading(data.substr(0, at) + fault + data.substr(at),
                        "fault, seed " + std::to_string(seed));
    }
  }
}

TEST(lineReaderWords, anyOrderGivesTheSameWords) {
  readerFixture f(" a\tbb  ccc d \nnext\n");
  ASSERT_TRUE(f.in.nextLine());
  const long order[] = {3, 1, 4, 2, 5, 3, 3, 1, 6, 4};
  const char* const words[] = {"", "a", "bb", "ccc", "d", "", ""};
  for (long n : order) EXPECT_EQ(f.in.word(n), words[n]) << n;
  ASSERT_TRUE(f.in.nextLine());
  EXPECT_EQ(f.in.word(2), "");
  EXPECT_EQ(f.in.word(1), "next");
}

// setFirstWord against joining the words by hand, on lines with and
// without extra blanks and tabs, and once more on the rebuilt line; the
// line collected byte by byte, and taken whole from the block.
TEST(lineReaderWords, setFirstWordJoinsWordsBySingleBlanks) {
  const char* const lines[] = {"EXPORT int f(int a,",
                               "EXPORT int x ",
                               "EXPORT  int",
                               "EXPORT\tint",
                               "EXPORT int\t",
                               "EXPORT",
                               "EXPORT ",
                               " EXPORT int",
                               "EXPORT int  x;",
                               "EXPORT i",
                               "\tEXPORT\t\t",
                               "EXPORT a b c d e f g h i j k l m n o p q r s t u v w x y z",
                               "E int x",
                               "EXPORTED int x"};
  for (const char* line : lines)
    for (const char* first : {"", "extern"})
      for (const char* before : {"", "x\n"}) {
        readerFixture f(std::string(before) + line + "\n");
        if (*before) {
          ASSERT_TRUE(f.in.nextLine());
        }
        ASSERT_TRUE(f.in.nextLine());
        std::vector<std::string> w;
        for (long n = 2; !f.in.word(n).empty(); ++n) w.emplace_back(f.in.word(n));
        auto joined = [&](const std::string& head) {
          std::string t = head;
          for (const std::string& x : w) t += " " + x;
          return t;
        };
        std::string what = std::string(line) + " / " + first + (*before ? " / second line" : "");
        f.in.setFirstWord(first);
        EXPECT_EQ(f.in.lineText(), joined(first)) << what;
        f.in.setFirstWord("extern");
        EXPECT_EQ(f.in.lineText(), joined("extern")) << what << " / extern";
        f.in.setFirstWord("");
        EXPECT_EQ(f.in.lineText(), joined("")) << what << " / empty";
        EXPECT_FALSE(f.in.nextLine());
        EXPECT_EQ(f.in.word(2), w.empty() ? "" : w[0]) << what << " / at end";
      }
}

// findEitherPair against find: pairs at every place of a chunk, across
// chunk ends and at the text's very end, where a pair has no second byte.
TEST(lineScan, findEitherPairFindsTheFirstPair) {
  atEachWidth([](const std::string& width) {
    for (size_t size : {0, 1, 2, 63, 64, 65, 127, 128, 129, 200})
      for (size_t at = 0; at + 1 <= size; at += 7)
        for (const char* pair : {"/*", "R\"", "/"}) {
          std::string text(size, '/');
          for (size_t i = 1; i < size; i += 2) text[i] = 'R';
          text.replace(at, std::string(pair).size(), pair);
          text.resize(size);
          for (size_t from : {size_t(0), at / 2, at}) {
            size_t a = text.find("/*", from), b = text.find("R\"", from);
            size_t want = std::min(std::min(a, b), text.size());
            EXPECT_EQ(findEitherPair(text, from, "/*", "R\""), want)
                << width << "size " << size << ", pair at " << at << ", from " << from;
          }
        }
  });
}

}  // namespace
