#include "extract/warningKinds.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "extract/codeScan.h"
#include "extract/extractor.h"

namespace {

constexpr size_t npos = std::string_view::npos;
using form = pieceForm;

// --- reading code ---------------------------------------------------------

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool oneOf(std::string_view w, std::initializer_list<std::string_view> words) {
  for (std::string_view k : words)
    if (w == k) return true;
  return false;
}

// The first byte of s that is one of the few in set. The standard
// library's find_first_of searches set once for every byte of s.
size_t findAny(std::string_view s, std::string_view set) {
  for (size_t at = 0; at < s.size(); ++at)
    for (char c : set)
      if (s[at] == c) return at;
  return npos;
}

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

std::string_view trimStart(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The name that s begins with: letters, digits, underscores.
std::string_view leadingName(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && isNameByte(s[n])) ++n;
  return s.substr(0, n);
}

std::string_view trailingName(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && isNameByte(s[s.size() - 1 - n])) ++n;
  return s.substr(s.size() - n);
}

// A name with its qualifiers, such as Shape::area, Foo::~Foo or Foo :: bar.
std::string_view trailingQualifiedName(std::string_view s) {
  size_t at = s.size();
  for (;;) {
    while (at > 0 && (isNameByte(s[at - 1]) || s[at - 1] == '~')) --at;
    size_t before = at;
    while (before > 0 && isBlankOrTab(s[before - 1])) --before;
    if (before < 2 || s[before - 1] != ':' || s[before - 2] != ':') break;
    at = before - 2;
    while (at > 0 && isBlankOrTab(s[at - 1])) --at;
  }
  return s.substr(at);
}

bool startsWithWord(std::string_view s, std::string_view w) {
  return startsWith(s, w) && (s.size() == w.size() || !isNameByte(s[w.size()]));
}

bool endsWithWord(std::string_view s, std::string_view w) { return trailingName(s) == w; }

bool hasWord(std::string_view s, std::string_view w) {
  for (size_t at = s.find(w); at != npos; at = s.find(w, at + 1))
    if ((at == 0 || !isNameByte(s[at - 1])) && startsWithWord(s.substr(at), w)) return true;
  return false;
}

// The "=" at `at` sets a value: it is no comparison, not the name of an
// operator and not "= delete" or "= default".
bool isInitializer(std::string_view s, size_t at) {
  char before = at > 0 ? s[at - 1] : ' ';
  char after = at + 1 < s.size() ? s[at + 1] : ' ';
  if (after == '=' || before == '=' || before == '!' || before == '<' || before == '>') return false;
  std::string_view head = trimEnd(s.substr(0, at));
  while (!head.empty() && std::string_view("+-*/%^&|~").find(head.back()) != npos)
    head = trimEnd(head.substr(0, head.size() - 1));
  if (endsWithWord(head, "operator")) return false;
  return !oneOf(leadingName(trimStart(s.substr(at + 1))), {"delete", "default"});
}

size_t firstInitializer(std::string_view s) {
  for (size_t at = s.find('='); at != npos; at = s.find('=', at + 1))
    if (isInitializer(s, at)) return at;
  return npos;
}

bool holdsInitializer(std::string_view s) { return firstInitializer(s) != npos; }

// The function's name just before the "(" at `paren`; for an operator, the
// name up to the word "operator".
std::string_view nameBefore(std::string_view code, size_t paren) {
  std::string_view before = trimEnd(code.substr(0, paren));
  std::string_view name = trailingQualifiedName(before);
  std::string_view rest = trimEnd(before.substr(0, before.size() - name.size()));
  while (!rest.empty() && std::string_view("+-*/%^&|~!<>=,").find(rest.back()) != npos)
    rest = trimEnd(rest.substr(0, rest.size() - 1));
  std::string_view op = trailingQualifiedName(rest);
  return endsWithWord(op, "operator") ? op : name;
}

// Before a "{": a ")" with only blanks and the words that may end a
// function's head after it.
bool followsParameterList(std::string_view before) {
  for (;;) {
    before = trimEnd(before);
    if (!before.empty() && before.back() == ')') return true;
    std::string_view word = trailingName(before);
    if (!oneOf(word, {"const", "noexcept", "override", "final"})) return false;
    before.remove_suffix(word.size());
  }
}

