/*
 * Turns a list of byte-range edits into new text, or into answers about it, by walking the list
 * once from front to back. The list must first be sorted and found apart: the walks compute e.from
 * - kept unsigned, which wraps round if an edit begins before the last one ended. The classes and
 * the piece list keep references to or views of the edits and the old text, so both must outlive
 * them unchanged.
 */
#include "source/textEdits.h"

#include <algorithm>

void sortEdits(std::vector<textEdit>& edits) {
  std::stable_sort(edits.begin(), edits.end(), [](const textEdit& a, const textEdit& b) {
    return a.from != b.from ? a.from < b.from : (a.to - a.from) < (b.to - b.from);
  });
  // The group is not compared, so of equal neighbours the first stays, with its own tag.
  edits.erase(std::unique(edits.begin(), edits.end(),
                          [](const textEdit& a, const textEdit& b) {
                            return a.from == b.from && a.to == b.to && a.text == b.text;
                          }),
              edits.end());
}

// Two insertions at one place would leave their order to chance; an
// insertion right before a replacement is apart from it.
bool editsApart(const std::vector<textEdit>& edits) {
  // Neighbours are enough: in a sorted list that passes, each edit ends at or before the start of
  // the next.
  for (size_t i = 1; i < edits.size(); ++i) {
    const textEdit &a = edits[i - 1], &b = edits[i];
    if (b.from < a.to || (b.from == a.from && a.from == a.to && b.from == b.to)) return false;
  }
  return true;
}

std::vector<std::string_view> editedPieces(std::string_view text,
                                           const std::vector<textEdit>& edits) {
  std::vector<std::string_view> pieces;
  size_t kept = 0;
  for (const textEdit& e : edits) {
    pieces.push_back(text.substr(kept, e.from - kept));
    pieces.push_back(e.text);
    kept = e.to;
  }
  pieces.push_back(text.substr(kept));
  return pieces;
}

std::string applyEdits(std::string_view text, const std::vector<textEdit>& edits,
                       std::vector<size_t>* at) {
  std::string out;
  size_t grows = 0;
  for (const textEdit& e : edits) grows += e.text.size();
  // An upper bound, since the bytes the edits take out are not subtracted.
  out.reserve(text.size() + grows);
  if (at) at->clear();
  size_t kept = 0;
  for (const textEdit& e : edits) {
    out.append(text.substr(kept, e.from - kept));
    if (at) at->push_back(out.size());
    out.append(e.text);
    kept = e.to;
  }
  out.append(text.substr(kept));
  return out;
}

editMap::editMap(const std::vector<textEdit>& edits) : edits_(edits) {
  long shift = 0;
  for (const textEdit& e : edits) {
    shiftBefore_.push_back(shift);
    shift += long(e.text.size()) - long(e.to - e.from);
  }
  // One entry more than there are edits: the total shift, for offsets past the last edit.
  // Inserting 2 bytes at 3 and replacing [5,8) by 1 byte gives 0, 2, 0.
  shiftBefore_.push_back(shift);
}

size_t editMap::moved(size_t offset) const {
  auto after = std::upper_bound(edits_.begin(), edits_.end(), offset,
                                [](size_t p, const textEdit& e) { return p < e.from; });
  // k edits begin at or before offset, so only the last of them can cover it. With the edits
  // above, 3 moves to 5, 6 to the replacement's start at 7, and 8 stays 8.
  size_t k = static_cast<size_t>(after - edits_.begin());
  if (k > 0 && offset < edits_[k - 1].to) {
    const textEdit& e = edits_[k - 1];
    return static_cast<size_t>(long(e.from) + shiftBefore_[k - 1]);
  }
  return static_cast<size_t>(long(offset) + shiftBefore_[k]);
}

size_t editMap::placeOf(size_t k) const {
  return static_cast<size_t>(long(edits_[k].from) + shiftBefore_[k]);
}

editedLines::editedLines(const textLines& before, const std::vector<textEdit>& edits)
    : before_(before) {
  std::string_view text = before.text();
  size_t kept = 0;
  for (const textEdit& e : edits) {
    add({size_, true, kept, {}, e.from - kept, 0, 0});
    add({size_, false, 0, e.text, e.text.size(), 0, 0});
    kept = e.to;
  }
  add({size_, true, kept, {}, text.size() - kept, 0, 0});
}

void editedLines::add(piece p) {
  // Without empty pieces every at differs, so a search by offset finds one holder.
  if (p.length == 0) return;
  p.feedsBefore = feeds_;
  if (p.old) {
    p.oldFeeds = before_.breaksBefore(p.from);
    feeds_ += before_.breaksBefore(p.from + p.length) - p.oldFeeds;
  } else {
    feeds_ += lineFeeds(p.text);
  }
  size_ += p.length;
  pieces_.push_back(p);
}

unsigned long editedLines::breaksBefore(size_t offset) const {
  auto after = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                [](size_t o, const piece& p) { return o < p.at; });
  if (after == pieces_.begin()) return 0;
  const piece& p = *(after - 1);
  size_t into = std::min(offset - p.at, p.length);
  if (!p.old) return p.feedsBefore + lineFeeds(p.text.substr(0, into));
  return p.feedsBefore + before_.breaksBefore(p.from + into) - p.oldFeeds;
}

unsigned long editedLines::lineOf(size_t offset) const {
  if (size_ == 0) return 1;
  // An offset at or past the end counts as the last byte, so it stays on the line that a final
  // line feed ends.
  return 1 + breaksBefore(std::min(offset, size_ - 1));
}

// In the piece that holds the (line-1)th line feed.
size_t editedLines::start(unsigned long line) const {
  if (line < 1) return size_;
  if (line == 1) return 0;
  unsigned long feeds = line - 1;
  if (feeds > feeds_) return size_;
  auto holder = std::lower_bound(pieces_.begin(), pieces_.end(), feeds,
                                 [](const piece& p, unsigned long f) { return p.feedsBefore < f; });
  // The last piece with fewer than feeds line feeds before it. The first piece has 0 and feeds is
  // at least 1, so there is one. With counts 0, 2, 2, 3 and feeds 3, it is the third, and left is
  // 1.
  const piece& p = *(holder - 1);
  unsigned long left = feeds - p.feedsBefore;
  size_t past;
  if (p.old) {
    past = before_.start(p.oldFeeds + left + 1) - p.from;
  } else {
    past = 0;
    for (; left > 0; --left) past = p.text.find('\n', past) + 1;
  }
  return std::min(p.at + past, size_);
}
