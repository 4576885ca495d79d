#include "warnings/pieceSketch.h"

#include "source/text.h"
#include "source/byteMarks.h"
#include "warnings/codeReading.h"

namespace {

// The words of beginsNoDeclaration, "extern", "auto" and "[[" begin with one
// of the pairs of bytes below, and few other words do: for each first byte
// the second that may follow it, one look-up, since every declaration
// asks. A blank after a word of one byte is no byte of the pairs.
struct pairTable {
  char second[256] = {};
  constexpr pairTable() {
    const char pairs[][3] = {"if", "fo", "co", "us", "wh", "re", "sw", "na", "ex", "au", "[["};
    for (const char* p : pairs) second[static_cast<unsigned char>(p[0])] = p[1];
  }
};
constexpr pairTable leadPairs;

// Of "extern" only an attribute after it can count.
bool maybeNoDeclaration(std::string_view fromWord2) {
  if (fromWord2.size() < 2) return false;
  char second = leadPairs.second[static_cast<unsigned char>(fromWord2[0])];
  if (second == '\0' || fromWord2[1] != second) return false;
  if (fromWord2[0] == '[') return true;
  std::string_view name = txt::leadingName(fromWord2);
  if (name == "extern") return txt::startsWith(fromWord2, "extern [[");
  return name == "auto" || beginsNoDeclaration(name);
}

bool word2IsExtern(std::string_view fromWord2) {
  return txt::startsWith(fromWord2, "extern") && (fromWord2.size() == 6 || fromWord2[6] == ' ');
}

// For each byte: 1 when it may begin a comment or a literal, 2 for the
// bytes a declaration's head needs.
struct headByteTable {
  unsigned char of[256] = {};
  constexpr headByteTable() {
    for (unsigned char c : {'/', '"', '\''}) of[c] = 1;
    for (unsigned char c : {'(', ';', '='}) of[c] = 2;
  }
};
constexpr headByteTable headBytes;

// Code only stands before a line's first "/" or quote: a "(", ";" or "="
// there is one of its code.
bool codeHoldsHeadByte(std::string_view line) {
  for (char c : line)
    if (unsigned kind = headBytes.of[static_cast<unsigned char>(c)]) return kind == 2;
  return false;
}

// Without a "(", ";" or "=" in its code, or with word 2 a call. A comment
// or a literal may hide them, or stand before a call after the mark; after
// "extern" as word 2 the call may be word 3.
bool headMayLack(const declarationHead& head) {
  unsigned marks = head.marks;
  if (!(marks & (byteMark::openParen | byteMark::semicolon | byteMark::equals))) return true;
  if ((marks & byteMark::nonCode) &&
      (word2IsExtern(head.fromWord2) || !codeHoldsHeadByte(head.line)))
    return true;
  // Word 2 ends at a blank, which is no "(".
  return callLike(head.fromWord2);
}

}  // namespace

unsigned declarationFacts(const declarationHead& head) {
  return (maybeNoDeclaration(head.fromWord2) ? sketchFact::maybeNoDeclaration : 0u) |
         (headMayLack(head) ? sketchFact::headMayLack : 0u);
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
  return (parenAndBrace ? sketchFact::parenAndBrace : 0u) |
         (object ? sketchFact::objectMayFollow : 0u);
}
