#include "warnings/pieceSketch.h"

#include "source/text.h"
#include "source/byteMarks.h"
#include "warnings/codeReading.h"

unsigned declarationFacts(std::string_view word2, unsigned firstMarks) {
  // The words of beginsNoDeclaration, "extern", "auto" and "[[" begin with one
  // of the pairs of bytes below, and few other words do: a test per first
  // byte, since every declaration asks.
  char second = word2.size() < 2 ? '\0' : word2[1];
  bool maybeNoDeclaration = false;
  switch (word2.empty() ? '\0' : word2[0]) {
    case 'i': maybeNoDeclaration = second == 'f'; break;
    case 'f':
    case 'c': maybeNoDeclaration = second == 'o'; break;
    case 'u': maybeNoDeclaration = second == 's'; break;
    case 'w': maybeNoDeclaration = second == 'h'; break;
    case 'r': maybeNoDeclaration = second == 'e'; break;
    case 's': maybeNoDeclaration = second == 'w'; break;
    case 'n': maybeNoDeclaration = second == 'a'; break;
    case 'e': maybeNoDeclaration = second == 'x'; break;
    case 'a': maybeNoDeclaration = second == 'u'; break;
    case '[': maybeNoDeclaration = second == '['; break;
    default: break;
  }
  if (maybeNoDeclaration && word2[0] != '[') {
    std::string_view name = txt::leadingName(word2);
    maybeNoDeclaration = name == "extern" || name == "auto" || beginsNoDeclaration(name);
  }
  bool headMayLack =
      !(firstMarks & (byteMark::openParen | byteMark::semicolon | byteMark::equals)) ||
      (firstMarks & byteMark::nonCode) || callLike(word2);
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
  return (parenAndBrace ? sketchFact::parenAndBrace : 0u) |
         (object ? sketchFact::objectMayFollow : 0u);
}
