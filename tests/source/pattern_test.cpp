/*
 * Checks match, sub, gsub and matches, first on tables of chosen texts and then on random ones
 * against the platform's POSIX regex functions. Match positions count from 1, and a miss gives 0
 * for both start and length. In the random test each pattern is paired with a regular expression
 * that must describe the same texts; oracle compiles it, and its find and gsubCount give the
 * results that match and gsub must equal.
 */
#include "source/pattern.h"

#include <gtest/gtest.h>
#include <regex.h>

#include <random>
#include <string>

namespace {

struct matchCase {
  txt::pattern p;
  const char* s;
  long start, len;
};

TEST(pattern, matchExamples) {
  // The leftmost match wins, then the longest: the dotted pattern takes a.b. from a.b.c, length 4,
  // but only a. from a.b/c.d, since it cannot cross a slash. In util.cc the extension is just .c,
  // length 2, because only xx or pp may follow the c.
  const matchCase cases[] = {
      {txt::drivePattern, "C:\\src\\util.c", 1, 2}, {txt::drivePattern, "src:x.c", 0, 0},
      {txt::lastSlashPattern, "a/b\\c.cpp", 1, 4},  {txt::lastSlashPattern, "util.c", 0, 0},
      {txt::firstDotPattern, "util.old.c", 5, 6},   {txt::dottedPattern, "src\\util.c", 5, 5},
      {txt::dottedPattern, "a.b.c", 1, 4},          {txt::dottedPattern, "..\\util.c", 1, 2},
      {txt::dottedPattern, "a.b/c.d", 1, 2},        {txt::dottedPattern, "src\\util", 0, 0},
      {txt::lowerRunPattern, "struct{", 1, 6},      {txt::lowerRunPattern, "Foo", 0, 0},
      {txt::extensionPattern, "// util.cpp", 8, 4}, {txt::extensionPattern, "// util.cc", 8, 2},
  };
  for (const matchCase& c : cases) {
    txt::matchResult m = txt::match(c.s, c.p);
    EXPECT_EQ(m.RSTART, c.start) << c.s;
    EXPECT_EQ(m.RLENGTH, c.len) << c.s;
  }
}

struct subCase {
  txt::pattern p;
  const char* replacement;
  const char* before;
  const char* after;
  long count;
};

TEST(pattern, subAndGsubExamples) {
  const subCase subs[] = {
      {txt::drivePattern, "", "C:\\src\\util.c", "\\src\\util.c", 1},
      {txt::drivePattern, "", "src:x.c", "src:x.c", 0},
      {txt::lastSlashPattern, "", "\\src\\util.c", "util.c", 1},
      {txt::lastSlashPattern, "", "a/b\\c.cpp", "c.cpp", 1},
      {txt::firstDotPattern, ".h", "util.old.c", "util.h", 1},
      {txt::firstDotPattern, ".h", "makefile", "makefile", 0},
      {txt::extensionPattern, ".h", "// util.cpp", "// util.h", 1},
      {txt::extensionPattern, ".h", "// util.C", "// util.h", 1},
      {txt::extensionPattern, ".h", "// util.cc", "// util.hc", 1},
      {txt::extensionPattern, ".h", "// util.cXX", "// util.hXX", 1},
      {txt::extensionPattern, ".h", "// io.c and net.c", "// io.h and net.c", 1},
  };
  for (const subCase& c : subs) {
    std::string target = c.before;
    EXPECT_EQ(txt::sub(c.p, c.replacement, target), c.count) << c.before;
    EXPECT_EQ(target, c.after) << c.before;
  }
  // Replacing a byte by itself still counts: MY-FILE2_H gives 3, for the dash, the 2 and the
  // underscore. The lower-case run is tied to the start of the text, so def is not matched once
  // abc is replaced.
  const subCase gsubs[] = {
      {txt::nonLetterPattern, "_", "MY-FILE2_H", "MY_FILE__H", 3},
      {txt::nonLetterPattern, "_", "A.B-C", "A_B_C", 2},
      {txt::letterPattern('a'), "A", "banana", "bAnAnA", 3},
      {txt::lowerRunPattern, "X", "abc def", "X def", 1},
  };
  for (const subCase& c : gsubs) {
    std::string target = c.before;
    EXPECT_EQ(txt::gsub(c.p, c.replacement, target), c.count) << c.before;
    EXPECT_EQ(target, c.after) << c.before;
  }
  std::string amp = "x.c";
  // A bare & in the replacement stands for the matched text, here .c, and \& for a plain &.
  txt::sub(txt::firstDotPattern, "[&\\&]", amp);
  EXPECT_EQ(amp, "x[.c&]");
}

TEST(pattern, includePattern) {
  // The byte before the h may be any at all, which is why util_h and a"h pass. The quoted name may
  // stand anywhere in the text, but cannot start with a digit or hold a slash.
  const char* yes[] = {"\"util.h\"", "\"util_h\"", "\"UTIL.H\"", "x\"io.h\"y", "\"a\"h\""};
  const char* no[] = {"\"sys/util.h\"", "\"util.hpp\"", "\"1x.h\"", "<util.h>", "\"io.h", ""};
  for (const char* s : yes) EXPECT_TRUE(txt::matches(s, txt::includePattern)) << s;
  for (const char* s : no) EXPECT_FALSE(txt::matches(s, txt::includePattern)) << s;
}

// The platform's POSIX matcher, used only here, as an independent judge of
// the hand-written ones.
class oracle {
 public:
  // The outcome is kept because regfree may only be given an expression that regcomp accepted.
  explicit oracle(const char* ere) { valid_ = regcomp(&re_, ere, REG_EXTENDED) == 0; }
  ~oracle() {
    if (valid_) regfree(&re_);
  }
  bool valid() const { return valid_; }
  // Leftmost-longest match at or after from, as 0-based start and length.
  bool find(const std::string& s, size_t from, size_t& start, size_t& len) const {
    regmatch_t m;
    // The tail from `from` on is searched as a string of its own, so without REG_NOTBOL a ^ would
    // match at its start. regexec stops at a NUL, so s must hold none.
    int flags = from > 0 ? REG_NOTBOL : 0;
    if (regexec(&re_, s.c_str() + from, 1, &m, flags) != 0) return false;
    start = from + static_cast<size_t>(m.rm_so);
    len = static_cast<size_t>(m.rm_eo - m.rm_so);
    return true;
  }
  long gsubCount(const std::string& s, const std::string& r, std::string& out) const {
    long count = 0;
    size_t pos = 0, start, len;
    out.clear();
    // With s = aqb and q replaced by #, the match at 1 makes out a# and pos 2; the next search
    // fails, and the b is added after the loop.
    while (pos <= s.size() && find(s, pos, start, len)) {
      out.append(s, pos, start - pos);
      out += r;
      ++count;
      pos = start + len;
      if (pos >= s.size()) break;
      // An empty match leaves pos where it was, so one byte is copied and passed over; otherwise
      // the loop would not end.
      if (len == 0) out += s[pos++];
    }
    if (pos < s.size()) out.append(s, pos, std::string::npos);
    return count;
  }

