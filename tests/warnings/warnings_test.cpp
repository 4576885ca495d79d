// The warnings of -W on shapes that must warn and on their neighbours that
// must not, literals and comments among them. Every run is made twice, with
// -W and without: the header, standard output, status and every other
// diagnostic must be the same, byte for byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "run.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"
#include "support/scratch.h"
#include "support/textLines.h"
#include "warnings/warningKinds.h"
#include "warnings/warningSink.h"

namespace {

// What one run leaves behind, in a form two runs can be compared by. The status stays -1 until the
// run has returned one.
struct outcome {
  int status = -1;
  std::string out, err, header;
};

// In a fresh directory, so that the header it writes is the only file.
outcome runOn(const std::string& srcname, const std::string& source,
              std::vector<std::string> options) {
  // Made before anything is written, since it changes the current directory: the source, the
  // header and listing() below all use relative names. It is destroyed on return, after the header
  // has been read into the outcome.
  scratchDir dir;
  bool stdinSource = srcname == "-";
  if (!stdinSource) writeFile(srcname, source);
  std::vector<std::string> argv{"hexport", srcname};
  argv.insert(argv.end(), options.begin(), options.end());
  memoryInput in(stdinSource ? source : std::string_view());
  stringOutput out, err;
  outcome o;
  o.status = runHexport(argv, {in, out, err}, environment());
  o.out = out.bytes();
  o.err = err.bytes();
  // The names come from a set and so in sorted order, which keeps the joined text the same from
  // run to run. Each file is put in as its name, a colon and its bytes, so a header under another
  // name also counts as a difference.
  for (const std::string& name : listing())
    if (name != srcname) o.header += name + ":" + readFile(name);
  return o;
}

bool isWarning(const std::string& line) { return line.find(": warning: ") != std::string::npos; }

std::string withoutWarnings(const std::string& err) {
  std::string kept;
  // Diagnostics end in CR LF, which linesOf drops and this puts back. A last diagnostic without
  // its line end would gain one here and no longer equal the output of the run without -W, so the
  // comparison also notices a lost line end.
  for (const std::string& line : linesOf(err, "\r\n"))
    if (!isWarning(line)) kept += line + "\r\n";
  return kept;
}

// The table's text of a kind; empty when the table has no such kind.
std::string_view textOf(std::string_view kind) {
  for (const warningKind& k : allWarningKinds())
    if (k.name == kind) return k.text;
  return {};
}

// "LINE:COL KIND" for each warning of the source label, in order, joined by
// ", ". Each must be a kind of the table, with its text.
std::string placedWarningsIn(const std::string& err, const std::string& label) {
  std::string found;
  for (const std::string& line : linesOf(err, "\r\n")) {
    if (!isWarning(line)) continue;
    EXPECT_EQ(line.substr(0, label.size()), label) << line;
    const std::string_view mark = ": warning: ";
    // In "m.c:1:20: warning: ... [head-brace]" with the label "m.c", the mark is at offset 8, so
    // the place is ":1:20" and the text starts behind the mark. The kind is sought from the end of
    // the line, so that a " [" inside the text is not taken for it; what follows is "head-brace]",
    // whose bracket is then dropped.
    size_t markAt = line.find(mark), textAt = markAt + mark.size(), kindAt = line.rfind(" [");
    std::string place = line.substr(label.size(), markAt - label.size());
    std::string kind = line.substr(kindAt + 2);
    kind.pop_back();
    // An unknown kind gives an empty text and fails here. EXPECT is used because ASSERT needs a
    // function that returns void.
    EXPECT_NE(textOf(kind), "") << line;
    EXPECT_EQ(line.substr(textAt, kindAt - textAt), textOf(kind)) << line;
    if (!found.empty()) found += ", ";
    // The place loses its leading colon, so ":1:20" becomes "1:20 head-brace". A warning about the
    // run as a whole has no place and is given by its kind alone.
    found += (place.empty() ? "" : place.substr(1) + " ") + kind;
  }
  return found;
}

// The same as "LINE KIND": most tests are about which kind warns where.
std::string warningsIn(const std::string& err, const std::string& label) {
  // Copies the text but drops each column: in "1:20 head-brace" the "1" is copied, the colon and
  // "20" are skipped, and copying goes on at the blank, which gives "1 head-brace". This relies on
  // kind names holding no colon.
  std::string placed = placedWarningsIn(err, label), found;
  for (size_t at = 0; at < placed.size(); ++at) {
    if (placed[at] != ':') {
      found += placed[at];
      continue;
    }
    // The digit after the colon must be 1 to 9, so a column of 0 fails as well as a missing one.
    EXPECT_TRUE(at + 1 < placed.size() && placed[at + 1] >= '1' && placed[at + 1] <= '9')
        << "no column in " << placed;
    while (at + 1 < placed.size() && placed[at + 1] != ' ') ++at;
  }
  return found;
}

// The run with -W, checked against the one without.
std::string warningsOf(const std::string& srcname, const std::string& source,
                       std::vector<std::string> options = {}) {
  // The plain run comes first, while the options are still the caller's; -W is then added to this
  // function's own copy. Both runs start in a fresh directory, so the second cannot see the header
  // of the first.
  outcome plain = runOn(srcname, source, options);
  options.push_back("-W");
  outcome warned = runOn(srcname, source, options);
  EXPECT_EQ(warned.status, plain.status);
  EXPECT_EQ(warned.out, plain.out);
  EXPECT_EQ(warned.header, plain.header);
  // Warnings are taken out of one side only. A warning printed without -W would therefore stay in
  // plain.err and fail here, as would any other diagnostic that -W adds, drops or moves.
  EXPECT_EQ(withoutWarnings(warned.err), plain.err);
  return warningsIn(warned.err, srcname == "-" ? "<stdin>" : srcname);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// One module and the warnings it must give. Line numbers count from 1, so "2 static" speaks of
// lines[1]. The source's name matters to some rules: "EXPORT const int LIMIT = 10;" gives no
// warning in m.cpp but object-defined in util.c, since a const object at namespace scope is local
// to its file in C++ and not in C.
struct shape {
  const char* name;
  std::vector<std::string> lines;
  const char* warnings;  // "LINE KIND, ...", or empty
  const char* srcname = "m.cpp";
};

// GoogleTest calls this when it describes a parameter, so that a failure shows the row's name in
// place of the struct's raw bytes.
void PrintTo(const shape& s, std::ostream* os) { *os << s.name; }

// Takes one row as its parameter. Both TEST_P bodies below run for each row of each table
// instantiated further down, so a new row is checked against standard error and through the sink
// without more code.
class shapes : public testing::TestWithParam<shape> {};

TEST_P(shapes, warnAsTheyShould) {
  const shape& s = GetParam();
  EXPECT_EQ(warningsOf(s.srcname, joined(s.lines)), s.warnings);
}

// Each record as the line hexport -W writes for it.
struct linesSink final : warningSink {
  explicit linesSink(std::string label) : label(std::move(label)) {}
  void warned(const warningRecord& w) override {
    bytes += label;
    if (w.line) bytes += ":" + std::to_string(w.line) + ":" + std::to_string(w.column);
    bytes += ": warning: " + std::string(w.kind->text) + " [" + std::string(w.kind->name) + "]\r\n";
    EXPECT_GE(w.line, w.opened);
  }
  std::string label, bytes;
};

// hexportfix's check is hexport -W's: the same records, and the same bytes
// on standard error when hexport writes them.
TEST_P(shapes, reachTheSinkAsTheyReachStandardError) {
  const shape& s = GetParam();
  std::string source = joined(s.lines);
  linesSink sink(s.srcname);
  memoryInput in(source, 7);
  stringOutput err;
  int status = checkModule(s.srcname, in, sink, err);
  outcome o = runOn(s.srcname, source, {"-W"});
  EXPECT_EQ(status, o.status);
  // The sink's lines are put before what checkModule wrote to err. The comparison thus holds only
  // for modules whose warnings come before their other diagnostics, which a new row has to
  // respect.
  EXPECT_EQ(sink.bytes + err.bytes(), o.err);
}

const shape declarations[] = {
    {"directive", {"EXPORT #define MAX 10", "EXPORT", "#define MIN 1"}, "1 directive"},
    {"staticBeforeHead",
     {"EXPORT static int count = 0;", "EXPORT unsigned static int n;"},
     "1 static, 2 static"},
    {"staticNotAWord",
     {"EXPORT int count_static = 0;", "EXPORT int f(int static_x)", "EXPORT int /* static */ n;",
      "EXPORT char *s = \"static\";", "EXPORT int x; static int y;"},
     ""},
    {"notADeclaration",
     {"EXPORT using namespace std;", "EXPORT [[nodiscard]] int f(void)",
      "EXPORT extern [[deprecated]] int g;", "EXPORT constexpr int N = 3;", "EXPORT if(x)",
      "EXPORT return 0;"},
     "1 not-a-declaration, 2 not-a-declaration, 3 not-a-declaration, 4 not-a-declaration, "
     "5 not-a-declaration, 6 not-a-declaration"},
    // "extern auto" needs a type; a function with its return type after the
    // parameters has one.
    {"autoObject",
     {"EXPORT auto twice = [](int x) { return 2 * x; };", "EXPORT auto *p = &x;",
      "EXPORT auto [a, b] = pair;", "EXPORT auto const name = R\"(f(x))\";"},
     "1 not-a-declaration, 2 not-a-declaration, 3 not-a-declaration, 4 not-a-declaration"},
    {"autoFunction",
     {"EXPORT auto f(int) -> long", "EXPORT auto h(int a) -> decltype(a)", "EXPORT autonomy_t a;",
      "EXPORT auto /* x */ k(int) -> int"},
     ""},
    {"declarationWords",
     {"EXPORT usings_t u;", "EXPORT extern int y;", "EXPORT iffy_t i;",
      "EXPORT extern const char *version(void)"},
     ""},
    {"qualifiedName",
     {"EXPORT int Shape::area() const", "EXPORT bool Foo::operator==(const Foo &o) const",
      "EXPORT Foo::~Foo()", "EXPORT int Foo::operator()(int a)"},
     "1 qualified-name, 2 qualified-name, 3 qualified-name, 4 qualified-name"},
    {"qualifiedWithBlanks", {"EXPORT int Foo :: bar(int a)"}, "1 qualified-name"},
    {"qualifiedObject",
     {"EXPORT int Options::count = 0;", "EXPORT std::string Foo::name;",
      "EXPORT int Foo::table[3];", "EXPORT const int Options::kMax = 5;"},
     "1 qualified-name, 2 qualified-name, 3 qualified-name, 4 qualified-name"},
    // The header drops the initializer and its call.
    {"qualifiedCallInInitializer",
     {"EXPORT int x = std::max(1, 2);", "EXPORT Foo f = Foo::make(1);", "EXPORT int y = ::f(1);"},
     ""},
    {"qualifiedTypeOnly",
     {"EXPORT std::string name(void)", "EXPORT int f(std::string s)",
      "EXPORT std::map<int, int> m;", "EXPORT std::string name;", "EXPORT int x = Foo::kMax;",
      "EXPORT const std::string kName = \"a::b\";",
      "EXPORT std::vector<std::string> names; // a::b"},
     ""},
    {"headBrace",
     {"EXPORT int f(void) {", "EXPORT int g(int a) { return a; }", "EXPORT int h(int a,",
      "  int b) {"},
     "1 head-brace, 2 head-brace, 4 head-brace"},
    {"braceNotInHead",
     {"EXPORT void f(std::vector<int> v = {})", "EXPORT int t[] = {1, 2};",
      "EXPORT int g(void) /* { */", "EXPORT char *s = \"{\";", "EXPORT char c = '{';"},
     ""},
    {"splitHead",
     {"EXPORT int", "main(void)", "EXPORT static int", "count;", "EXPORT unsigned long /* ; */"},
     "1 split-head, 3 static, 5 split-head"},
    {"headOnOneLine", {"EXPORT int x;", "EXPORT int y = 2;", "EXPORT int f(void)"}, ""},
    // A macro that gives the type, the name on the next line.
    {"splitHeadAfterCall",
     {"EXPORT LZO_PUBLIC(int)", "lzo1x_1_compress(const char *src)", "EXPORT API(int) /* x */",
      "f(void)"},
     "1 split-head, 3 split-head"},
    {"callWithMore",
     {"EXPORT LZO_PUBLIC(int) lzo_f(void)", "EXPORT API(int) g(void); // h(x)",
      "EXPORT API(int) const n = 1;"},
     ""},
    // A first line with "//" would go to the leading comment.
    {"commentSwallows",
     {"int a;", "EXPORT int f(void) // does x", "EXPORT int g(int a, // first",
      "  int b) // second"},
     "2 comment-swallows, 4 comment-swallows"},
    {"commentAfterSemicolon",
     {"int a;", "EXPORT int x; // count", "EXPORT int y = 0; // start", "EXPORT int g(int a,",
      "  int b); // two", "EXPORT char *url(char *u = \"http://x\")"},
     ""},
    {"initializerKept",
     {"EXPORT int cooperator = 3;", "EXPORT int (*pick)(int a,", "  int b) = 0;",
      "EXPORT int operator_n = 1;"},
     "1 initializer-kept, 3 initializer-kept, 4 initializer-kept"},
    // The call in the initializer ends in a ")", and the "=" stands before it.
    {"initializerBeforeCall",
     {"EXPORT int cooperator = f(1);", "EXPORT int cooperator(int a = f(1))",
      "EXPORT int operator_n = g(h(1), 2);"},
     "1 initializer-kept, 3 initializer-kept"},
    {"noInitializerKept",
     {"EXPORT int op_count = cooperator_base;", "EXPORT void g(int a = 0)",
      "EXPORT bool operator==(const P &a, const P &b)", "EXPORT X &operator=(const X &) = delete;",
      "EXPORT bool operator<=(const P &a, const P &b)", "EXPORT int (*handler)(int) = nothing;"},
     ""},
    {"lostDeclarators",
     {"EXPORT int a = 1, b = 2;", "EXPORT char *p = 0, *q;"},
     "1 lost-declarators, 2 lost-declarators"},
    {"allNamesKept",
     {"EXPORT int a, b;", "EXPORT int x = f(a, b);", "EXPORT int t[] = {1, 2};",
      "EXPORT char *s = \"a, b\";", "EXPORT void f(int a = 0, int b = 1)",
      "EXPORT int a; int b = 1, c;"},
     ""},
    {"declarationUnterminated", {"int a;", "EXPORT int f(int a,", "  int b"}, "2 unterminated"},
    // A raw string's quotes, "//" and commas are its own, on one line or
    // several; code after it counts again.
    {"rawStringsAreLiterals",
     {"int a;", "EXPORT char *s = R\"(say \"a, b\")\";",
      "EXPORT void g(const char *u = R\"x(a\"//)x\")", "EXPORT char *t = u8R\"(\"=)\";",
      "EXPORT void h(const char *d = R\"(", "  a\" // b", ")\")"},
     ""},
    {"codeAfterRawStrings",
     {"int a;", "EXPORT char *s = R\"(say \"a\")\", *t;",
      "EXPORT void g(const char *u = R\"x(a\")x\") // x", "EXPORT void h(const char *d = R\"(",
      "  a\"", ")\") // c"},
     "2 lost-declarators, 3 comment-swallows, 6 comment-swallows"},
    // Not raw: a name that only ends in R.
    {"notRawStrings",
     {"int a;", "EXPORT void g(const char *u = XR\"(a\"//)\")"},
     "2 comment-swallows"},
};
// The row's name ends the test's name, as in declarations/shapes.warnAsTheyShould/directive.
// GoogleTest needs these names to be unique within a suite and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(declarations, shapes, testing::ValuesIn(declarations),
                         [](const testing::TestParamInfo<shape>& i) { return i.param.name; });

const shape definitions[] = {
    {"bodyCopied",
     {"EXPORT const char *version(void)", "{", "  return \"1\";", "}",
      "EXPORT struct node *make(void) {", "  return 0;", "}",
      "EXPORT const_iterator begin() const { return b; }",
      "EXPORT struct node *next(struct node *n) noexcept", "{ return n; }"},
     "1 body-copied, 5 body-copied, 8 body-copied, 9 body-copied"},
    {"noBodyCopied",
     {"EXPORT struct point {", "  int x, y;", "};", "EXPORT inline int sq(int v)",
      "{ return v * v; }", "EXPORT class C { void f() { } };", "EXPORT const char *version(void);",
      "EXPORT struct s f(void);", "EXPORT template<class T>",
      "T maxof(T a, T b) { return a > b ? a : b; }", "EXPORT struct cb { int (*f)(void); };",
      "EXPORT typedef int (*handler)(int);"},
     ""},
    {"objectDefined",
     {"EXPORT struct point origin = {0, 0};", "EXPORT struct s { int a; } s_default;",
      "EXPORT struct node *head;", "EXPORT const char *greeting = \"hi\";",
      "EXPORT enum { RED, GREEN } colour;", "EXPORT union u {", "  int i;", "} u_zero = { 0 };",
      "EXPORT struct node *const tail;"},
     "1 object-defined, 2 object-defined, 3 object-defined, 4 object-defined, 5 object-defined, "
     "6 object-defined, 9 object-defined"},
    {"noObjectDefined",
     {"EXPORT struct node;", "EXPORT struct node *make(void);",
      "EXPORT struct s { int a; } __attribute__((packed));", "EXPORT enum class E : int;",
      "EXPORT const char *const greeting = \"hi\";", "EXPORT struct s2 { int a = 1; };",
      "EXPORT const int LIMIT = 10;", "EXPORT struct node *make2(int n = 0);",
      "EXPORT class D : public B { };"},
     ""},
    {"constObjectOfC",
     {"EXPORT const int LIMIT = 10;", "EXPORT const char *name(void);"},
     "1 object-defined",
     "util.c"},
    {"objectInParentheses",
     {"EXPORT struct node *(*alloc_hook)(size_t);", "EXPORT struct node (*handler)(int);",
      "EXPORT struct node (*table)[4];"},
     "1 object-defined, 2 object-defined, 3 object-defined"},
    {"objectInParenthesesAfterBraces",
     {"EXPORT struct hooks { int n; } (*hook)(int);", "EXPORT struct cells {", "  int n;",
      "} (*table)[4];"},
     "1 object-defined, 2 object-defined"},
    // A name after the braces that begins with two underscores is an
    // attribute macro.
    {"reservedNamesAfterBraces",
     {"EXPORT struct s { int a; } __lzo_may_alias;",
      "EXPORT struct t { int a; } __attribute__((aligned(8)));",
      "EXPORT struct u { int a; } (__cdecl *make_u)(void);",
      "EXPORT struct v { int a; } *(__x)();"},
     "3 object-defined"},
    {"noObjectInParentheses",
     {"EXPORT struct node *(*make_hook(void))(int);", "EXPORT struct [[deprecated]] S;",
      "EXPORT struct alignas(8) T;", "EXPORT const std::vector<int*> v;",
      "EXPORT const std::map<int, char*> table = {};"},
     ""},
    {"definitionUnterminated", {"int a;", "EXPORT struct open {", "int a;"}, "2 unterminated"},
};
INSTANTIATE_TEST_SUITE_P(definitions, shapes, testing::ValuesIn(definitions),
                         [](const testing::TestParamInfo<shape>& i) { return i.param.name; });

const shape markers[] = {
    {"swallowedLine",
     {"EXPORT", "int n;", "EXPORT", "EXPORT int x;", "EXPORT", "// the max", "#define MAX 1"},
     "2 swallowed-line, 4 swallowed-line, 6 swallowed-line"},
    {"nothingSwallowed",
     {"EXPORT", "", "EXPORT", "#define X 1", "EXPORT", "  #include \"x.h\"", "EXPORT"},
     ""},
    {"ignoredText",
     {"EXPORT /*x*/ int y;", "#define Y 1", "EXPORT /*x*/ int z;", "int w;"},
     "1 ignored-text, 4 swallowed-line"},
    {"nothingIgnored",
     {"EXPORT /* macros */", "#define Y 1", "EXPORT /* a */ /* b */", "#define Z 1",
      "EXPORT // int y;", "#define W 1", "EXPORT /* a", " b */", "EXPORT", "#define V 1"},
     "8 swallowed-line"},
    {"openConditional",
     {"EXPORT", "#ifdef HAVE_X", "EXPORT", "# if DEBUG", "EXPORT", "#endif", "EXPORT",
      "#ifndef EXPORT", "int a;", "#endif", "EXPORT int last;"},
     "2 open-conditional, 8 open-conditional"},
    {"closedConditional",
     {"EXPORT", "#if defined(X)", "EXPORT", "#else", "EXPORT", "#endif", "EXPORT", "#endif"},
     ""},
    {"conditionalOfWarnedPiece", {"EXPORT /*x*/ y", "#ifdef Y"}, "1 ignored-text"},
};
INSTANTIATE_TEST_SUITE_P(markers, shapes, testing::ValuesIn(markers),
                         [](const testing::TestParamInfo<shape>& i) { return i.param.name; });

const shape blocks[] = {
    {"blockObject",
     {"#ifndef EXPORT", "EXPORT int x;", "EXPORT int y = 1; // one", "EXPORT\tint trace;",
      "#endif"},
     "2 block-object, 3 block-object, 4 block-object"},
    {"noBlockObject",
     {"#ifndef EXPORT", "EXPORT extern int x;", "EXPORT int f(void);", "EXPORT typedef int T;",
      "EXPORT int z", "int plain;", "/*", "EXPORT int in_comment;", "*/", "EXPORT", "#endif"},
     ""},
    {"blockUnterminated",
     {"int a;", "#ifndef EXPORT", "EXPORT int x;", "int y;"},
     "3 block-object, 2 unterminated"},
};
INSTANTIATE_TEST_SUITE_P(blocks, shapes, testing::ValuesIn(blocks),
                         [](const testing::TestParamInfo<shape>& i) { return i.param.name; });

const shape comments[] = {
    {"commentCopied",
     {"// util.c", "int debug = 0; // off", "EXPORT int count; // n", "struct p { int x; }; // p"},
     "2 comment-copied, 3 comment-copied, 4 comment-copied"},
    {"nothingCopied",
     {"// util.c", "#include <stdio.h> // printf", "void helper(void); // proto",
      "#define INIT { 0 } // zero", "void f(int a = 0); // default",
      "bool eq(int a, int b); // a == b", "/* x = { */ int y; // y", ""},
     ""},
    {"codeAfterBlockComment", {"/* a */ /* b", "// c */ int x = 1;", ""}, "2 comment-copied"},
    {"codeAfterOneLineBlockComment", {"/* util.c */ int x = 0; // c", ""}, "1 comment-copied"},
    {"noCodeAfterBlockComment",
     {"/* util.c */ /* more */", "int y = 0;", "/* a */ int z; // z"},
     ""},
    {"leadingCommentUnterminated", {"/* open.c", " * more"}, "1 unterminated"},
};
INSTANTIATE_TEST_SUITE_P(comments, shapes, testing::ValuesIn(comments),
                         [](const testing::TestParamInfo<shape>& i) { return i.param.name; });

// Bytes that the handlers count, every one of them, and a compiler reads as
// code or not; a second mark; a type's closing line.
const shape hiddenAndMarks[] = {
    {"hiddenBracketCutsTheLine",
     {"EXPORT int f(int a /* ; */)", "EXPORT int n /* = 1 */;"},
     "1 hidden-bracket, 2 hidden-bracket"},
    {"hiddenBracketEndsTooLate",
     {"int a;", "EXPORT int f(void) // (see below", "int x;", "int g(void)"},
     "2 hidden-bracket"},
    {"hiddenBracketEndsTooEarly",
     {"int a;", "EXPORT int f(int a, /* ) */", "  int b);", "EXPORT inline int g(void) // x;",
      "{ return 1; }"},
     "2 hidden-bracket, 4 hidden-bracket"},
    {"hiddenBracketInLiterals",
     {"EXPORT char c = '(';", "EXPORT enum e { A, /* } */ B };", "EXPORT int g(void);"},
     "1 hidden-bracket"},
    {"hiddenBraceInDefinition",
     {"EXPORT struct s { /* { */", "int a;", "};", "};", "EXPORT const char *const close = \"}\";",
      "int x;"},
     "1 hidden-bracket, 5 hidden-bracket"},
    {"hiddenBracketInRawString", {"EXPORT char *p = R\"x( ) )x\";", "int z;"}, "1 hidden-bracket"},
    // Balanced, after the cut, or only a ";" more in the header.
    {"noHiddenBracket",
     {"int a;", "EXPORT int n; // f(a = b)", "EXPORT int m; /* f(a = b) */",
      "EXPORT int f(void); /* ; */", "EXPORT int g(int a) /* ( ) */", "EXPORT struct s { /* { } */",
      "int a;", "};", "EXPORT struct t { const char *s = \"{}\"; };",
      "EXPORT char *q = R\"x(())x\";", "EXPORT void h(const char *s = \"a;b\")",
      "EXPORT char *e = \"=\";"},
     ""},
    {"secondMark",
     {"EXPORT int f(void); EXPORT int g(void);", "EXPORT struct a { int x; }; EXPORT int y;",
      "EXPORT int h(int a,", "EXPORT int b);"},
     "1 second-mark, 2 second-mark, 4 second-mark"},
    {"noSecondMark",
     {"int a;", "EXPORT int f(void); // EXPORT int g(void);", "EXPORT char *s = \"EXPORT\";",
      "EXPORT int EXPORTED_count;", "EXPORT inline int f(void) {", "#ifdef EXPORT", "return 1;",
      "#endif", "}", "EXPORT char *t = R\"(EXPORT)\";", "EXPORT int k; /* EXPORT int j; */"},
     ""},
    {"unclosedDefinition",
     {"EXPORT typedef struct {", "  int n;", "} COUNT", ";", "EXPORT struct s { int a; }",
      "EXPORT enum e { A, B } /* ; */", ";"},
     "3 unclosed-definition, 5 unclosed-definition, 6 unclosed-definition"},
    {"closedDefinitions",
     {"EXPORT struct s { int a; };", "EXPORT typedef struct u { int a; } u_t; // u",
      "EXPORT class C {", "};", "EXPORT inline int f(void) { return 1; }", "EXPORT typedef int T;",
      "EXPORT union v { int a; } v_zero, /* } */ v_one;"},
     "7 object-defined"},
    // The lines after a names-only head decide, up to its "{".
    {"oldStyleDefinition",
     {"EXPORT int f(a, b)", "int a;", "char *b;", "{", "}", "EXPORT long g(n, v, w)",
      "  /* the count { */", "  register n; double *v[], /* ( */ w;", "", "{ return n; }",
      "EXPORT char *h(s)", "const char *s; {", "}", "EXPORT int k(a,", "  b)", "int a, b;", "{",
      "}"},
     "1 old-style-definition, 6 old-style-definition, 11 old-style-definition, "
     "14 old-style-definition",
     "m.c"},
    // A prototype, a macro call, a body with no declarations or with code
    // first, a directive, declarations in a comment or a literal, a piece
    // that another mark ends, a typed list, input's end.
    {"noOldStyleDefinition",
     {"EXPORT int f(a, b);",
      "int a;",
      "{",
      "EXPORT DECLARE(a, b)",
      "int a;",
      "{",
      "EXPORT int g(a, b)",
      "{",
      "}",
      "EXPORT int h(a)",
      "int x;",
      "{",
      "EXPORT int k(a)",
      "int a = 1;",
      "{",
      "EXPORT int m(a)",
      "f(a);",
      "{",
      "EXPORT int p(a)",
      "#if X",
      "int a;",
      "#endif",
      "{",
      "EXPORT int q(a) /* a, b */",
      "  /* int a; */",
      "{",
      "EXPORT int r(a)",
      "char *s = \"int a; {\";",
      "{",
      "EXPORT int s(a)",
      "int a;",
      "EXPORT int t(void);",
      "EXPORT int u(int a)",
      "int a;",
      "{",
      "EXPORT int v(a)",
      "int a;"},
     "4 split-head",
     "m.c"},
};
// A table is run only through a statement like this one; rows in a table without it would compile
// and be checked by no test.
INSTANTIATE_TEST_SUITE_P(hiddenAndMarks, shapes, testing::ValuesIn(hiddenAndMarks),
                         [](const testing::TestParamInfo<shape>& i) { return i.param.name; });

// Modules of random lines built from the pieces that the rules look for,
// the same for every run.
std::string randomModule(unsigned seed) {
  static const char* const words[] = {"int",
                                      "char",
                                      "*",
                                      "x",
                                      "y",
                                      "Foo::bar",
                                      "::",
                                      "(",
                                      ")",
                                      "{",
                                      "}",
                                      "[",
                                      "]",
                                      ";",
                                      "=",
                                      "==",
                                      ",",
                                      "/*",
                                      "*/",
                                      "//",
                                      "\"a{b\"",
                                      "'{'",
                                      "\"//\"",
                                      "static",
                                      "extern",
                                      "const",
                                      "struct",
                                      "enum",
                                      "union",
                                      "class",
                                      "typedef",
                                      "inline",
                                      "template<class T>",
                                      "operator",
                                      "operator=",
                                      "= delete",
                                      "using",
                                      "return",
                                      "if",
                                      "[[nodiscard]]",
                                      "#define",
                                      "#include \"a.h\"",
                                      "#if X",
                                      "#endif",
                                      "#else",
                                      "noexcept",
                                      "__attribute__((packed))",
                                      "a, b",
                                      "= 0",
                                      "std::vector<int*>",
                                      "EXPORT",
                                      "main(void)",
                                      "f(int a,",
                                      "int b)",
                                      "node",
                                      "head",
                                      "(*hook)(int)",
                                      "/* ( */",
                                      "/* ; */",
                                      "'}'",
                                      "\"=\"",
                                      "R\"x()x\"",
                                      "R\"(",
                                      ")\"",
                                      "auto",
                                      "LZO(int)",
                                      "Options::kMax",
                                      "cooperator",
                                      "__x",
                                      "// ;"};
  const size_t count = sizeof words / sizeof words[0];
  // An xorshift generator that holds 0 gives 0 for ever; the added 1 makes the state 1 for seed 0.
  // The arithmetic is unsigned 64-bit, so it wraps in the same way everywhere.
  std::uint64_t state = seed * 0x9e3779b97f4a7c15ULL + 1;
  // One xorshift step, reduced to 0 up to below - 1: next(5) is a valid index into five entries.
  // The argument must not be 0, which would divide by zero.
  auto next = [&state](std::uint64_t below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state % below;
  };
  // The first line settles whether a module has a leading comment, so it is drawn apart: a line
  // comment, a block comment left open or closed, nothing, or code.
  const char* const firsts[] = {"// m.c", "/* m.c", "/* m.c */", "", "int x;"};
  std::string text = firsts[next(5)];
  text += "\n";
  for (std::uint64_t lines = 1 + next(40); lines > 0; --lines) {
    std::uint64_t k = next(100);
    // Of 100 values, 0 to 44 give a marked line, 45 to 49 a mark alone, 50 to 54 and 55 to 59 the
    // two ends of a block, and 60 to 99 a line without a mark. The ends of a block are drawn
    // independently, so blocks may stay open or be closed twice.
    std::string line = k < 45   ? "EXPORT "
                       : k < 50 ? "EXPORT"
                       : k < 55 ? "#ifndef EXPORT"
                       : k < 60 ? "#endif"
                                : "";
    // Zero to seven pieces follow, so a marked line can still hold nothing but its mark and a
    // blank, and an unmarked one can be empty.
    if (k < 45 || k >= 60)
      for (std::uint64_t n = next(8); n > 0; --n) line += std::string(words[next(count)]) + " ";
    text += line + "\n";
  }
  return text;
}

// The sketch of a piece only spares rules that cannot apply: with every rule
// asked, the warnings are the same.
TEST(warnings, sketchesLoseNoWarning) {
  size_t warned = 0;
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    std::string source = randomModule(seed);
    outcome sketched = runOn("m.cpp", source, {"-W", "-L"});
    // The switch holds for the whole process, not for one run. It is turned off again before the
    // ASSERT, because a failing ASSERT leaves the test at once and the tests after it would
    // otherwise run with it on.
    askEveryKind(true);
    outcome asked = runOn("m.cpp", source, {"-W", "-L"});
    askEveryKind(false);
    ASSERT_EQ(sketched.err, asked.err) << source;
    warned += linesOf(sketched.err, "\r\n").size();
  }
  // Two empty outputs are equal too, so the comparison proves little unless the modules warn. The
  // count takes each line of standard error, other diagnostics included, and must come to more
  // than one per module on average.
  EXPECT_GT(warned, 1500u);
}

