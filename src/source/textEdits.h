// Edits of a text held in memory: each replaces a byte range with new
// bytes. A list is applied in one pass, so that its offsets all name the
// text as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "source/textLines.h"

struct textEdit {
  size_t from = 0, to = 0;  // the range [from, to) of the old text
  std::string text;         // what takes its place
  size_t group = 0;         // the caller's tag: the edits that stand or fall together
};

// Sorted by from, an insertion before a replacement at the same place;
// identical edits count once.
void sortEdits(std::vector<textEdit>& edits);
// Whether no two edits of a sorted list touch the same bytes.
bool editsApart(const std::vector<textEdit>& edits);
// The text with every edit of a sorted list made, each edit's place in it
// noted in at (its first byte there), in the list's order.
std::string applyEdits(std::string_view text, const std::vector<textEdit>& edits,
                       std::vector<size_t>* at = nullptr);
// The text with every edit of a sorted list made, as the pieces that make
// it up in order (views of the old text and of the edits): nothing copied.
std::vector<std::string_view> editedPieces(std::string_view text,
                                           const std::vector<textEdit>& edits);
// Where a byte of the old text ends up in the new, for a sorted list that
// is apart: past an insertion at its place, at the start of a replacement
// that takes it. Found by halving, so that many look-ups stay cheap.
class editMap {
 public:
  explicit editMap(const std::vector<textEdit>& edits);
  size_t moved(size_t offset) const;
  // Where the new bytes of edit k begin.
  size_t placeOf(size_t k) const;

 private:
  const std::vector<textEdit>& edits_;
  std::vector<long> shiftBefore_;  // what the edits before each add
};

// The lines of the text that a sorted list of edits that is apart makes,
// found from the old text's lines without the new text being made.
class editedLines {
 public:
  editedLines(const textLines& before, const std::vector<textEdit>& edits);
  // As textLines gives them.
  size_t start(unsigned long line) const;
  unsigned long lineOf(size_t offset) const;

 private:
  struct piece {
    size_t at;              // where it begins in the new text
    bool old;               // a part of the old text left as it was, or an edit's text
    size_t from;            // for an old part, where it begins there
    std::string_view text;  // for an edit's text
    size_t length;
    unsigned long feedsBefore;  // the new text's line feeds before it
    unsigned long oldFeeds;     // for an old part, the old text's line feeds before it
  };
  unsigned long breaksBefore(size_t offset) const;
  void add(piece p);

  const textLines& before_;
  std::vector<piece> pieces_;
  size_t size_ = 0;
  unsigned long feeds_ = 0;
};
