// The sketch of a piece: what it shows before its facts are gathered, the
// telling bytes of its first and its last line (byteMarks.h) and what its
// handler knew. Each kind's row in the table says what a piece must show
// for its rule to be worth asking, so most pieces are dropped here.
//
// The invariant that keeps this safe: a sketch may claim more than the
// piece holds, never less. Every fact below is set whenever the piece could
// hold it (a mark for a byte that may stand in a comment, a fact that a
// quick look cannot rule out), so that a rule that would apply is always
// asked. The test warnings.sketchesLoseNoWarning holds the sketches to it.
#pragma once

#include <string_view>

namespace sketchFact {
enum : unsigned {
  closed = 1,               // a ";" was added to the last line
  writtenWhole = 2,         // and the whole line stands before it
  inputEnded = 4,           // input ended inside the piece
  linesMatter = 8,          // a definition whose lines some kind looks at
  secondTaken = 16,         // the line after a marker is neither blank nor a directive
  commentAfterMark = 32,    // word 2 of a marker line begins with "/*"
  maybeNoDeclaration = 64,  // a declaration's word 2 may begin no declaration
  headMayLack = 128,        // its first line's code may lack "(", ";" and "=", or word 2 is a call
  parenAndBrace = 256,      // a definition holds a ")" and a "{" somewhere
  objectMayFollow = 512,    // and what follows its braces may name an object
  nestingMissed = 1024,     // the header does not stand where the piece does
  commentBeforeCut = 2048,  // a "//" stands in a declaration's last line before the added ";"
  // Found in full as the lines came (pieceFollow.h); bits apart from the
  // ones above, which the namespaces take on.
  hiddenBracket = 1u << 16,  // a byte in a comment or literal moved an end or a cut
  secondMark = 1u << 17,     // EXPORT again in code
  unclosed = 1u << 18,       // a definition's last "}" has no ";" after it
};
}

struct pieceSketch {
  unsigned first = 0, last = 0;  // byteMark bits
  unsigned facts = 0;            // sketchFact bits
};

// A declaration's first line as the handler rebuilt it (its words joined
// by single blanks), the part of it from word 2 on, and its marks.
struct declarationHead {
  std::string_view line, fromWord2;
  unsigned marks = 0;
};

// The sketch facts of a declaration from its first line.
unsigned declarationFacts(const declarationHead& head);

// The sketch facts of a definition whose word 2 begins with lead, from the
// marks of its first line, of the lines between and of its last line.
unsigned definitionFacts(std::string_view lead, unsigned first, unsigned between, unsigned last,
                         std::string_view lastLine);