// Comments take no room from the code the rules read, however many lines
// they fill.
TEST(warnings, seeCodePastLongComments) {
  std::vector<std::string> lines{"EXPORT const char *version(void)"};
  for (int i = 0; i < 3000; ++i) lines.push_back(" /* line " + std::to_string(i) + " */");
  lines.insert(lines.end(), {"{", " return 0;", "}"});
  EXPECT_EQ(warningsOf("m.cpp", joined(lines)), "1 body-copied");
}

TEST(warnings, nameStandardInputAndComeInTheOrderFound) {
  EXPECT_EQ(warningsOf("-", joined({"EXPORT", "#ifdef X", "EXPORT #if Y", "EXPORT int f(void) {"})),
            "3 directive, 4 head-brace, 2 open-conditional");
}

TEST(warnings, lineMarkerNameOnceBeforeAll) {
  // Two pieces, each with a warning of its own, show that the one about the name is not repeated
  // for each piece: three lines are expected, the name's first.
  std::string source = joined({"EXPORT int f(void) {", "EXPORT int g(void) {"});
  outcome o = runOn("src\\io.c", source, {"-L", "-W"});
  std::vector<std::string> lines = linesOf(o.err, "\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "src\\io.c: warning: compilers read a backslash or a double quote in a #line name as "
            "an escape; "
            "name the source with \"/\" and without quotes [line-marker-name]");
  EXPECT_EQ(warningsOf("src\\io.c", source, {"-L"}),
            "line-marker-name, 1 head-brace, 2 head-brace");
  // The name alone is enough, even for an empty source. The run after this one has no -L, so no
  // #line is asked for and a backslash in the name does not matter.
  EXPECT_EQ(warningsOf("say\"hi\".c", "", {"-L"}), "line-marker-name");
  EXPECT_EQ(warningsOf("src\\io.c", "", {}), "");
  EXPECT_EQ(warningsOf("src/io.c", "", {"-L"}), "");
}

