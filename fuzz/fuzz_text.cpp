// The hand-written matchers against the platform's POSIX extended regular
// expressions, on the fuzzer's strings. The first input byte picks the
// pattern, the second the replacement text; the rest, without NUL and line
// feed bytes (a text the tool handles never holds them), is the subject.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <regex.h>
#include <string>
#include <string_view>
#include <vector>

#include "source/pattern.h"
#include "source/text.h"

namespace {

struct checkedPattern {
  txt::pattern p;
  regex_t re;
};

[[noreturn]] void broken(const char* what, std::string_view subject) {
  std::fprintf(stderr, "fuzz_text: %s differs on a subject of %zu bytes:", what, subject.size());
  for (unsigned char c : subject) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

checkedPattern compiled(txt::pattern p, const char* expression) {
  checkedPattern c{p, {}};
  if (regcomp(&c.re, expression, REG_EXTENDED) != 0) {
    std::fprintf(stderr, "fuzz_text: cannot compile %s\n", expression);
    std::abort();
  }
  return c;
}

// The nine fixed patterns first, then the 26 letters of strupper.
std::vector<checkedPattern> buildPatterns() {
  std::vector<checkedPattern> all{
      compiled(txt::drivePattern, "^[A-Za-z]:"),
      compiled(txt::lastSlashPattern, "^.*[\\\\/]"),
      compiled(txt::firstDotPattern, "\\..*"),
      compiled(txt::dottedPattern, "[^\\\\/]*\\."),
      compiled(txt::nonLetterPattern, "[^A-Za-z]"),
      compiled(txt::extensionPattern, "\\.[cC](xx|pp)?"),
      compiled(txt::lowerRunPattern, "^[a-z]+"),
      compiled(txt::includePattern, "\"[A-Za-z_][A-Za-z0-9_]*.[Hh]\""),
  };
  for (char c = 'a'; c <= 'z'; ++c) all.push_back(compiled(txt::letterPattern(c), std::string(1, c).c_str()));
  return all;
}

// Compiled before the first input, so that the leak check, which compares
// allocations around each input, does not count regcomp's.
const std::vector<checkedPattern>* patterns;

// The tool's own replacement texts, and two that use "&" and the backslash.
const std::string_view replacements[] = {".h", "", "_", "Q", "<&>", "\\&"};

std::string expand(std::string_view r, std::string_view matched) {
  std::string out;
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i] == '&') out += matched;
    else if (r[i] == '\\' && i + 1 < r.size()) out += r[++i];
    else out += r[i];
  }
  return out;
}

// The leftmost-longest match in s from `from` on; start is npos for none.
struct found {
  size_t start = std::string::npos;
  size_t length = 0;
};

found search(const regex_t& re, const std::string& s, size_t from) {
  regmatch_t m;
  if (regexec(&re, s.c_str() + from, 1, &m, from ? REG_NOTBOL : 0) != 0) return {};
  return {from + static_cast<size_t>(m.rm_so), static_cast<size_t>(m.rm_eo - m.rm_so)};
}

std::string referenceSub(const regex_t& re, std::string_view r, const std::string& s) {
  found f = search(re, s, 0);
  if (f.start == std::string::npos) return s;
  return s.substr(0, f.start) + expand(r, s.substr(f.start, f.length)) + s.substr(f.start + f.length);
}

// One pass from the start: after an empty match the next byte is copied
// before searching again; a match that reaches the end stops the pass.
std::string referenceGsub(const regex_t& re, std::string_view r, const std::string& s, long& count) {
  std::string out;
  size_t pos = 0;
  count = 0;
  for (;;) {
    found f = search(re, s, pos);
    if (f.start == std::string::npos) break;
    out += s.substr(pos, f.start - pos) + expand(r, s.substr(f.start, f.length));
    ++count;
    pos = f.start + f.length;
    if (pos >= s.size()) break;
    if (f.length == 0) out += s[pos++];
  }
  if (pos < s.size()) out += s.substr(pos);
  return out;
}

void checkPattern(const checkedPattern& c, std::string_view r, const std::string& s) {
  found f = search(c.re, s, 0);
  txt::matchResult m = txt::match(s, c.p);
  long start = f.start == std::string::npos ? 0 : static_cast<long>(f.start) + 1;
  long len = f.start == std::string::npos ? 0 : static_cast<long>(f.length);
  if (m.RSTART != start || m.RLENGTH != len) broken("match", s);
  if (txt::matches(s, c.p) != (start != 0)) broken("matches", s);

  std::string target = s;
  long subbed = txt::sub(c.p, r, target);
  if (subbed != (start != 0 ? 1 : 0) || target != referenceSub(c.re, r, s)) broken("sub", s);

  long expectedCount;
  std::string expected = referenceGsub(c.re, r, s, expectedCount);
  target = s;
  if (txt::gsub(c.p, r, target) != expectedCount || target != expected) broken("gsub", s);
}

// strupper is the 26 letter substitutions done in turn.
void checkStrupper(const std::string& s) {
  std::string bySubstitution = s;
  for (char c = 'a'; c <= 'z'; ++c) {
    char upper[] = {static_cast<char>(c - 'a' + 'A'), '\0'};
    txt::gsub(txt::letterPattern(c), upper, bySubstitution);
  }
  if (txt::strupper(s) != bySubstitution) broken("strupper", s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  patterns = new std::vector<checkedPattern>(buildPatterns());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::vector<checkedPattern>& all = *patterns;
  const checkedPattern& c = all[data[0] % all.size()];
  std::string_view r = replacements[data[1] % std::size(replacements)];
  std::string s;
  for (size_t i = 2; i < size; ++i)
    if (data[i] != '\0' && data[i] != '\n') s += static_cast<char>(data[i]);
  checkPattern(c, r, s);
  checkStrupper(s);
  return 0;
}
