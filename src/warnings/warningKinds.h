// The kinds of warning that -W gives, each with its rule, in the order in
// which they are tried: a piece gets the first kind that applies and no
// other.
#pragma once

#include <string_view>

#include "warnings/pieceFacts.h"
#include "warnings/pieceSketch.h"
#include "warnings/warningFixes.h"

enum class reportedLine { first, second, last, none, noted };

// The line a warning names, as read, for the column rules, which are asked
// only once a piece warns.
struct warnedLine {
  std::string_view text;  // as read; empty where the check noted the column itself
  std::string_view code;  // its code
  size_t lineComment = std::string_view::npos;  // where its "//" comment starts
  long depth = 0;                               // brackets open where it starts
  size_t noted = 0;  // the column the check noted as the piece came, or 0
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
  // The 1-based byte column where the problem shows in that line; 0 for a
  // kind reported without a line.
  size_t (*column)(const warnedLine& at);
  // The edits that hexportfix makes for it (warningFixes.h), or nullptr.
  warningFix fix;
  // For a kind whose place the check noted as the lines came: the line and
  // the column, in place of the line and the column rule above.
  notedPlace (*noted)(const pieceFacts& p) = nullptr;
};

// Every kind, in the table's order: the one list of them, which the
// tests, the golden cases and the documentation are checked against.
struct warningKindList {
  const warningKind* first;
  size_t count;
  const warningKind* begin() const { return first; }
  const warningKind* end() const { return first + count; }
};
warningKindList allWarningKinds();

// Whether a kind looks at the lines of a definition whose word 2 begins
// with the lower-case letters lead; the others only need to know where it
// began and whether input ended inside it.
bool definitionKindsLookAt(std::string_view lead);

// Whether a definition whose word 2 begins with lead defines a type, whose
// closing line unclosed-definition looks at.
bool definesType(std::string_view lead);

// Whether any kind may apply to a piece of that form so sketched: when
// none may, its facts need not be gathered.
bool someKindMayApply(pieceForm form, pieceSketch s);

// For tests: every rule is asked, whatever the sketch shows; the warnings
// must be the same.
void askEveryKind(bool every);

// The first kind that applies, or nullptr.
const warningKind* firstKind(const pieceFacts& p, const pieceSketch& s);
