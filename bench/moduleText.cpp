/*
 * Makes up C and C++ source text piece by piece, with the choices drawn from one generator, so the
 * text follows from the seed, the style and the order of the calls. A module starts with
 * leadingComment, which also settles how it is indented, goes on with as many calls of unit as its
 * size needs, and ends with closeNesting, since unit may leave namespaces open. module keeps this
 * order itself; a caller that writes out in portions must keep it too. The pieces append to the
 * caller's string, nearly all through line, which adds the line ending of the style.
 */
#include "moduleText.h"
#include <iterator>

namespace {

// Adding, removing or moving a word in these lists changes the text that a given seed produces,
// and with it the figures measured on that text.
constexpr std::string_view nouns[] = {"buffer", "table",  "entry", "node",   "list",  "pool",
                                      "queue",  "stream", "token", "symbol", "block", "index",
                                      "cache",  "string", "map",   "record", "page",  "frame",
                                      "slot",   "item",   "arena", "vector", "heap",  "chunk"};
constexpr std::string_view verbs[] = {"init",  "free",  "find",  "insert", "remove", "read",
                                      "write", "flush", "reset", "count",  "copy",   "merge",
                                      "split", "scan",  "parse", "hash",   "grow",   "sort",
                                      "next",  "open",  "close", "check",  "dump",   "clear"};
constexpr std::string_view types[] = {"int",           "long",         "unsigned",      "size_t",
                                      "char *",        "const char *", "void *",        "double",
                                      "struct node *", "BUF *",        "unsigned char", "short"};
// Return types that are no keyword, so an exported head is a declaration.
constexpr std::string_view plainTypes[] = {"int",    "long",   "unsigned", "size_t", "char *",
                                           "void *", "double", "BUF *",    "short",  "void"};
// The words start with a small letter, which sentence relies on when it capitalises the first one.
constexpr std::string_view prose[] = {
    "the",   "a",       "of",      "to",    "is",     "and",    "when", "each",
    "every", "returns", "entry",   "count", "caller", "buffer", "must", "not",
    "be",    "freed",   "it",      "table", "grows",  "by",     "half", "zero",
    "on",    "failure", "success", "line",  "keeps",  "order",  "in",   "which",
    "items", "were",    "added",   "first", "last"};

// n comes from the array's own type, so the index stays within the list when words are added.
template <size_t n>
std::string_view pick(moduleText& r, const std::string_view (&list)[n]) {
  return list[r.below(n)];
}

}  // namespace

moduleText::moduleText(std::uint64_t seed, textStyle style) : state_(seed), style_(style) {}