// A name in s that is not followed by "(", which would make it a function
// or an attribute. Digits alone are no name.
bool namesAnObject(std::string_view s) {
  for (size_t at = 0; at < s.size();) {
    std::string_view name = leadingName(s.substr(at));
    if (name.empty()) {
      ++at;
      continue;
    }
    at += name.size();
    std::string_view next = trimStart(s.substr(at));
    bool qualifies = startsWith(next, "::");
    if (!qualifies && (name[0] < '0' || name[0] > '9') && !startsWith(next, "(")) return true;
  }
  return false;
}

// Just past the bracket that closes the one at `open`, or the end.
size_t pastBalanced(std::string_view s, size_t open) {
  long depth = 0;
  for (size_t at = open; at < s.size(); ++at) {
    depth += bracketStep(s[at]);
    if (depth == 0) return at + 1;
  }
  return s.size();
}

// Whether a declarator, such as "*head", "(*hook)(size_t)" or "*make(void)",
// names an object: a name that no "(" follows, a "(" after a name or a ")"
// opening a parameter list, whose names are parameters. Digits alone are
// no name.
bool declaresObject(std::string_view s) {
  bool parameters = false;  // a "(" here opens a parameter list
  for (size_t at = 0; at < s.size();) {
    char c = s[at];
    if (isSpace(c)) {
      ++at;
    } else if ((c == '(' && parameters) || c == '[') {
      at = pastBalanced(s, at);
      parameters = c == '(';
    } else if (c == ')') {
      ++at;
      parameters = true;
    } else if (isNameByte(c)) {
      std::string_view name = leadingName(s.substr(at));
      at += name.size();
      std::string_view next = trimStart(s.substr(at));
      if (startsWith(next, "::")) {
        at = s.size() - next.size() + 2;
        parameters = false;
        continue;
      }
      parameters = startsWith(next, "(");
      if (!parameters && (name[0] < '0' || name[0] > '9')) return true;
    } else {
      ++at;
      parameters = false;
    }
  }
  return false;
}

// Attributes there, before the tag: "[[...]]", and names followed by "("
// with their parentheses and then by a name, such as
// __attribute__((packed)) or alignas(8). In "node (*hook)(int)" no name
// follows: node is the tag.
std::string_view skipAttributes(std::string_view s) {
  for (;;) {
    s = trimStart(s);
    if (startsWith(s, "[[")) {
      s = s.substr(pastBalanced(s, 0));
      continue;
    }
    std::string_view name = leadingName(s);
    std::string_view after = trimStart(s.substr(name.size()));
    if (name.empty() || !startsWith(after, "(")) return s;
    std::string_view rest = trimStart(after.substr(pastBalanced(after, 0)));
    if (leadingName(rest).empty()) return s;
    s = rest;
  }
}

std::string_view skipQualifiedName(std::string_view s) {
  for (;;) {
    s = trimStart(s);
    s.remove_prefix(leadingName(s).size());
    std::string_view after = trimStart(s);
    if (!startsWith(after, "::")) return s;
    s = after.substr(2);
  }
}

// What follows the tag of a declaration without braces: "struct node *head"
// gives " *head". An enum's "class" is part of the keyword, and its base
// after ":" names no object.
std::string_view afterTag(std::string_view decl, std::string_view lead) {
  std::string_view rest = trimStart(trimStart(decl).substr(lead.size()));
  if (lead == "enum" && (startsWithWord(rest, "class") || startsWithWord(rest, "struct")))
    rest.remove_prefix(leadingName(rest).size());
  rest = skipQualifiedName(skipAttributes(rest));
  return rest.substr(0, rest.find(':'));
}

// A "*" in the declarator, outside template arguments, that no "const"
// follows: the pointer itself may change, so C++ gives it external linkage.
bool unconstPointer(std::string_view decl) {
  long angles = 0;
  for (size_t at = 0; at < decl.size(); ++at) {
    char c = decl[at];
    if (c == '<') ++angles;
    else if (c == '>' && angles > 0) --angles;
    else if (c == '*' && angles == 0 && !startsWithWord(trimStart(decl.substr(at + 1)), "const")) return true;
  }
  return false;
}

bool structLike(std::string_view lead) { return oneOf(lead, {"struct", "union", "enum", "class"}); }

// --- the rules, one per kind --------------------------------------------
// Each sees only the pieces its row of the table names.

bool directive(const pieceFacts& p) { return startsWith(p.word2, "#"); }

