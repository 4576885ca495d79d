// Which of a few telling bytes a line holds, found in one pass. A rule of
// the warnings tests these before it looks closer: a line's code can hold
// such a byte only if the line does.
#pragma once

#include <string_view>

namespace byteMark {
enum : unsigned {
  slash = 1,            // "/": maybe a comment
  quote = 2,            // a double or a single quote: maybe a literal
  openParen = 4,        // "("
  equals = 8,           // "="
  semicolon = 16,       // ";"
  openBrace = 32,       // "{"
  colon = 64,           // ":"
  comma = 128,          // ","
  closeParen = 256,     // ")"
  openBracket = 512,    // "["
  closeBracket = 1024,  // "]"
  closeBrace = 2048,    // "}"
  hash = 4096,          // "#"
  ic = 8192,            // "i" followed by "c": maybe the word "static"
  upperX = 16384,       // "X": maybe the word EXPORT
  brackets = openParen | closeParen | openBracket | closeBracket | openBrace | closeBrace,
  nonCode = slash | quote,
};
}

unsigned marksOf(std::string_view line);

// A line's marks and the balance of one pair of brackets in it, as
// txt::bracecount gives it, from one pass: the handlers count the lines of
// each piece, and with -W the check takes the marks from them.
struct countedMarks {
  unsigned marks = 0;
  long count = 0;
};
countedMarks marksAndCount(std::string_view line, char open, char close);

// Tests check the byte-by-byte loops too, on processors that have the wider
// instructions.
void useBaselineMarks(bool baseline);