// splitmix64: the same seed gives the same text on every machine.
std::uint64_t moduleText::next() {
  // The state only steps by a constant and wraps at 64 bits; the mixing works on a copy. Seeds
  // that differ by 1, as benchgen gives to small modules, therefore still lead to unlike texts.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// A line feed inside text would go out as it is, even with crlf, so callers pass one line at a
// time.
void moduleText::line(std::string& out, std::string_view text) {
  out += text;
  out += style_.crlf ? "\r\n" : "\n";
}

void moduleText::blank(std::string& out) { line(out, ""); }

std::string moduleText::sentence(size_t words) {
  std::string s;
  for (size_t i = 0; i < words; ++i) {
    if (i) s += ' ';
    s += pick(*this, prose);
  }
  // For "the" this is 't' - 'a' + 'A', which is 'T'.
  if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s + ".";
}

// Gives buffer_init, and one time in four a number after it, as in buffer_init42. Names are not
// kept unique within a module.
std::string moduleText::name() {
  std::string n(pick(*this, nouns));
  n += '_';
  n += pick(*this, verbs);
  if (below(4) == 0) n += std::to_string(below(100));
  return n;
}

std::string moduleText::type() { return std::string(pick(*this, types)); }

std::string moduleText::params() {
  size_t n = below(4);
  if (n == 0) return "void";
  std::string p;
  for (size_t i = 0; i < n; ++i) {
    if (i) p += ", ";
    // The position at the end keeps the names in one list apart even if the same noun is drawn
    // twice: int node0, long node1.
    p += type() + " " + std::string(pick(*this, nouns)) + std::to_string(i);
  }
  return p;
}

// Depth 2 is two tabs or eight blanks, whichever leadingComment chose for the module.
std::string moduleText::indent(int depth) const {
  return tabs_ ? std::string(static_cast<size_t>(depth), '\t')
               : std::string(static_cast<size_t>(depth) * 4, ' ');
}

void moduleText::leadingComment(std::string& out, std::string_view name) {
  // One choice for the whole module, made before anything is indented.
  tabs_ = below(2) == 0;
  line(out, "/* " + std::string(name) + ": " + sentence(6));
  // The number of lines is drawn once, at the start of the loop, and the length of each sentence
  // anew.
  for (size_t i = below(4); i > 0; --i) line(out, " * " + sentence(5 + below(8)));
  line(out, " */");
  blank(out);
  line(out, "#include <stdio.h>");
  line(out, "#include <stdlib.h>");
  line(out, "#include \"" + std::string(pick(*this, nouns)) + ".h\"");
  blank(out);
}

void moduleText::module(std::string& out, std::string_view name, size_t bytes) {
  // out may already hold text; bytes counts only what this call adds. The last piece is finished,
  // so the module usually comes out somewhat longer.
  size_t start = out.size();
  leadingComment(out, name);
  while (out.size() - start < bytes) unit(out);
  closeNesting(out);
  if (style_.odd && below(2) == 0) out += '\x1a';
}

void moduleText::openNesting(std::string& out) {
  static constexpr std::string_view heads[] = {
      "namespace lib {",     "namespace lib {\nnamespace detail {",
      "namespace lib::io {", "namespace lib {\ninline namespace v2 {",
      "extern \"C\" {",      "namespace [[nodiscard]] app\n{"};
  std::string_view head = heads[below(std::size(heads))];
  // Counts the braces the heading opens, so that closeNesting writes just as many: "namespace lib
  // {" with "namespace detail {" on a second line gives 2.
  for (char c : head) levels_ += c == '{';
  // Splits the heading so that each of its lines gets the style's ending. After the last one from
  // is head.size() + 1, which ends the loop.
  for (size_t from = 0; from <= head.size();) {
    size_t lf = head.find('\n', from);
    if (lf == std::string_view::npos) lf = head.size();
    line(out, head.substr(from, lf - from));
    from = lf + 1;
  }
  // The heading holds for the next 5 to 44 pieces.
  unitsLeft_ = 5 + below(40);
}

// Does nothing when no level is open, so it can be called whatever the style. An extern "C" block
// gets the same closing line.
void moduleText::closeNesting(std::string& out) {
  for (; levels_ > 0; --levels_) line(out, "}  // namespace");
}

void moduleText::unit(std::string& out) {
  if (style_.namespaces) {
    // Once the count is used up, the old levels are closed before new ones open, so headings do
    // not pile up. The piece that follows is already the first of the new count.
    if (unitsLeft_ == 0) {
      closeNesting(out);
      openNesting(out);
    }
    --unitsLeft_;
  }
  // The limits add up, so each share is the distance to the one before: 24 in 100 are comments, 34
  // static functions, 16 exported functions, and the last 6 plain directives.
  size_t roll = below(100);
  if (roll < 24) comment(out);
  else if (roll < 58) staticFunction(out);
  else if (roll < 74) exportedFunction(out);
  else if (roll < 80) exportedVariable(out);
  else if (roll < 87) exportedDefinition(out);
  else if (roll < 91) markerOnly(out);
  else if (roll < 94) exportBlock(out);
  else directives(out);
  // Without odd nothing is drawn here, so setting it also changes the ordinary text that follows.
  if (style_.odd && below(40) == 0) oddity(out);
  if (below(3)) blank(out);
}

void moduleText::comment(std::string& out) {
  switch (below(3)) {
    case 0:
      line(out, "/*");
      for (size_t i = 1 + below(6); i > 0; --i) line(out, " * " + sentence(4 + below(10)));
      line(out, " */");
      break;
    case 1:
      for (size_t i = 1 + below(3); i > 0; --i) line(out, "// " + sentence(3 + below(9)));
      break;
    default: line(out, "/* " + sentence(3 + below(6)) + " */");
  }
}

void moduleText::staticFunction(std::string& out) {
  std::string head = "static " + type() + " " + name() + "(";
  if (below(4) == 0) {
    line(out, head + type() + " first,");
    // As many blanks as head has characters, which puts the second line right behind the opening
    // bracket.
    line(out, std::string(head.size(), ' ') + params() + ")");
  } else {
    line(out, head + params() + ")");
  }
  line(out, "{");
  // From 3 to 16 statements at the first level; nested ones come on top of these.
  body(out, 1, 3 + static_cast<int>(below(14)));
  line(out, "}");
}

void moduleText::exportedFunction(std::string& out) {
  std::string head = "EXPORT " + std::string(pick(*this, plainTypes)) + " " + name() + "(";
  // The head of a function in three layouts: broken after the first parameter, on one line, or
  // broken right after the bracket, so that an exported declaration may run over several lines.
  switch (below(3)) {
    case 0:
      line(out, head + type() + " a,");
      line(out, indent(2) + params() + ")");
      break;
    case 1: line(out, head + params() + ")"); break;
    default:
      line(out, head);
      line(out, indent(1) + type() + " a,");
      line(out, indent(1) + type() + " b)");
  }
  line(out, "{");
  body(out, 1, 3 + static_cast<int>(below(14)));
  line(out, "}");
}

void moduleText::exportedVariable(std::string& out) {
  std::string n = name();
  switch (below(4)) {
    case 0: line(out, "EXPORT int " + n + " = " + std::to_string(below(1000)) + ";"); break;
    // A power of two from 8 to 128: a draw of 3 gives 8 << 3 = 64.
    case 1: line(out, "EXPORT char " + n + "[" + std::to_string(8 << below(5)) + "];"); break;
    case 2: line(out, "EXPORT extern long " + n + ";"); break;
    default:
      // Tabs in place of blanks, so the marker is not always followed by a blank.
      line(out, "EXPORT\t" + std::string(pick(*this, plainTypes)) + "\t" + n + ";\t/* " +
                    sentence(3) + " */");
  }
}

void moduleText::exportedDefinition(std::string& out) {
  std::string n(pick(*this, nouns));
  switch (below(5)) {
    case 0:
      line(out, "EXPORT struct " + n + " {");
      for (size_t i = 2 + below(6); i > 0; --i) line(out, indent(1) + type() + " " + name() + ";");
      line(out, "};");
      break;
    case 1:
      line(out, "EXPORT typedef struct " + n + "_s {");
      for (size_t i = 2 + below(6); i > 0; --i)
        line(out, indent(1) + type() + " " + name() + ";  /* " + sentence(3) + " */");
      line(out, "} " + n + "_t;");
      break;
    case 2:
      line(out, "EXPORT enum " + n + "_kind {");
      for (size_t i = 2 + below(5); i > 0; --i)
        line(out, indent(1) + n + "_" + std::string(pick(*this, verbs)) + ",");
      line(out, "};");
      break;
    case 3: line(out, "EXPORT typedef int (*" + n + "_fn)(" + params() + ");"); break;
    default:
      // The body stands on the same line as the head, unlike in exportedFunction.
      line(out, "EXPORT inline int " + name() + "(int x) { return x + " + std::to_string(below(9)) +
                    "; }");
  }
}

// The marker has no declaration on its own line; what it goes with is the directive on the next
// one. In the last shape that directive itself runs on over a backslash.
void moduleText::markerOnly(std::string& out) {
  switch (below(4)) {
    case 0:
      line(out, "EXPORT");
      line(out, "#include \"" + std::string(pick(*this, nouns)) + ".h\"");
      break;
    case 1:
      line(out, "EXPORT /* " + sentence(2) + " */");
      line(out,
           "#define " + std::string(pick(*this, nouns)) + "_MAX " + std::to_string(below(4096)));
      break;
    case 2:
      line(out, "EXPORT");
      line(out, "#include <" + std::string(pick(*this, nouns)) + ".h>");
      break;
    default:
      line(out, "EXPORT");
      line(out, "#define " + name() + "(p) \\");
      line(out, indent(1) + "((p)->" + std::string(pick(*this, nouns)) + ")");
  }
}

void moduleText::exportBlock(std::string& out) {
  std::string n(pick(*this, nouns));
  // The second form has two blanks and a comment after the name, so the opening line cannot be
  // told by comparing it whole.
  line(out, below(2) ? "#ifndef EXPORT" : "#ifndef  EXPORT  /* public */");
  line(out, "#define " + n + "_SIZE " + std::to_string(64 << below(6)));
  line(out, "typedef struct " + n + " " + n + "_t;");
  // A conditional inside the block: its #endif comes first and must not be taken for the end of
  // the block. An EXPORT line also stands within it.
  if (below(2)) {
    line(out, "#ifdef DEBUG");
    line(out, "EXPORT\tint " + n + "_trace;");
    line(out, "#else");
    line(out, indent(1) + "#define " + n + "_trace 0");
    line(out, "#endif");
  }
  line(out, "#endif /* EXPORT */");
}

void moduleText::directives(std::string& out) {
  switch (below(3)) {
    case 0: line(out, "#define " + name() + "_LIMIT " + std::to_string(below(512))); break;
    case 1:
      line(out, "#if defined(" + std::string(pick(*this, nouns)) + "_DEBUG)");
      // Puts a whole function, braces included, between the two directives.
      staticFunction(out);
      line(out, "#endif");
      break;
    default: line(out, "#include <" + std::string(pick(*this, nouns)) + "/" + name() + ".h>");
  }
}

void moduleText::body(std::string& out, int depth, int statements) {
  // Passes on how many statements are left, this one included, which statement uses to decide
  // whether it may nest.
  for (int i = 0; i < statements; ++i) statement(out, depth, statements - i);
}

void moduleText::statement(std::string& out, int depth, int budget) {
  std::string in = indent(depth);
  std::string n = name();
  // Rolls 0 to 3 open a block and 4 to 11 are single lines. Blocks need a depth below 3 and more
  // than two statements left, so the recursion ends: a for loop at depth 1 may hold another block
  // at depth 2, but depth 3 has single lines only.
  size_t roll = depth < 3 && budget > 2 ? below(12) : 4 + below(8);
  switch (roll) {
    case 0:
      line(out, in + "for (i = 0; i < n; i++) {");
      body(out, depth + 1, 1 + static_cast<int>(below(3)));
      line(out, in + "}");
      break;
    case 1:
      line(out, in + "if (" + n + " == NULL) {");
      body(out, depth + 1, 1 + static_cast<int>(below(2)));
      line(out, in + "} else {");
      body(out, depth + 1, 1);
      line(out, in + "}");
      break;
    case 2:
      line(out, in + "while (*s != '\\0') {");
      line(out, in + indent(1) + "s++;");
      line(out, in + "}");
      break;
    case 3:
      line(out, in + "switch (c) {");
      line(out, in + "case 'a':");
      line(out, in + indent(1) + "n++;");
      line(out, in + indent(1) + "break;");
      line(out, in + "default:");
      line(out, in + indent(1) + "break;");
      line(out, in + "}");
      break;
    case 4: line(out, in + type() + " " + n + " = 0;"); break;
    case 5: line(out, in + "if (p == NULL) return -1;"); break;
    case 6: line(out, in + "n = " + n + "(p, n);  /* " + sentence(2 + below(4)) + " */"); break;
    case 7: line(out, in + "// " + sentence(3 + below(8))); break;
    case 8: line(out, in + "memcpy(dst, src, len * sizeof *dst);"); break;
    case 9: blank(out); break;
    case 10: line(out, in + "return " + n + "(p->next, len - 1);"); break;
    default: line(out, in + "p->" + std::string(pick(*this, nouns)) + " += len;");
  }
}

// Bytes the line source converts or limits; each one is rare.
void moduleText::oddity(std::string& out) {
  switch (below(7)) {
    case 0: line(out, "/* a stray\rcarriage return */"); break;
    case 1: line(out, "EXP\x1aORT int " + name() + ";\x1a"); break;
    // Appended directly, because line would put the style's own ending here in place of two
    // carriage returns and a line feed.
    case 2: out += "EXPORT long " + name() + ";\r\r\n"; break;
    // With the comment signs this is 2 + 2042 + 2 = 2046 characters, not counting the line ending.
    case 3: line(out, "/*" + std::string(2042, '-') + "*/"); break;
    case 4: line(out, "EXPORT\fint " + name() + "(void);"); break;
    // These lines end in a carriage return and a line feed whatever the style, so a module with
    // plain line feeds gets mixed endings.
    case 5: out += "#ifndef EXPORT\r\n#define " + name() + " 1\r\n#endif\r\n"; break;
    default: line(out, "\x1a"); break;
  }
}
