// The kinds of warning that -W gives, each with its rule, in the order in
// which they are tried: a piece gets the first kind that applies and no
// other.
#pragma once

#include <string_view>

#include "extract/pieceFacts.h"

enum class reportedLine { first, second, last, none };

// What a piece shows before its facts are gathered: the telling bytes of
// its first and its last line (byteMarks.h) and what its handler knew.
namespace sketchFact {
enum : unsigned {
  closed = 1,        // a ";" was added to the last line
  writtenWhole = 2,  // and the whole line stands before it
  inputEnded = 4,    // input ended inside the piece
  linesMatter = 8,   // a definition whose lines some kind looks at
  secondTaken = 16,  // the line after a marker is neither blank nor a directive
  commentAfterMark = 32,  // word 2 of a marker line begins with "/*"
  maybeNoDeclaration = 64,  // a declaration's word 2 may begin no declaration
  headMayLack = 128,        // its first line's code may lack "(", ";" and "="
  parenAndBrace = 256,      // a definition holds a ")" and a "{" somewhere
  objectMayFollow = 512,    // and what follows its braces may name an object
};
}

struct pieceSketch {
  unsigned first = 0, last = 0;  // byteMark bits
  unsigned facts = 0;            // sketchFact bits
};

struct warningKind {
  std::string_view name;
  std::string_view text;
  reportedLine line;
  unsigned forms;  // the pieceForm bits of the pieces it looks at
  // What a piece must show, all of it, for the rule to be worth asking:
  // marks of its first line, of its last line, and sketch facts.
  unsigned firstNeeds, lastNeeds, factsNeeded;
  bool (*applies)(const pieceFacts& p);
};

// Whether a kind looks at the lines of a definition whose word 2 begins
// with the lower-case letters lead; the others only need to know where it
// began and whether input ended inside it.
bool definitionKindsLookAt(std::string_view lead);

// The sketch facts of a declaration's first line, rebuilt as its words
// joined by single blanks, word 1 "extern" or empty.
unsigned declarationFacts(std::string_view firstLine, unsigned firstMarks);

// The sketch facts of a definition whose word 2 begins with lead, from the
// marks of its first line, of the lines between and of its last line.
unsigned definitionFacts(std::string_view lead, unsigned first, unsigned between, unsigned last,
                         std::string_view lastLine);

// Whether any kind may apply to a piece of that form so sketched: when
// none may, its facts need not be gathered.
bool someKindMayApply(pieceForm form, pieceSketch s);

// For tests: every rule is asked, whatever the sketch shows; the warnings
// must be the same.
void askEveryKind(bool every);

// The first kind that applies, or nullptr.
const warningKind* firstKind(const pieceFacts& p, const pieceSketch& s);
