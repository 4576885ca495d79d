// The check of hexport -W on a module in memory, as hexportfix runs it:
// once on the module as read, keeping the places where the check stood
// idle, and then on the text that the fixes make of it, only over the
// parts where the edits may change what the check finds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "source/textEdits.h"
#include "warnings/warningRecord.h"

class byteInput;
class textLines;

// A place between two lines where the check of the whole module held
// nothing of the lines before it (extract/pieceWatch.h): the last line
// taken, and how many warnings the check had given by then.
struct idlePlace {
  unsigned long line;
  size_t warned;
};

struct checked {
  bool fatal = false;
  std::string diagnostic;              // without the tool's name
  std::vector<warningRecord> records;  // in the order the check gave them
  std::vector<idlePlace> idle;         // of checkWhole, in order
};

// The check of the whole module, its idle places kept.
checked checkWhole(const std::string& name, byteInput& in);

// What checkWhole gives on the text that a sorted list of edits that is
// apart makes of the text of before, whose checkWhole was first; after
// holds the lines of that text. The idle places are not kept.
checked checkEdited(const std::string& name, const textLines& before, const checked& first,
                    const std::vector<textEdit>& edits, const editedLines& after);
