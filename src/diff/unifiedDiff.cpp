#include "diff/unifiedDiff.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "source/text.h"
#include "source/textEdits.h"
#include "source/textLines.h"

namespace {

constexpr long context = 3;

// The lines of a text, each with its LF; the last lacks one when the text
// does not end in LF.
txt::pieceList linesOf(std::string_view text) {
  txt::pieceList lines;
  txt::split(text, lines, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (size_t n = 0; n + 1 < lines.size(); ++n) lines[n] = {lines[n].data(), lines[n].size() + 1};
  if (!lines.empty() && lines.back().data() + lines.back().size() < text.data() + text.size())
    lines.back() = {lines.back().data(), lines.back().size() + 1};
  return lines;
}

// Equal lines get equal numbers, so that the search compares integers.
// A line that the other text lacks can only be deleted or inserted; the
// search sees only the lines that both texts hold (no shortest edit changes
// by it), which makes a rewritten header cost no more than an edited one.
struct numberedTexts {
  std::vector<int> a, b;           // the numbers of the shared lines
  std::vector<long> aAt, bAt;      // where each of them stands in its text
  std::vector<bool> aOnly, bOnly;  // lines that the other text lacks
};

numberedTexts numberLines(const txt::pieceList& oldLines, const txt::pieceList& newLines) {
  std::unordered_map<std::string_view, int> numbers;
  std::vector<int> oldNumbers, newNumbers;
  for (std::string_view line : oldLines)
    oldNumbers.push_back(numbers.emplace(line, static_cast<int>(numbers.size())).first->second);
  for (std::string_view line : newLines)
    newNumbers.push_back(numbers.emplace(line, static_cast<int>(numbers.size())).first->second);
  std::vector<bool> inOld(numbers.size()), inNew(numbers.size());
  for (int n : oldNumbers) inOld[n] = true;
  for (int n : newNumbers) inNew[n] = true;
  numberedTexts t;
  for (size_t x = 0; x < oldNumbers.size(); ++x) {
    t.aOnly.push_back(!inNew[oldNumbers[x]]);
    if (!t.aOnly.back()) t.a.push_back(oldNumbers[x]), t.aAt.push_back(static_cast<long>(x));
  }
  for (size_t y = 0; y < newNumbers.size(); ++y) {
    t.bOnly.push_back(!inOld[newNumbers[y]]);
    if (!t.bOnly.back()) t.b.push_back(newNumbers[y]), t.bAt.push_back(static_cast<long>(y));
  }
  return t;
}

// The linear-space form of the O(ND) search: find a point on a shortest
// edit path by searching from both corners at once, then solve the two
// halves. The result is a flag per line: deleted from a, inserted into b.
class shortestEdit {
 public:
  shortestEdit(const std::vector<int>& a, const std::vector<int>& b)
      : a_(a), b_(b), deleted(a.size()), inserted(b.size()) {
    size_t most = a.size() + b.size() + 3;
    forward_.resize(2 * most);
    backward_.resize(2 * most);
    solve(0, static_cast<long>(a.size()), 0, static_cast<long>(b.size()));
  }

 private:
  const std::vector<int>& a_;
  const std::vector<int>& b_;
  std::vector<long> forward_, backward_;

 public:
  std::vector<bool> deleted, inserted;

 private:
  struct point {
    long x, y;
  };

  void solve(long aLo, long aHi, long bLo, long bHi) {
    while (aLo < aHi && bLo < bHi && a_[aLo] == b_[bLo]) ++aLo, ++bLo;
    while (aLo < aHi && bLo < bHi && a_[aHi - 1] == b_[bHi - 1]) --aHi, --bHi;
    if (aLo == aHi) {
      for (long y = bLo; y < bHi; ++y) inserted[y] = true;
    } else if (bLo == bHi) {
      for (long x = aLo; x < aHi; ++x) deleted[x] = true;
    } else {
      // Trimmed ends leave at least two edits, so each half holds fewer
      // than the whole and the recursion ends.
      point mid = middle(aLo, aHi, bLo, bHi);
      solve(aLo, mid.x, bLo, mid.y);
      solve(mid.x, aHi, mid.y, bHi);
    }
  }

  // A point that a shortest path from (aLo,bLo) to (aHi,bHi) passes.
  point middle(long aLo, long aHi, long bLo, long bHi) {
    const long n = aHi - aLo, m = bHi - bLo, delta = n - m;
    const bool odd = (delta & 1) != 0;
    const long offset = (n + m + 1) / 2 + 1;
    long* vf = forward_.data() + offset;
    long* vb = backward_.data() + offset;
    vf[1] = 0;
    vb[1] = 0;
    for (long d = 0;; ++d) {
      for (long k = -d; k <= d; k += 2) {
        long x = (k == -d || (k != d && vf[k - 1] < vf[k + 1])) ? vf[k + 1] : vf[k - 1] + 1;
        long y = x - k;
        while (x < n && y < m && a_[aLo + x] == b_[bLo + y]) ++x, ++y;
        vf[k] = x;
        long kr = delta - k;
        if (odd && kr >= -(d - 1) && kr <= d - 1 && vf[k] + vb[kr] >= n)
          return {aLo + x, bLo + x - k};
      }
      for (long kr = -d; kr <= d; kr += 2) {
        long x = (kr == -d || (kr != d && vb[kr - 1] < vb[kr + 1])) ? vb[kr + 1] : vb[kr - 1] + 1;
        long y = x - kr;
        while (x < n && y < m && a_[aHi - 1 - x] == b_[bHi - 1 - y]) ++x, ++y;
        vb[kr] = x;
        long k = delta - kr;
        if (!odd && k >= -d && k <= d && vf[k] + vb[kr] >= n) return {aHi - x, bHi - y};
      }
    }
  }
};

// One run of deleted lines a[a0,a1) replaced by inserted lines b[b0,b1).
struct change {
  long a0, a1, b0, b1;
};

// The flags of the whole texts: the lines only one text holds, and those
// the search deleted or inserted.
struct editFlags {
  std::vector<bool> deleted, inserted;
};

editFlags flagsOf(const numberedTexts& t) {
  shortestEdit edit(t.a, t.b);
  editFlags flags{t.aOnly, t.bOnly};
  for (size_t x = 0; x < t.a.size(); ++x) flags.deleted[t.aAt[x]] = edit.deleted[x];
  for (size_t y = 0; y < t.b.size(); ++y) flags.inserted[t.bAt[y]] = edit.inserted[y];
  return flags;
}

std::vector<change> changesOf(const editFlags& edit) {
  std::vector<change> changes;
  const long n = static_cast<long>(edit.deleted.size()),
             m = static_cast<long>(edit.inserted.size());
  long x = 0, y = 0;
  while (x < n || y < m) {
    if (x < n && y < m && !edit.deleted[x] && !edit.inserted[y]) {
      ++x, ++y;
      continue;
    }
    change c{x, x, y, y};
    while (x < n && edit.deleted[x]) ++x;
    while (y < m && edit.inserted[y]) ++y;
    c.a1 = x;
    c.b1 = y;
    changes.push_back(c);
  }
  return changes;
}

// What the hunks are written from: the old text's lines by number, the new
// lines that the changes insert, and where the old text ends.
class hunkSource {
 public:
  virtual std::string_view oldLine(long x) const = 0;
  virtual std::string_view newLine(long y) const = 0;
  // n, or the number of old lines when there are fewer.
  virtual long oldLinesUpTo(long n) const = 0;

 protected:
  ~hunkSource() = default;
};

// A hunk's range: "START,COUNT", or "START" for one line; an empty range
// names the line before it.
std::string rangeOf(long start, long count) {
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

void addLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

// The hunk of changes [first,last], with context around them.
void addHunk(std::string& out, const hunkSource& lines, const change* first, const change* last) {
  long aStart = std::max(0L, first->a0 - context), aEnd = lines.oldLinesUpTo(last->a1 + context);
  long bStart = first->b0 - (first->a0 - aStart), bEnd = last->b1 + (aEnd - last->a1);
  out += "@@ -" + rangeOf(aStart, aEnd - aStart) + " +" + rangeOf(bStart, bEnd - bStart) + " @@\n";
  long x = aStart;
  for (const change* c = first; c <= last; ++c) {
    for (; x < c->a0; ++x) addLine(out, ' ', lines.oldLine(x));
    for (; x < c->a1; ++x) addLine(out, '-', lines.oldLine(x));
    for (long y = c->b0; y < c->b1; ++y) addLine(out, '+', lines.newLine(y));
  }
  for (; x < aEnd; ++x) addLine(out, ' ', lines.oldLine(x));
}

std::string diffOf(std::string_view oldLabel, std::string_view newLabel, const hunkSource& lines,
                   const std::vector<change>& changes) {
  std::string out = "--- " + std::string(oldLabel) + "\n+++ " + std::string(newLabel) + "\n";
  // Changes whose contexts would touch share a hunk.
  for (size_t first = 0; first < changes.size();) {
    size_t last = first;
    while (last + 1 < changes.size() && changes[last + 1].a0 - changes[last].a1 <= 2 * context)
      ++last;
    addHunk(out, lines, &changes[first], &changes[last]);
    first = last + 1;
  }
  return out;
}

// Whether no line of the one stands in the other, looked at only for a few
// lines: then each is deleted or inserted, as the search would find.
bool noLineShared(const txt::pieceList& oldLines, const txt::pieceList& newLines) {
  if (oldLines.size() * newLines.size() > 64) return false;
  for (std::string_view a : oldLines)
    for (std::string_view b : newLines)
      if (a == b) return false;
  return true;
}

// The lines a fix rewrote, as most regions of edits hold, are one change
// without the search.
std::vector<change> changesBetween(const txt::pieceList& oldLines, const txt::pieceList& newLines) {
  if (!noLineShared(oldLines, newLines)) return changesOf(flagsOf(numberLines(oldLines, newLines)));
  if (oldLines.empty() && newLines.empty()) return {};
  return {{0, static_cast<long>(oldLines.size()), 0, static_cast<long>(newLines.size())}};
}

class wholeTexts final : public hunkSource {
 public:
  wholeTexts(std::string_view oldText, std::string_view newText)
      : old(linesOf(oldText)), now(linesOf(newText)) {}
  std::string_view oldLine(long x) const override { return old[static_cast<size_t>(x)]; }
  std::string_view newLine(long y) const override { return now[static_cast<size_t>(y)]; }
  long oldLinesUpTo(long n) const override { return std::min(n, static_cast<long>(old.size())); }
  const txt::pieceList old, now;
};

// The whole lines that edits touch, each run with the lines that take its
// place, and the old text's lines found around them as the hunks ask.
class editedRegions final : public hunkSource {
 public:
  editedRegions(const textLines& old, const std::vector<textEdit>& edits);
  std::string_view oldLine(long x) const override {
    return old_.whole(static_cast<unsigned long>(x) + 1);
  }
  std::string_view newLine(long y) const override;
  // From the count, not by finding line n: the hunk then asks for its
  // lines from the first on, which the old lines find by walking on.
  long oldLinesUpTo(long n) const override { return n >= 1 && n <= oldCount_ ? n : oldCount_; }
  std::vector<change> changes;

 private:
  struct region {
    unsigned long first, last;  // old lines, 1-based
    std::vector<textEdit> edits;
    std::string text;  // what takes their place
    txt::pieceList lines;
    long b0;  // where its new lines begin, 0-based
  };
  void addChanges(region& r, long& shift);

  const textLines& old_;
  const long oldCount_;
  std::vector<region> regions_;
};

// A region runs from the line an edit begins on to the line of the first
// byte it keeps, so that its new text ends where its old one does.
editedRegions::editedRegions(const textLines& old, const std::vector<textEdit>& edits)
    : old_(old), oldCount_(static_cast<long>(old.count())) {
  for (const textEdit& e : edits) {
    unsigned long first = old.lineOf(e.from), last = old.lineOf(e.to);
    if (regions_.empty() || first > regions_.back().last)
      regions_.push_back({first, last, {}, {}, {}, 0});
    region& r = regions_.back();
    r.last = std::max(r.last, last);
    r.edits.push_back(e);
  }
  long shift = 0;
  for (region& r : regions_) addChanges(r, shift);
}

void editedRegions::addChanges(region& r, long& shift) {
  size_t from = old_.start(r.first), to = old_.start(r.last + 1);
  for (textEdit& e : r.edits) e.from -= from, e.to -= from;
  std::string_view was = old_.text().substr(from, to - from);
  r.text = applyEdits(was, r.edits);
  r.lines = linesOf(r.text);
  txt::pieceList oldLines = linesOf(was);
  long a = static_cast<long>(r.first) - 1;
  r.b0 = a + shift;
  // A change that meets the one before it is one run with it, as the
  // search over the whole texts would give it.
  for (change c : changesBetween(oldLines, r.lines)) {
    change moved{c.a0 + a, c.a1 + a, c.b0 + r.b0, c.b1 + r.b0};
    if (!changes.empty() && changes.back().a1 == moved.a0 && changes.back().b1 == moved.b0)
      changes.back().a1 = moved.a1, changes.back().b1 = moved.b1;
    else changes.push_back(moved);
  }
  shift += static_cast<long>(r.lines.size()) - static_cast<long>(oldLines.size());
}

std::string_view editedRegions::newLine(long y) const {
  auto after = std::upper_bound(regions_.begin(), regions_.end(), y,
                                [](long n, const region& r) { return n < r.b0; });
  const region& r = *(after - 1);
  return r.lines[static_cast<size_t>(y - r.b0)];
}

}  // namespace

std::string unifiedDiff(std::string_view oldLabel, std::string_view newLabel,
                        std::string_view oldText, std::string_view newText) {
  if (oldText == newText) return {};
  wholeTexts lines(oldText, newText);
  return diffOf(oldLabel, newLabel, lines, changesBetween(lines.old, lines.now));
}

std::string unifiedDiff(std::string_view oldLabel, std::string_view newLabel, const textLines& old,
                        const std::vector<textEdit>& edits) {
  editedRegions lines(old, edits);
  if (lines.changes.empty()) return {};
  return diffOf(oldLabel, newLabel, lines, lines.changes);
}
