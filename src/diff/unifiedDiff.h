// A unified diff of two texts, in the form patch -p1 applies: the lines a
// user reads to see what a rerun would change, and can apply as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source/textEdits.h"

class textLines;

// "--- OLDLABEL", "+++ NEWLABEL" and the hunks, three lines of context each.
// Lines end at LF (a CR stays part of its line); a text that does not end
// in LF gets "\ No newline at end of file" after its last line. The empty
// string when the texts are equal. The edits are a shortest script, found
// in memory linear in the number of lines.
std::string unifiedDiff(std::string_view oldLabel, std::string_view newLabel,
                        std::string_view oldText, std::string_view newText);
// The same diff of old and the text that a sorted list of edits that is
// apart makes of it, found from the edits: only the lines they touch are
// compared, each run with the lines that take its place, and only the
// lines around them are looked at.
std::string unifiedDiff(std::string_view oldLabel, std::string_view newLabel, const textLines& old,
                        const std::vector<textEdit>& edits);
