#include "warnings/warningKinds.h"

#include <cstdint>
#include <iterator>

#include "extract/extractor.h"
#include "source/text.h"
#include "warnings/codeReading.h"
#include "code/codeScan.h"

using txt::findAny;
using txt::isNameByte;
using txt::leadingName;
using txt::startsWith;
using txt::trimEnd;
using txt::trimStart;

namespace {

constexpr size_t npos = std::string_view::npos;
using form = pieceForm;

// --- the rules, one per kind --------------------------------------------
// Each sees only the pieces its row of the table names.

bool directive(const pieceFacts& p) { return startsWith(p.word2, "#"); }

// The head ends at the first "(" or "=" of the EXPORT line.
bool staticDeclaration(const pieceFacts& p) {
  if (!p.firstMayHold(byteMark::ic)) return false;
  std::string_view code = p.firstCode();
  return hasWord(code.substr(0, findAny(code, "(=;")), "static");
}

// "extern auto" names no type: only a function with its return type after
// the parameters gets one.
bool notADeclaration(const pieceFacts& p) {
  if (startsWith(p.word2, "[[") || (p.word2 == "extern" && startsWith(p.word3, "[["))) return true;
  std::string_view name = leadingName(p.word2);
  if (name == "auto") {
    std::string_view code = p.firstCode();
    size_t at = code.find("auto");
    return at != npos && autoDeclaresObject(code.substr(at + 4));
  }
  return beginsNoDeclaration(name);
}

// A member named with its class: a function's, or an object's, which a
// definition led by "const" defines again in every unit. A name in the type,
// std::string name, is no member's.
bool qualifiedName(const pieceFacts& p) {
  if (!p.firstMayHold(byteMark::colon)) return false;
  if (p.form == form::definition && p.lead != "const") return false;
  std::string_view code = p.firstCode();
  if (p.form == form::definition && code.substr(0, findAny(code, ";=[")).find('(') != npos)
    return false;
  return declaredName(code).find("::") != npos;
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

// No "(", ";" or "=": the name is on the next line. Or word 2 is a call
// alone, a macro that gives the type, LZO_PUBLIC(int), and the name follows.
bool splitHead(const pieceFacts& p) {
  bool holds = p.firstMayHold(byteMark::openParen | byteMark::semicolon | byteMark::equals);
  if (holds && !p.firstMayHold(byteMark::slash | byteMark::quote) && !callLike(p.word2))
    return false;
  std::string_view code = p.firstCode();
  if (code.find('(') == npos && code.find(';') == npos && code.find('=') == npos) return true;
  std::string_view afterMark = trimStart(code);
  afterMark.remove_prefix(leadingName(afterMark).size());
  return callGroupOnly(afterMark);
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
  return outerInitializer(written, p.last == p.first ? 0 : p.lastDepth()) != npos;
}

// A line written whole loses no name, so only a cut one counts.
bool lostDeclarators(const pieceFacts& p) {
  if (p.closed == npos || !p.lastMayHold(byteMark::equals) || !p.lastMayHold(byteMark::comma))
    return false;
  std::string_view code = p.lastCode();
  size_t eq = code.find('=');
  if (eq == npos || p.closed > eq || code.find(',', eq) == npos || code.find(';') < eq)
    return false;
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
  if (holdsInitializer(decl)) return true;
  std::string_view after = decl.substr(close + 1);
  // Only the whole code shows the name inside "} (*hook)(int);".
  if (findAny(after, "([") != npos) {
    std::string_view whole = p.wholeCode();
    after = whole.substr(pastBalanced(whole, whole.find('{')));
    after = after.substr(0, after.find(';'));
  }
  return declaresObject(after, false);
}

bool cSource(const pieceFacts& p) {
  return p.source.size() >= 2 && p.source.substr(p.source.size() - 2) == ".c";
}

// A const object: no "(" before its first ";" or "=".
bool constObject(const pieceFacts& p) {
  std::string_view code = p.code();
  std::string_view decl = code.substr(0, findAny(code, ";="));
  if (decl.find('(') != npos) return false;
  return cSource(p) || unconstPointer(decl);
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

// The lines after the head decided it as they came.
bool oldStyleDefinition(const pieceFacts&) { return true; }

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
    if (depth <= 0 && (code[at] == '{' || (code[at] == '=' && isInitializer(code, at))))
      return true;
    depth += bracketStep(code[at]);
  }
  return false;
}

bool hiddenBracket(const pieceFacts& p) { return p.hidden.column != 0; }

bool unterminated(const pieceFacts& p) { return p.inputEnded; }

bool lineMarkerName(const pieceFacts& p) {
  return p.lineMarkers && findAny(p.source, "\\\"") != npos;
}

// A name right before the first "(" of the head, and no "*" or "&" after
// it: "int (*hook)(int)" declares an object.
bool declaresFunction(const pieceFacts& p) {
  std::string_view code = p.firstCode();
  size_t paren = code.find('(');
  if (paren == npos || paren > findAny(code, "=;")) return false;
  std::string_view after = trimStart(code.substr(paren + 1));
  if (!after.empty() && (after[0] == '*' || after[0] == '&' || after[0] == '^')) return false;
  return !txt::trailingName(trimEnd(code.substr(0, paren))).empty();
}

// A piece outside the namespaces or the extern "C" block it stands in
// (linkage matters to functions only, and never in C), one in an anonymous
// namespace, or nesting that cannot be followed.
bool outsideNamespace(const pieceFacts& p) {
  if (p.form == form::nesting) return true;
  if (p.nesting & (nestingFact::anonymous | nestingFact::spaceMissing)) return true;
  return (p.nesting & nestingFact::cLinkageMissing) && p.form == form::declaration && !cSource(p) &&
         declaresFunction(p);
}

bool secondMark(const pieceFacts& p) { return p.secondMark.column != 0; }

// A type's closing line must end its declaration: the next header line
// runs into it.
bool unclosedDefinition(const pieceFacts& p) {
  return p.unclosed.column != 0 && definesType(p.lead);
}

// --- the columns, one rule per kind ---------------------------------------
// Each reads the line the warning names as read, where the handlers' own
// rewriting of the words has not happened; it may differ from what the
// rule saw in its blanks only.

// The mark, or the first byte of code, or the column the check noted.
size_t firstByte(const warnedLine& at) {
  if (at.noted) return at.noted;
  std::string_view code = txt::skipBlanks(at.code);
  return code.empty() ? 1 : static_cast<size_t>(code.data() - at.code.data()) + 1;
}

// Where a view of the code starts; the first byte when it is empty.
size_t columnAt(const warnedLine& at, std::string_view within) {
  if (within.empty() || within.data() < at.code.data()) return firstByte(at);
  return static_cast<size_t>(within.data() - at.code.data()) + 1;
}

size_t offsetColumn(const warnedLine& at, size_t offset) {
  return offset < at.code.size() ? offset + 1 : firstByte(at);
}

size_t noColumn(const warnedLine&) { return 0; }

size_t secondWord(const warnedLine& at) { return columnAt(at, txt::wordOf(at.code, 2)); }

size_t staticWord(const warnedLine& at) {
  std::string_view head = at.code.substr(0, findAny(at.code, "(=;"));
  for (size_t w = head.find("static"); w != npos; w = head.find("static", w + 1))
    if ((w == 0 || !isNameByte(head[w - 1])) && startsWithWord(head.substr(w), "static"))
      return w + 1;
  return firstByte(at);
}

size_t qualifiedNameColumn(const warnedLine& at) { return columnAt(at, declaredName(at.code)); }

size_t outerBrace(const warnedLine& at) {
  long depth = at.depth;
  for (size_t i = 0; i < at.code.size(); ++i) {
    if (at.code[i] == '{' && depth <= 0) return i + 1;
    depth += bracketStep(at.code[i]);
  }
  return firstByte(at);
}

size_t lineComment(const warnedLine& at) { return offsetColumn(at, at.lineComment); }

size_t initializerColumn(const warnedLine& at) {
  return offsetColumn(at, outerInitializer(at.code, at.depth));
}

// The "," outside brackets after the first "=".
size_t declaratorComma(const warnedLine& at) {
  size_t eq = at.code.find('=');
  long depth = at.depth;
  for (size_t i = 0; i < at.code.size(); ++i) {
    depth += bracketStep(at.code[i]);
    if (eq != npos && i > eq && at.code[i] == ',' && depth <= 0) return i + 1;
  }
  return firstByte(at);
}

// The first code after the mark and its comment.
size_t textAfterComment(const warnedLine& at) {
  std::string_view afterMark = txt::skipBlanks(at.code);
  afterMark.remove_prefix(leadingName(afterMark).size());
  return columnAt(at, txt::skipBlanks(afterMark));
}

notedPlace hiddenPlace(const pieceFacts& p) { return p.hidden; }
notedPlace markPlace(const pieceFacts& p) { return p.secondMark; }
notedPlace unclosedPlace(const pieceFacts& p) { return p.unclosed; }

constexpr unsigned bit(form f) { return 1u << static_cast<unsigned>(f); }
constexpr unsigned declaration = bit(form::declaration);
constexpr unsigned definition = bit(form::definition);
constexpr unsigned markerOnly = bit(form::markerOnly);
using line = reportedLine;

// The one list of kinds, in the order they are tried. To add a kind:
// - a row here, at the place in the order where it should win over the
//   kinds after it: its name, its text, the line it names, the forms it
//   looks at, and what a piece must show for it (first- and last-line
//   marks, sketch facts; none is always safe, only slower);
// - its rule above, reading only what pieceFacts holds; a sketch fact it
//   needs that no sketch sets yet goes into pieceSketch, set whenever the
//   piece could hold it (warnings.sketchesLoseNoWarning checks that);
// - its shapes in tests/warnings/warnings_test.cpp, and a golden case in
//   tests/golden/make_cases.py (which refuses to run while a kind has none),
//   then the case folders regenerated;
// - a row in README.md's table of kinds and a .TP entry in the manual
//   page's WARNINGS section, at the same place in the order (a test checks).
constexpr warningKind kinds[] = {
    {"directive",
     "the header gets \"extern\" before the directive; put EXPORT alone on the line above it",
     line::first, declaration, byteMark::hash, 0, 0, directive, secondWord, directiveToNextLine},
    {"static",
     "the header gets \"extern static\", which no compiler takes; drop \"static\" or the mark",
     line::first, declaration, byteMark::ic, 0, 0, staticDeclaration, staticWord, nullptr},
    {"not-a-declaration",
     "the header gets \"extern\" before what is no declaration; mark declarations only, with any "
     "attribute after the name",
     line::first, declaration, 0, 0, sketchFact::maybeNoDeclaration, notADeclaration, secondWord,
     nullptr},
    {"qualified-name",
     "the header gets an extern member definition, which is not C++; mark the member's declaration "
     "in its class instead",
     line::first, declaration | definition, byteMark::colon, 0, 0, qualifiedName,
     qualifiedNameColumn, dropMark},
    {"head-brace",
     "the header gets the body's \"{\" before the added \";\"; put the \"{\" on a line of its own",
     line::last, declaration, 0, byteMark::openBrace, sketchFact::closed, headBrace, outerBrace,
     braceToNextLine},
    {"split-head",
     "the header gets \"extern\" and the type, but not the name on the next line; keep the name on "
     "the EXPORT line",
     line::first, declaration, 0, 0, sketchFact::headMayLack, splitHead, firstByte, joinHead},
    {"comment-swallows",
     "the added \";\" lands in the \"//\" comment; put the comment on a line of its own",
     line::last, declaration, 0, 0, sketchFact::commentBeforeCut, commentSwallows, lineComment,
     commentAbovePiece},
    {"initializer-kept",
     "the header keeps the initializer, which makes the extern a definition; write the head on one "
     "line, with no \"operator\" in its name",
     line::last, declaration, 0, byteMark::equals, sketchFact::writtenWhole, initializerKept,
     initializerColumn, nullptr},
    {"lost-declarators",
     "only the first name reaches the header; export each name on a line of its own", line::last,
     declaration, 0, byteMark::equals | byteMark::comma, sketchFact::closed, lostDeclarators,
     declaratorComma, nullptr},
    {"body-copied",
     "the body is copied into the header and defined again in every unit that includes it; write "
     "\"EXPORT extern\" to export the declaration only",
     line::first, definition, 0, 0, sketchFact::linesMatter | sketchFact::parenAndBrace, bodyCopied,
     firstByte, externAfterMark},
    {"object-defined",
     "the header defines the object in every unit that includes it; export the type alone and "
     "declare the object with \"EXPORT extern\"",
     line::first, definition, 0, 0, sketchFact::linesMatter | sketchFact::objectMayFollow,
     objectDefined, firstByte, nullptr},
    {"swallowed-line",
     "the marker on the line before takes this line, which is no directive, and the header gets "
     "nothing of it; mark this line itself",
     line::second, markerOnly, 0, 0, sketchFact::secondTaken, swallowedLine, firstByte,
     joinMarkToLine},
    {"ignored-text",
     "the text after the comment of a marker line is ignored; put it on a line of its own",
     line::first, markerOnly, 0, 0, sketchFact::commentAfterMark, ignoredText, textAfterComment,
     commentToLineEnd},
    {"open-conditional",
     "the header's own closing #endif closes this conditional; export its #endif too", line::first,
     bit(form::conditional), 0, 0, 0, openConditional, firstByte, nullptr},
    {"block-object",
     "inside \"#ifndef EXPORT\" the mark is dropped and the header defines the object; write "
     "\"extern\" in front of it",
     line::first, bit(form::blockLine), byteMark::semicolon, 0, 0, blockObject, firstByte,
     externAfterMark},
    {"comment-copied",
     "the leading comment copy takes this line for its comment and the header gets its code; end "
     "the leading comment with a blank line",
     line::first, bit(form::commentLine), 0, 0, 0, commentCopied, firstByte, blankLineBefore},
    {"hidden-bracket",
     "a bracket, \";\" or \"=\" inside a comment or a literal moves where the header ends this "
     "or cuts its line; keep such bytes out of the lines of an exported piece",
     line::noted, declaration | definition, 0, 0, sketchFact::hiddenBracket, hiddenBracket,
     noColumn, nullptr, hiddenPlace},
    {"unterminated", "input ends before this is closed and the header stops there; close it",
     line::first, declaration | definition | bit(form::block) | bit(form::leadingComment), 0, 0,
     sketchFact::inputEnded, unterminated, firstByte, nullptr},
    {"line-marker-name",
     "compilers read a backslash or a double quote in a #line name as an escape; name the source "
     "with \"/\" and without quotes",
     line::none, bit(form::sourceName), 0, 0, 0, lineMarkerName, noColumn, nullptr},
    {"namespace",
     "the header does not stand in the namespaces or the extern \"C\" block this stands in, or "
     "cannot (an anonymous namespace, a brace that closes nothing, a namespace open at the end); "
     "run with -N, and export nothing of an anonymous namespace",
     line::first, declaration | definition | bit(form::nesting), 0, 0, sketchFact::nestingMissed,
     outsideNamespace, firstByte, nullptr},
    {"old-style-definition",
     "the parameters are declared after the list, as in a K&R definition, and the header gets "
     "\"extern\" before a list of names only, which is no declaration; write the parameters' "
     "types inside the list",
     line::first, bit(form::oldStyleHead), 0, 0, 0, oldStyleDefinition, firstByte, nullptr},
    {"second-mark",
     "the mark is read only as the first word of a line, and the header gets nothing of what this "
     "one marks; put it on a line of its own",
     line::noted, declaration | definition, 0, 0, sketchFact::secondMark, secondMark, noColumn,
     lineBeforeMark, markPlace},
    {"unclosed-definition",
     "the type's closing line has no \";\" after its \"}\", and the next line of the header runs "
     "into it; put the \";\" on the line of the \"}\"",
     line::noted, definition, 0, 0, sketchFact::unclosed, unclosedDefinition, noColumn,
     semicolonToBrace, unclosedPlace},
};

static_assert(byteMark::upperX < 0x10000, "marks that do not fit in their place of a packed word");

// What a kind needs and what a piece shows, each as one word: the marks of
// the first line, those of the last and the sketch facts side by side.
constexpr std::uint64_t packed(unsigned first, unsigned last, unsigned facts) {
  return std::uint64_t(first & 0xffff) | std::uint64_t(last & 0xffff) << 16 |
         std::uint64_t(facts) << 32;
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

// Only body-copied and object-defined look at a definition's lines, and
// only at those of definitions with these leads.
bool definitionKindsLookAt(std::string_view lead) { return structLike(lead) || lead == "const"; }

bool definesType(std::string_view lead) { return structLike(lead) || lead == "typedef"; }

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

warningKindList allWarningKinds() { return {kinds, std::size(kinds)}; }

const warningKind* firstKind(const pieceFacts& p, const pieceSketch& s) {
  unsigned f = static_cast<unsigned>(p.form);
  std::uint64_t shows = everyKindAsked ? ~std::uint64_t(0) : packed(s.first, s.last, s.facts);
  for (size_t i = 0; i < byForm.count[f]; ++i)
    if ((shows & byForm.needs[f][i]) == byForm.needs[f][i] && byForm.of[f][i]->applies(p))
      return byForm.of[f][i];
  return nullptr;
}
