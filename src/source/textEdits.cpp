#include "source/textEdits.h"

#include <algorithm>

void sortEdits(std::vector<textEdit>& edits) {
  std::stable_sort(edits.begin(), edits.end(), [](const textEdit& a, const textEdit& b) {
    return a.from != b.from ? a.from < b.from : (a.to - a.from) < (b.to - b.from);
  });
  edits.erase(std::unique(edits.begin(), edits.end(),
                          [](const textEdit& a, const textEdit& b) {
                            return a.from == b.from && a.to == b.to && a.text == b.text;
                          }),
              edits.end());
}

// Two insertions at one place would leave their order to chance; an
// insertion right before a replacement is apart from it.
bool editsApart(const std::vector<textEdit>& edits) {
  for (size_t i = 1; i < edits.size(); ++i) {
    const textEdit &a = edits[i - 1], &b = edits[i];
    if (b.from < a.to || (b.from == a.from && a.from == a.to && b.from == b.to)) return false;
  }
  return true;
}

std::string applyEdits(std::string_view text, const std::vector<textEdit>& edits,
                       std::vector<size_t>* at) {
  std::string out;
  size_t grows = 0;
  for (const textEdit& e : edits) grows += e.text.size();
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
  shiftBefore_.push_back(shift);
}

size_t editMap::moved(size_t offset) const {
  auto after = std::upper_bound(edits_.begin(), edits_.end(), offset,
                                [](size_t p, const textEdit& e) { return p < e.from; });
  size_t k = static_cast<size_t>(after - edits_.begin());
  if (k > 0 && offset < edits_[k - 1].to) {
    const textEdit& e = edits_[k - 1];
    return static_cast<size_t>(long(e.from) + shiftBefore_[k - 1]);
  }
  return static_cast<size_t>(long(offset) + shiftBefore_[k]);
}
