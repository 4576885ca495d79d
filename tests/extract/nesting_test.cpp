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

// The module on standard input, held in memory and lent to the reader in
// one piece: the header goes to standard output.
outcome runOnInput(const std::string& source, std::vector<std::string> options) {
  std::vector<std::string> argv{"hexport", "-"};
  argv.insert(argv.end(), options.begin(), options.end());
  memoryInput in{source};
  stringOutput out, err;
  outcome o;
  o.status = runHexport(argv, {in, out, err}, environment());
  o.out = out.bytes();
  o.err = err.bytes();
  return o;
}

// Lines built from what the nesting reads and what hides it: heads on
// their line and on the line before their brace, braces in comments,
// literals, raw strings and directives, and plain lines long enough to
// fill the 64-byte steps of the bulk pass; block comments that close on
// their line, that do not, and "*/" and "/*" sharing a star.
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
    "int v; /* one */ int w; /* two */",
    "/*/ } still a comment */",
    "int q = a */* c */ b; /* d",
    "    total = total * weight; /* a comment long enough to cross a step */",
    "int u; // not /* a comment's start {",
    "/* a /* b */ int t;",
    "int o; /*/ opened",
    "int k; /* a comment that is opened here and runs on past the step",
    "    x = L'{'; y = u8\"}\"; z = 0x1'0; w = a.b'{';",
    "    s = \"an escaped \\\" { still\"; c = '\\\\'; { }",
    "    t = \"open to the end {",
    "int my_namespace_x = externals; // { namespace",
    "    a = b / c; /* { */ d = e / f; {",
    "  # define X {",
    "x = y; # no directive {",
    "/* a */ /* b { */ } /* c",
    "/* c *//* d */ { /* e *// f {",
    "extern \"C\" { int g; }",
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

// Lines that the 64-byte step cuts, at every cut: a block comment left
// open, its rest and the next lines holding no quote or slash (the brace
// inside it must not close the namespace), and a raw string's R" and a
// comment's "*/" cut between their two bytes.
TEST(nesting, piecesCutByTheStep) {
  const char* const cut[] = {
      "int k; /* a comment that is opened here and runs on past the step\n"
      "    for (int i = 0; i < count; ++i) total += table[i] * weight;\n"
      "}\n*/\n",
      "const char *r = R\"x(\n} namespace e {\n)x\";\n",
      "/* a comment that closes where the step cuts it */ int i;\n{\n}\n",
      "    p = \"a\\\\\"; q = '\\\\'; r = \"\\\"{\"; // {\n{\n}\n",
  };
  // The bulk pass reads a chunk only when the text goes on past it.
  std::string filler;
  for (int i = 0; i < 8; ++i) filler += "int g(int x);\n";
  for (const char* text : cut) {
    for (size_t pad = 0; pad < 64; ++pad) {
      std::string source =
          "namespace a {\n" + std::string(pad, ' ') + text + filler + "EXPORT int f(int x);\n}\n";
      for (bool baseline : {false, true}) {
        useBaselineScan(baseline);
        outcome bulk = runOn(source, {"-N", "-W"});
        followEveryLine(true);
        outcome single = runOn(source, {"-N", "-W"});
        followEveryLine(false);
        EXPECT_TRUE(bulk == single) << "pad " << pad << "\n" << source << bulk.err << bulk.header;
      }
    }
  }
  useBaselineScan(false);
}

// Bytes lent in one piece, well past the reader's own block, are passed
// over where they lie.
TEST(nesting, bulkPassOverLentBytes) {
  std::string source;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) source += randomModule(seed, tangled);
  ASSERT_GT(source.size(), size_t(256) << 10);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-N", "-W"}, std::vector<std::string>{"-W"}}) {
    outcome bulk = runOnInput(source, options);
    followEveryLine(true);
    outcome single = runOnInput(source, options);
    followEveryLine(false);
    EXPECT_TRUE(bulk == single) << options.size() << "\n" << bulk.err;
  }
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
