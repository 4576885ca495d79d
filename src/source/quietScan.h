// Passing over source lines in bulk while the nesting of namespaces is
// followed (-N): a line is passed over only when nothing on it but its
// plain braces can change the nesting, and those braces are counted. The
// comments and literals are read as the nesting reader reads them, so
// that a brace inside one never counts.
#pragma once

#include <string_view>

#include "source/lineScan.h"

// Where the next line starts: in code, inside a block comment, or inside
// a raw string literal.
enum class nestMode { code, comment, rawString };

// plain is how many braces may close before one closes more than the
// lines so far opened; mode is where the next line starts.
struct braceBudget {
  long plain = 0;
  nestMode mode = nestMode::code;
};

// Like passPlainLines with two leads, but it also stops at the first line
// that the nesting reader must see: a directive, "namespace" or "extern"
// in code, a quote right after a name byte (a prefix such as R or L, or a
// digit separator), a "'" after "." or "'", and a "}" in code that could
// close more than budget.plain. It does not start inside a raw string.
// The braces of the lines passed over are added to budget.plain, and
// budget.mode is where the line it stops at starts.
scanResult passQuietLines(const char* block, size_t from, size_t end, std::string_view a,
                          std::string_view b, size_t limit, braceBudget& budget);

// A line seen on its own, read from inside a block comment or not: plain
// when nothing on it but its braces in code can change the nesting (no
// line the pass above would stop at). Then the braces, and whether a
// block comment is open at its end.
struct plainLine {
  bool plain = false;
  long opens = 0, closes = 0;
  bool endsInComment = false;
};
plainLine readPlainLine(std::string_view line, bool inComment);