// The one place that spells out a whole line, from the label to the CR LF; the shape tests compare
// the text with the table instead and would not notice a change in the table's wording. A warning
// leaves the status at 0.
TEST(warnings, lineFormAndLineEnd) {
  outcome o = runOn("m.c", "EXPORT int f(void) {\n", {"-W"});
  EXPECT_EQ(o.err,
            "m.c:1:20: warning: the header gets the body's \"{\" before the added \";\"; put the "
            "\"{\" on a "
            "line of its own [head-brace]\r\n");
  EXPECT_EQ(o.status, 0);
}

// The column is found in the line as read: tabs and runs of blanks count
// byte for byte, and a comment or a literal never holds the offending byte.
TEST(warnings, columnWhereTheProblemShows) {
  // Columns count from 1 and a tab is one byte: in "EXPORT\t#define X 1" the mark fills 1 to 6 and
  // the tab is 7, so "#" is at 8. What the column points to depends on the kind: the brace for
  // head-brace, the word itself for static, the mark for body-copied and object-defined. For
  // lost-declarators it is the comma at 23, past the one inside f(1, 2).
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"EXPORT\t#define X 1"}, "1:8 directive"},
      {{"  EXPORT unsigned static int n;"}, "1:19 static"},
      {{"EXPORT   using namespace std;"}, "1:10 not-a-declaration"},
      {{"EXPORT int Foo :: bar(int a)"}, "1:12 qualified-name"},
      {{"EXPORT int  f(void)\t{ return 1; }"}, "1:21 head-brace"},
      {{"EXPORT int g(int a,", "   int b) {"}, "2:11 head-brace"},
      {{"\tEXPORT int", "main(void)"}, "1:2 split-head"},
      {{"int a;", "EXPORT int g(void) /* // */ // does x"}, "2:29 comment-swallows"},
      {{"EXPORT int cooperator\t= 3;"}, "1:23 initializer-kept"},
      {{"EXPORT int cooperator = f(1);"}, "1:23 initializer-kept"},
      {{"EXPORT const int Options::kMax = 5;"}, "1:18 qualified-name"},
      {{"EXPORT  auto x = 1;"}, "1:9 not-a-declaration"},
      {{"/* u.c */  int x = 0;"}, "1:12 comment-copied"},
      {{"EXPORT int f(int a /* ; */)"}, "1:23 hidden-bracket"},
      {{"int a;", "EXPORT int f(void) // (see below", "int x;"}, "2:23 hidden-bracket"},
      {{"int a;", "EXPORT int f(int a, /* ) */", "  int b);"}, "2:24 hidden-bracket"},
      {{"EXPORT int n /* = 1 */;"}, "1:17 hidden-bracket"},
      {{"EXPORT enum e { A, /* } */ B };"}, "1:23 hidden-bracket"},
      {{"EXPORT struct s { /* { */", "int a;", "};", "};"}, "1:22 hidden-bracket"},
      {{"int a;", "EXPORT inline int f(void) // returns x;", "{ return 1; }"},
       "2:39 hidden-bracket"},
      {{"EXPORT char *p = R\"x( ) )x\";"}, "1:25 hidden-bracket"},
      {{"int a;", "\tEXPORT int f(a)", "int a;", "{"}, "2:2 old-style-definition"},
      {{"EXPORT int f(void);  EXPORT int g(void);"}, "1:22 second-mark"},
      {{"EXPORT int h(int a,", "  EXPORT int b);"}, "2:3 second-mark"},
      {{"EXPORT\tstruct s { int a; }"}, "1:26 unclosed-definition"},
      {{"EXPORT typedef struct {", "  int n;", "  } COUNT", ";"}, "3:3 unclosed-definition"},
      {{"EXPORT int a = f(1, 2), b = 2;"}, "1:23 lost-declarators"},
      {{"  EXPORT const char *v(void)", "{ return 0; }"}, "1:3 body-copied"},
      {{"EXPORT struct s { int a; } s_default;"}, "1:1 object-defined"},
      {{"EXPORT", "\tint n;"}, "2:2 swallowed-line"},
      {{"EXPORT /* a */ int y;"}, "1:16 ignored-text"},
      {{"EXPORT", "  #if DEBUG"}, "2:3 open-conditional"},
      {{"#ifndef EXPORT", "   EXPORT int x;", "#endif"}, "2:4 block-object"},
      {{"int a;", " #ifndef EXPORT"}, "2:2 unterminated"},
      {{"// lead", "  int debug = 0; // off", "/* x */ int d = 0; // y"},
       "2:3 comment-copied, 3:9 comment-copied"},
      {{"/* open"}, "1:1 unterminated"},
      {{"int a;", "  EXPORT int f(int a,"}, "2:3 unterminated"},
  };
  for (const auto& [lines, expected] : cases) {
    EXPECT_EQ(placedWarningsIn(runOn("m.cpp", joined(lines), {"-W"}).err, "m.cpp"), expected)
        << lines[0];
    std::string crlf;
    // The same lines with CR LF must give the same places, so the CR may neither shift a column
    // nor be taken for text of the piece.
    for (const std::string& l : lines) crlf += l + "\r\n";
    EXPECT_EQ(placedWarningsIn(runOn("m.cpp", crlf, {"-W"}).err, "m.cpp"), expected) << lines[0];
  }
}