// The head ends at the first "(" or "=" of the EXPORT line.
bool staticDeclaration(const pieceFacts& p) {
  if (!p.firstMayHold(byteMark::ic)) return false;
  std::string_view code = p.firstCode();
  return hasWord(code.substr(0, findAny(code, "(=;")), "static");
}

// The words that begin a statement or a definition of C++ that extern
// cannot stand before.
bool beginsNoDeclaration(std::string_view name) {
  switch (name.size()) {
    case 2: return name == "if";
    case 3: return name == "for";
    case 5: return name == "using" || name == "while";
    case 6: return name == "return" || name == "switch";
    case 9: return name == "namespace" || name == "constexpr" || name == "consteval";
    default: return false;
  }
}

bool notADeclaration(const pieceFacts& p) {
  if (startsWith(p.word2, "[[") || (p.word2 == "extern" && startsWith(p.word3, "[["))) return true;
  return beginsNoDeclaration(leadingName(p.word2));
}

bool qualifiedName(const pieceFacts& p) {
  if (!p.firstMayHold(byteMark::colon)) return false;
  std::string_view code = p.firstCode();
  size_t paren = code.find('(');
  // A "(" in an initializer, which the header drops, belongs to no name.
  if (paren == npos || firstInitializer(code.substr(0, paren)) != npos) return false;
  return code.find("::") < paren && nameBefore(code, paren).find("::") != npos;
}

bool headBrace(const pieceFacts& p) {
  if (p.closed == npos || !p.lastMayHold(byteMark::openBrace)) return false;
  std::string_view written = p.lastCode().substr(0, p.closed);
  if (written.find('{') == npos) return false;
  long depth = p.lastDepth();
  for (char c : written) {
    if (c == '{' && depth <= 0) return true;
    depth += bracketStep(c);
  }
  return false;
}

bool splitHead(const pieceFacts& p) {
  bool holds = p.firstMayHold(byteMark::openParen | byteMark::semicolon | byteMark::equals);
  if (holds && !p.firstMayHold(byteMark::slash | byteMark::quote)) return false;
  std::string_view code = p.firstCode();
  return code.find('(') == npos && code.find(';') == npos && code.find('=') == npos;
}

bool commentSwallows(const pieceFacts& p) {
  if (p.closed == npos || !p.lastMayHold(byteMark::slash)) return false;
  size_t comment = p.lastComment();
  return comment < p.closed && p.lastCode().substr(0, comment).find(';') == npos;
}

// Only a line written whole keeps its "=": a cut one ends before it.
bool initializerKept(const pieceFacts& p) {
  if (p.closed != p.lastLine().size() || !p.lastMayHold(byteMark::equals)) return false;
  std::string_view written = p.lastCode().substr(0, p.closed);
  if (written.find('=') == npos) return false;
  size_t paren = written.rfind(')');
  return holdsInitializer(written.substr(paren == npos ? 0 : paren + 1));
}

// A line written whole loses no name, so only a cut one counts.
bool lostDeclarators(const pieceFacts& p) {
  if (p.closed == npos || !p.lastMayHold(byteMark::equals) || !p.lastMayHold(byteMark::comma))
    return false;
  std::string_view code = p.lastCode();
  size_t eq = code.find('=');
  if (eq == npos || p.closed > eq || code.find(',', eq) == npos || code.find(';') < eq) return false;
  long depth = p.lastDepth();
  for (size_t at = 0; at < code.size(); ++at) {
    depth += bracketStep(code[at]);
    if (at <= eq) continue;
    if (code[at] == ';') return false;
    if (code[at] == ',' && depth <= 0) return true;
  }
  return false;
}

bool bodyCopied(const pieceFacts& p) {
  if (!definitionKindsLookAt(p.lead) || !p.mayHold(byteMark::openBrace)) return false;
  std::string_view code = p.code();
  size_t brace = code.find('{');
  return brace != npos && followsParameterList(code.substr(0, brace));
}

// An initializer outside the braces, a name after the closing brace, or
// with no braces a name after the tag.
// Without braces the declarator is read whole, its brackets' insides too:
// "struct node (*hook)(int);" defines hook.
bool taggedObject(const pieceFacts& p, std::string_view lead) {
  std::string_view code = p.code();
  size_t open = code.find('{');
  if (open == npos) {
    if (holdsInitializer(code.substr(0, code.find(';')))) return true;
    std::string_view whole = p.wholeCode();
    return declaresObject(afterTag(whole.substr(0, whole.find(';')), lead));
  }
  size_t close = code.find('}', open);
  if (close == npos) return holdsInitializer(code.substr(0, open));
  std::string_view decl = code.substr(0, code.find(';', close));
  return holdsInitializer(decl) || namesAnObject(decl.substr(close + 1));
}

