// Edits of a text held in memory: each replaces a byte range with new
// bytes. A list is applied in one pass, so that its offsets all name the
// text as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
// Where a byte of the old text ends up in the new, for a sorted list that
// is apart: past an insertion at its place, at the start of a replacement
// that takes it. Found by halving, so that many look-ups stay cheap.
class editMap {
 public:
  explicit editMap(const std::vector<textEdit>& edits);
  size_t moved(size_t offset) const;

 private:
  const std::vector<textEdit>& edits_;
  std::vector<long> shiftBefore_;  // what the edits before each add
};
