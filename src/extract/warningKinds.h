// The kinds of warning that -W gives, each with its rule, in the order in
// which they are tried: a piece gets the first kind that applies and no
// other.
#pragma once

#include "extract/pieceFacts.h"

enum class reportedLine { first, second, last, none };

struct warningKind {
  const char* name;
  const char* text;
  reportedLine line;
  unsigned forms;  // the pieceForm bits of the pieces it looks at
  bool (*applies)(const pieceFacts& p);
};

// The first kind that applies, or nullptr.
const warningKind* firstKind(const pieceFacts& p);