// A const object: no "(" before its first ";" or "=".
bool constObject(const pieceFacts& p) {
  std::string_view code = p.code();
  std::string_view decl = code.substr(0, findAny(code, ";="));
  if (decl.find('(') != npos) return false;
  bool cSource = p.source.size() >= 2 && p.source.substr(p.source.size() - 2) == ".c";
  return cSource || unconstPointer(decl);
}

bool objectDefined(const pieceFacts& p) {
  if (p.lead == "const") return constObject(p);
  return structLike(p.lead) && taggedObject(p, p.lead);
}

bool swallowedLine(const pieceFacts& p) { return !p.secondBlank && !p.secondDirective; }

bool ignoredText(const pieceFacts& p) {
  if (!startsWith(p.word2, "/*")) return false;
  std::string_view afterMark = trimStart(p.firstCode());
  afterMark.remove_prefix(leadingName(afterMark).size());
  return !trimStart(afterMark).empty();
}

bool openConditional(const pieceFacts&) { return true; }

bool blockObject(const pieceFacts& p) {
  if (keyword(leadingWord(p.word2))) return false;
  std::string_view code = trimEnd(p.firstCode());
  return !code.empty() && code.back() == ';' && code.find('(') == npos && !hasWord(code, "extern");
}

// A directive copied with its comment defines nothing.
bool commentCopied(const pieceFacts& p) {
  std::string_view code = trimStart(p.firstCode());
  if (startsWithWord(code, "EXPORT")) return true;
  if (startsWith(code, "#") || findAny(code, "={") == npos) return false;
  long depth = 0;
  for (size_t at = 0; at < code.size(); ++at) {
    if (depth <= 0 && (code[at] == '{' || (code[at] == '=' && isInitializer(code, at)))) return true;
    depth += bracketStep(code[at]);
  }
  return false;
}

bool unterminated(const pieceFacts& p) { return p.inputEnded; }

bool lineMarkerName(const pieceFacts& p) {
  return p.lineMarkers && findAny(p.source, "\\\"") != npos;
}

constexpr unsigned bit(form f) { return 1u << static_cast<unsigned>(f); }
constexpr unsigned declaration = bit(form::declaration);
constexpr unsigned definition = bit(form::definition);
constexpr unsigned markerOnly = bit(form::markerOnly);
using line = reportedLine;

