// The fixes of the kinds that have one, each a small function that turns a
// warning into edits of the module's text (textEdits.h). The table of kinds
// points at them; a fix that cannot be sure of its edit makes none, and the
// warning stays. A fix changes only blanks, line breaks, the place of a
// comment and the marks (and inserts "extern"): never a token of the
// module's program.
#pragma once

#include <string_view>
#include <vector>

#include "source/textEdits.h"
#include "source/textLines.h"

struct warningRecord;

// The text a warning is about, whole, and the warning.
struct fixSite {
  std::string_view text;
  const textLines& lines;
  const warningRecord& warning;
};

using warningFix = bool (*)(const fixSite& at, std::vector<textEdit>& out);

bool braceToNextLine(const fixSite& at, std::vector<textEdit>& out);
bool joinHead(const fixSite& at, std::vector<textEdit>& out);
bool commentAbovePiece(const fixSite& at, std::vector<textEdit>& out);
bool directiveToNextLine(const fixSite& at, std::vector<textEdit>& out);
bool dropMark(const fixSite& at, std::vector<textEdit>& out);
bool externAfterMark(const fixSite& at, std::vector<textEdit>& out);
bool joinMarkToLine(const fixSite& at, std::vector<textEdit>& out);
bool commentToLineEnd(const fixSite& at, std::vector<textEdit>& out);
bool blankLineBefore(const fixSite& at, std::vector<textEdit>& out);
bool lineBeforeMark(const fixSite& at, std::vector<textEdit>& out);
bool semicolonToBrace(const fixSite& at, std::vector<textEdit>& out);
