// -N: the nesting of namespaces followed through the module, passed over
// in bulk where a line holds nothing of it. On random modules the header
// and the warnings must be those of a run that takes every line on its
// own, with the wide instructions and without; a run without -N or -W
// must be that of the tool without the nesting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extract/extractor.h"
#include "run.h"
#include "source/lineScan.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"
#include "support/scratch.h"

namespace {

struct outcome {
  int status = -1;
  std::string out, err, header;
  bool operator==(const outcome& o) const {
    return status == o.status && out == o.out && err == o.err && header == o.header;
  }
};

outcome runOn(const std::string& source, std::vector<std::string> options) {
  scratchDir dir;
  writeFile("m.cpp", source);
  std::vector<std::string> argv{"hexport", "m.cpp"};
  argv.insert(argv.end(), options.begin(), options.end());
  memoryInput in{std::string_view()};
  stringOutput out, err;
  outcome o;
  o.status = runHexport(argv, {in, out, err}, environment());
  o.out = out.bytes();
  o.err = err.bytes();
  o.header = readFile("m.h");
  return o;
}

// Lines built from what the nesting reads and what hides it: heads on
// their line and on the line before their brace, braces in comments,
// literals, raw strings and directives, and plain lines long enough to
// fill the 64-byte steps of the bulk pass.
const char* const tangled[] = {
    "namespace a {",
    "namespace b::c {",
    "inline namespace v1 {",
    "namespace [[deprecated]] d {",
    "namespace",
    "{",
    "namespace {",
    "extern \"C\" {",
    "extern \"C++\" {",
    "}",
    "} // namespace",
    "int f(int x) { return x; }",
    "EXPORT int f(int x);",
    "EXPORT struct s { int a; };",
    "EXPORT int g(int a,",
    "      int b)",
    "EXPORT",
    "#include \"x.h\"",
    "#define OPEN { \\",
    "  }",
    "#ifndef EXPORT",
    "#endif",
    "/* { */ int y;",
    "/* open",
    "   } still comment */",
    "const char *s = \"}\";",
    "char c = '{';",
    "const char *r = R\"x(",
    "} namespace e {",
    ")x\";",
    "    for (int i = 0; i < count; ++i) total += table[i] * weight;",
    "    if (total > limit) { total = limit; }",
    "        while (node) node = node->next; // walk to the end of the list",
    "extern \"C\"",
    "    while (*s != '\\0') { s++; } /* '{' */",
    "#define BRACE {",
    "    n = 1'000; if (n) { n = '}'; }",
    "    p = \"/* {\"; q = '\\''; // }",
    "",
};

// Only heads, braces and pieces of one line each: every "namespace ... {"
// and "}" of the header is then the tool's own.
const char* const tidy[] = {
    "namespace a {",
    "namespace b::c {",
    "inline namespace v1 {",
    "namespace",
    "{",
    "namespace {",
    "extern \"C\" {",
    "}",
    "EXPORT int f(int x);",
    "EXPORT int n;",
    "int f(int x) { return x; }",
};

template <size_t n>
std::string randomModule(std::uint64_t seed, const char* const (&lines)[n]) {
  std::uint64_t state = seed * 0x9e3779b97f4a7c15ULL + 1;
  std::string text = "int first;\n";
  for (int i = 0; i < 400; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    text += lines[state % n];
    text += '\n';
  }
  return text;
}

TEST(nesting, bulkPassGivesWhatEveryLineGives) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    std::string source = randomModule(seed, tangled);
    // With -W alone the nesting sleeps until a line begins like a head.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-N", "-W", "-L"}, std::vector<std::string>{"-W"}}) {
      for (bool baseline : {false, true}) {
        useBaselineScan(baseline);
        outcome bulk = runOn(source, options);
        followEveryLine(true);
        outcome single = runOn(source, options);
        followEveryLine(false);
        EXPECT_EQ(bulk.err, single.err) << "seed " << seed << " " << options.size();
        EXPECT_EQ(bulk.header, single.header) << "seed " << seed << " " << options.size();
        EXPECT_TRUE(bulk == single) << "seed " << seed;
      }
    }
  }
  useBaselineScan(false);
}

// Every level the header opens it closes, whatever the module does.
TEST(nesting, everyLevelOpenedIsClosed) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    std::string source = randomModule(seed, tidy);
    std::string header = runOn(source, {"-N"}).header;
    long open = 0;
    for (size_t from = 0; from < header.size();) {
      size_t end = header.find("\r\n", from);
      std::string line = header.substr(from, end - from);
      from = end + 2;
      bool opening = line.size() > 2 && line.compare(line.size() - 2, 2, " {") == 0 &&
                     (line.rfind("namespace ", 0) == 0 || line.rfind("inline namespace ", 0) == 0 ||
                      line.rfind("extern \"C", 0) == 0);
      open += opening ? 1 : line == "}" ? -1 : 0;
      EXPECT_GE(open, 0) << "seed " << seed;
    }
    EXPECT_EQ(open, 0) << "seed " << seed << "\n" << header;
  }
}

}  // namespace