constexpr warningKind kinds[] = {
    {"directive", "the header gets \"extern\" before the directive; put EXPORT alone on the line above it",
     line::first, declaration,
     byteMark::hash, 0, 0, directive},
    {"static", "the header gets \"extern static\", which no compiler takes; drop \"static\" or the mark",
     line::first, declaration,
     byteMark::ic, 0, 0, staticDeclaration},
    {"not-a-declaration",
     "the header gets \"extern\" before what is no declaration; mark declarations only, with any attribute after the name",
     line::first, declaration,
     0, 0, sketchFact::maybeNoDeclaration, notADeclaration},
    {"qualified-name",
     "the header gets an extern member definition, which is not C++; mark the member's declaration in its class instead",
     line::first, declaration,
     byteMark::colon, 0, 0, qualifiedName},
    {"head-brace", "the header gets the body's \"{\" before the added \";\"; put the \"{\" on a line of its own",
     line::last, declaration,
     0, byteMark::openBrace, sketchFact::closed, headBrace},
    {"split-head",
     "the header gets \"extern\" and the type, but not the name on the next line; keep the name on the EXPORT line",
     line::first, declaration,
     0, 0, sketchFact::headMayLack, splitHead},
    {"comment-swallows", "the added \";\" lands in the \"//\" comment; put the comment on a line of its own",
     line::last, declaration,
     0, byteMark::slash, sketchFact::closed, commentSwallows},
    {"initializer-kept",
     "the header keeps the initializer, which makes the extern a definition; write the head on one line, with no \"operator\" in its name",
     line::last, declaration,
     0, byteMark::equals, sketchFact::writtenWhole, initializerKept},
    {"lost-declarators", "only the first name reaches the header; export each name on a line of its own",
     line::last, declaration,
     0, byteMark::equals | byteMark::comma, sketchFact::closed, lostDeclarators},
    {"body-copied",
     "the body is copied into the header and defined again in every unit that includes it; write \"EXPORT extern\" to export the declaration only",
     line::first, definition,
     0, 0, sketchFact::linesMatter | sketchFact::parenAndBrace, bodyCopied},
    {"object-defined",
     "the header defines the object in every unit that includes it; export the type alone and declare the object with \"EXPORT extern\"",
     line::first, definition,
     0, 0, sketchFact::linesMatter | sketchFact::objectMayFollow, objectDefined},
    {"swallowed-line",
     "the marker on the line before takes this line, which is no directive, and the header gets nothing of it; mark this line itself",
     line::second, markerOnly,
     0, 0, sketchFact::secondTaken, swallowedLine},
    {"ignored-text", "the text after the comment of a marker line is ignored; put it on a line of its own",
     line::first, markerOnly,
     0, 0, sketchFact::commentAfterMark, ignoredText},
    {"open-conditional", "the header's own closing #endif closes this conditional; export its #endif too",
     line::first, bit(form::conditional),
     0, 0, 0, openConditional},
    {"block-object",
     "inside \"#ifndef EXPORT\" the mark is dropped and the header defines the object; write \"extern\" in front of it",
     line::first, bit(form::blockLine),
     byteMark::semicolon, 0, 0, blockObject},
    {"comment-copied",
     "the leading comment copy takes this line for its \"//\" and the header gets its code; end the leading comment with a blank line",
     line::first, bit(form::commentLine),
     0, 0, 0, commentCopied},
    {"unterminated", "input ends before this is closed and the header stops there; close it", line::first,
     declaration | definition | bit(form::block) | bit(form::leadingComment),
     0, 0, sketchFact::inputEnded, unterminated},
    {"line-marker-name",
     "compilers read a backslash or a double quote in a #line name as an escape; name the source with \"/\" and without quotes",
     line::none, bit(form::sourceName),
     0, 0, 0, lineMarkerName},
};

static_assert(byteMark::ic < 0x10000, "marks that do not fit in their place of a packed word");

// What a kind needs and what a piece shows, each as one word: the marks of
// the first line, those of the last and the sketch facts side by side.
constexpr std::uint64_t packed(unsigned first, unsigned last, unsigned facts) {
  return std::uint64_t(first & 0xffff) | std::uint64_t(last & 0xffff) << 16 | std::uint64_t(facts) << 32;
}

// The kinds that look at each form, in the table's order, so that a piece
// is offered only to those, with what each needs. For the question whether
// any kind may apply: the needs of the kinds that need one thing each,
// gathered in one word; those of the others, one by one; and whether a
// kind needs nothing at all.
struct kindsByForm {
  const warningKind* of[pieceFormCount][std::size(kinds)] = {};
  std::uint64_t needs[pieceFormCount][std::size(kinds)] = {};
  size_t count[pieceFormCount] = {};
  std::uint64_t singles[pieceFormCount] = {};
  std::uint64_t several[pieceFormCount][std::size(kinds)] = {};
  size_t severalCount[pieceFormCount] = {};
  bool alwaysAsked[pieceFormCount] = {};
};

constexpr bool oneBit(std::uint64_t w) { return w && !(w & (w - 1)); }

constexpr kindsByForm sortKinds() {
  kindsByForm sorted;
  for (unsigned f = 0; f < pieceFormCount; ++f) {
    size_t& n = sorted.count[f];
    for (const warningKind& k : kinds) {
      if (!(k.forms & (1u << f))) continue;
      std::uint64_t needs = packed(k.firstNeeds, k.lastNeeds, k.factsNeeded);
      sorted.needs[f][n] = needs;
      sorted.of[f][n++] = &k;
      if (!needs) sorted.alwaysAsked[f] = true;
      else if (oneBit(needs)) sorted.singles[f] |= needs;
      else sorted.several[f][sorted.severalCount[f]++] = needs;
    }
  }
  return sorted;
}

constexpr kindsByForm byForm = sortKinds();

}  // namespace