// The letter counts in either case and what follows it is ignored, so "-Wall" is the same as "-W".
TEST(warnings, optionByItsFirstTwoCharacters) {
  for (const char* option : {"-w", "-Wall", "-W"}) {
    outcome o = runOn("m.c", "EXPORT #define X 1\n", {option});
    EXPECT_NE(o.err.find("[directive]"), std::string::npos) << option;
  }
  // A "W" that is an argument of its own does not turn the warnings on, and neither it nor the
  // unknown "-x" is complained about.
  EXPECT_EQ(runOn("m.c", "EXPORT #define X 1\n", {"-x", "W"}).err, "");
}

// A fatal diagnostic ends the run: the warnings found before it stay, the
// piece it cuts short gets none.
TEST(warnings, beforeAFatalDiagnostic) {
  std::string source =
      joined({"EXPORT int f(void) {", "EXPORT #define X(a,", std::string(3000, 'y')});
  EXPECT_EQ(warningsOf("m.c", source), "1 head-brace");
  outcome o = runOn("m.c", source, {"-W"});
  EXPECT_EQ(o.status, 1);
  // The fatal diagnostic must be the last line, after the warning already written. It shows NR=2
  // although the long line is the third.
  EXPECT_EQ(linesOf(o.err, "\r\n").back(), "hexport: line 0 (NR=2): line too long: limit 2048");
}

TEST(warnings, leaveTheStatusOfAMissingSource) {
  EXPECT_EQ(warningsOf("m.c", ""), "");
  // runOn would create the source it is given, so the missing one is run by hand. The fresh
  // directory makes sure that no nosuch.c is there, and the status must be 1 with -W given.
  scratchDir dir;
  memoryInput in("");
  stringOutput out, err;
  EXPECT_EQ(runHexport({"hexport", "nosuch.c", "-W"}, {in, out, err}, environment()), 1);
  EXPECT_EQ(err.bytes().find("warning: "), std::string::npos);
}

}  // namespace