 private:
  regex_t re_;
  bool valid_;
};

struct namedPattern {
  const char* ere;
  txt::pattern p;
};

TEST(pattern, agreesWithPosixMatcher) {
  // Inside POSIX brackets a backslash is an ordinary character, so [\/] takes either slash.
  const namedPattern all[] = {
      {"^[A-Za-z]:", txt::drivePattern},
      {"^.*[\\/]", txt::lastSlashPattern},
      {"\\..*", txt::firstDotPattern},
      {"[^\\/]*\\.", txt::dottedPattern},
      {"[^A-Za-z]", txt::nonLetterPattern},
      {"\\.[cC](xx|pp)?", txt::extensionPattern},
      {"^[a-z]+", txt::lowerRunPattern},
      {"\"[A-Za-z_][A-Za-z0-9_]*.[Hh]\"", txt::includePattern},
      {"q", txt::letterPattern('q')},
  };
  const std::string alphabet = "abqxpchHCXPZ._/\\:\"19 -\x80\xff";
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(20261222);
  for (const namedPattern& np : all) {
    oracle judge(np.ere);
    ASSERT_TRUE(judge.valid()) << np.ere;
    for (int round = 0; round < 20000; ++round) {
      std::string s;
      size_t n = random() % 12;
      for (size_t i = 0; i < n; ++i) s += alphabet[random() % alphabet.size()];
      size_t start = 0, len = 0;
      bool found = judge.find(s, 0, start, len);
      txt::matchResult m = txt::match(s, np.p);
      ASSERT_EQ(m.RSTART, found ? static_cast<long>(start) + 1 : 0) << np.ere << " on " << s;
      ASSERT_EQ(m.RLENGTH, found ? static_cast<long>(len) : 0) << np.ere << " on " << s;
      std::string expected, ours = s;
      // The # is not in the alphabet and means nothing special to gsub, so both sides insert it as
      // it stands.
      long count = judge.gsubCount(s, "#", expected);
      ASSERT_EQ(txt::gsub(np.p, "#", ours), count) << np.ere << " on " << s;
      ASSERT_EQ(ours, expected) << np.ere << " on " << s;
    }
  }
}

}  // namespace