unsigned declarationFacts(std::string_view firstLine, unsigned firstMarks) {
  // Word 2 follows "extern " or, when it is "extern" itself, the leading
  // blank. The words of beginsNoDeclaration, "extern" and "[[" begin with
  // one of these pairs of bytes, and few other words do.
  constexpr std::string_view starts[] = {"if", "fo", "us", "wh", "re", "sw", "na", "co", "ex", "[["};
  size_t start = startsWith(firstLine, "extern ") ? 7 : 1;
  std::string_view pair = firstLine.substr(std::min(start, firstLine.size()), 2);
  bool maybeNoDeclaration = false;
  for (std::string_view s : starts) maybeNoDeclaration |= pair == s;
  if (maybeNoDeclaration && pair != "[[") {
    // Word 2 ends at a blank, which no name holds.
    std::string_view name = leadingName(firstLine.substr(start));
    maybeNoDeclaration = name == "extern" || beginsNoDeclaration(name);
  }
  bool headMayLack = !(firstMarks & (byteMark::openParen | byteMark::semicolon | byteMark::equals)) ||
                     (firstMarks & byteMark::nonCode);
  return (maybeNoDeclaration ? sketchFact::maybeNoDeclaration : 0u) |
         (headMayLack ? sketchFact::headMayLack : 0u);
}

namespace {

// Whether what follows a tagged definition's braces may name an object or
// hold an initializer. Where no line holds a comment or a literal, the
// first line holds the first "{" and no other bracket or "=", the lines
// between hold no closing brace, parenthesis or bracket, and the last line
// holds closing braces only, the braces close on the last line's last "}",
// and the code outside them is the first line up to its "{" and the last
// line from that "}" on: only a name there can count.
bool objectMayFollow(unsigned first, unsigned between, unsigned last, std::string_view lastLine) {
  using namespace byteMark;
  constexpr unsigned others = openParen | closeParen | openBracket | closeBracket;
  bool plain = !((first | between | last) & nonCode) && (first & openBrace) &&
               !(first & (others | closeBrace | equals)) && !(between & (others | closeBrace)) &&
               !(last & (others | openBrace | equals)) && (last & closeBrace);
  if (!plain) return true;
  std::string_view tail = lastLine.substr(lastLine.rfind('}') + 1);
  return namesAnObject(tail.substr(0, tail.find(';')));
}

}  // namespace

unsigned definitionFacts(std::string_view lead, unsigned first, unsigned between, unsigned last,
                         std::string_view lastLine) {
  unsigned any = first | between | last;
  bool parenAndBrace = (any & byteMark::closeParen) && (any & byteMark::openBrace);
  bool object = lead == "const" || objectMayFollow(first, between, last, lastLine);
  return (parenAndBrace ? sketchFact::parenAndBrace : 0u) | (object ? sketchFact::objectMayFollow : 0u);
}

// Only body-copied and object-defined look at a definition's lines, and
// only at those of definitions with these leads.
bool definitionKindsLookAt(std::string_view lead) { return structLike(lead) || lead == "const"; }

namespace {

// With the form known where it is called, the table's needs are constants
// and the loop folds into a few tests.
template <pieceForm form>
bool mayApply(std::uint64_t shows) {
  constexpr unsigned f = static_cast<unsigned>(form);
  if (byForm.alwaysAsked[f] || (shows & byForm.singles[f])) return true;
  for (size_t i = 0; i < byForm.severalCount[f]; ++i)
    if ((shows & byForm.several[f][i]) == byForm.several[f][i]) return true;
  return false;
}

}  // namespace

namespace {
bool everyKindAsked = false;
}

void askEveryKind(bool every) { everyKindAsked = every; }

bool someKindMayApply(pieceForm form, pieceSketch s) {
  if (everyKindAsked) return true;
  std::uint64_t shows = packed(s.first, s.last, s.facts);
  switch (form) {
    case pieceForm::declaration: return mayApply<pieceForm::declaration>(shows);
    case pieceForm::definition: return mayApply<pieceForm::definition>(shows);
    case pieceForm::markerOnly: return mayApply<pieceForm::markerOnly>(shows);
    default: return true;
  }
}

const warningKind* firstKind(const pieceFacts& p, const pieceSketch& s) {
  unsigned f = static_cast<unsigned>(p.form);
  std::uint64_t shows = everyKindAsked ? ~std::uint64_t(0) : packed(s.first, s.last, s.facts);
  for (size_t i = 0; i < byForm.count[f]; ++i)
    if ((shows & byForm.needs[f][i]) == byForm.needs[f][i] && byForm.of[f][i]->applies(p))
      return byForm.of[f][i];
  return nullptr;
}
