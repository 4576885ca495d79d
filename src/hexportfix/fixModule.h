// One module through hexportfix: the check of hexport -W, the fixes of the
// warnings whose kind has one, and the check again on the result, where a
// fix that makes a new warning appear is let go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source/textEdits.h"

struct warningKind;

// A line of the report, placed in the text as fixed.
struct fixReport {
  const warningKind* kind;
  unsigned long line;
  size_t column;
  bool fixed;  // a note of a fix made; else a warning left
};

struct fixOutcome {
  // The module could not be checked: the check's own diagnostic, and no
  // fix is made.
  bool failed = false;
  std::string failure;
  std::vector<textEdit> edits;    // that fix the text, sorted and apart
  std::vector<fixReport> report;  // in the order of their places
  bool warningsLeft = false;
};

// name is the module's name as given, which some rules read; the text is
// that of lines, which the caller keeps for the diff.
fixOutcome fixModule(const std::string& name, const textLines& lines);

// The text with the outcome's edits made.
std::string fixedText(std::string_view text, const fixOutcome& o);
// Whether the edits change a byte.
bool changesText(std::string_view text, const fixOutcome& o);
