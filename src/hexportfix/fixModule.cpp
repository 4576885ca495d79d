#include "hexportfix/fixModule.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "run.h"
#include "source/textEdits.h"
#include "source/textLines.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"
#include "warnings/warningKinds.h"
#include "warnings/warningSink.h"

namespace {

struct recordList final : warningSink {
  void warned(const warningRecord& w) override { records.push_back(w); }
  std::vector<warningRecord> records;
};

struct checked {
  bool fatal = false;
  std::string diagnostic;  // without the tool's name
  std::vector<warningRecord> records;
};

checked check(const std::string& name, std::string_view text) {
  memoryInput in(text);
  stringOutput err;
  recordList sink;
  checked c;
  c.fatal = checkModule(name, in, sink, err) != 0;
  c.records = std::move(sink.records);
  std::string_view message = err.bytes();
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
    message.remove_suffix(1);
  if (message.substr(0, 9) == "hexport: ") message.remove_prefix(9);
  c.diagnostic = message;
  return c;
}

// The line a fatal diagnostic names, "line 0 (NR=N): ...", or 0.
unsigned long fatalLine(const std::string& diagnostic) {
  size_t at = diagnostic.find("(NR=");
  if (at == std::string::npos) return 0;
  return std::strtoul(diagnostic.c_str() + at + 4, nullptr, 10);
}

// The edits of every warning whose fix makes some, by group: the index of
// its record. A group that touches another's bytes is let go.
std::vector<textEdit> editsOf(std::string_view text, const textLines& lines,
                              const std::vector<warningRecord>& records) {
  std::vector<textEdit> all;
  for (size_t i = 0; i < records.size(); ++i) {
    const warningRecord& w = records[i];
    if (!w.kind->fix || !w.line) continue;
    std::vector<textEdit> mine;
    if (!w.kind->fix({text, lines, w}, mine)) continue;
    for (textEdit& e : mine) e.group = i;
    all.insert(all.end(), mine.begin(), mine.end());
  }
  sortEdits(all);
  for (;;) {
    std::set<size_t> clash;
    for (size_t k = 1; k < all.size(); ++k) {
      std::vector<textEdit> pair{all[k - 1], all[k]};
      if (all[k].group != all[k - 1].group && !editsApart(pair)) clash.insert(all[k].group);
    }
    if (clash.empty()) return all;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const textEdit& e) { return clash.count(e.group) > 0; }),
              all.end());
  }
}

std::vector<textEdit> withGroups(const std::vector<textEdit>& edits, const std::set<size_t>& kept) {
  std::vector<textEdit> out;
  for (const textEdit& e : edits)
    if (kept.count(e.group)) out.push_back(e);
  return out;
}

using placeKey = std::pair<const warningKind*, unsigned long>;

// The warnings the result should have: those left unfixed, at their new
// lines.
std::map<placeKey, long> expectedAfter(const std::vector<warningRecord>& records,
                                       const std::set<size_t>& fixed, const textLines& before,
                                       const editMap& moves, const textLines& after) {
  std::map<placeKey, long> expected;
  for (size_t i = 0; i < records.size(); ++i) {
    if (fixed.count(i)) continue;
    const warningRecord& w = records[i];
    size_t at = moves.moved(before.offsetOf(w.line, w.column));
    ++expected[{w.kind, w.line ? after.lineOf(at) : 0}];
  }
  return expected;
}

// The groups whose new bytes lie within the lines first to last of the
// result; all of them when it names no line.
std::set<size_t> groupsWithin(const std::vector<textEdit>& edits, const std::vector<size_t>& at,
                              const textLines& after, unsigned long first, unsigned long last) {
  std::set<size_t> found;
  size_t from = after.start(first), to = after.start(last + 1);
  for (size_t k = 0; k < edits.size(); ++k)
    if (!first || (at[k] <= to && at[k] + edits[k].text.size() >= from))
      found.insert(edits[k].group);
  return found;
}

struct attempt {
  std::vector<textEdit> edits;
  std::string text;
  checked result;
};

}  // namespace

fixOutcome fixModule(const std::string& name, std::string_view text) {
  fixOutcome out;
  checked first = check(name, text);
  if (first.fatal) {
    out.failed = true;
    out.failure = first.diagnostic;
    return out;
  }
  textLines before(text);
  std::vector<textEdit> edits = editsOf(text, before, first.records);
  std::set<size_t> kept;
  for (const textEdit& e : edits) kept.insert(e.group);
  attempt a;
  for (;;) {
    a.edits = withGroups(edits, kept);
    std::vector<size_t> at;
    a.text = applyEdits(text, a.edits, &at);
    a.result = kept.empty() ? first : check(name, a.text);
    if (kept.empty()) break;
    textLines after(a.text);
    std::set<size_t> culprits;
    if (a.result.fatal) {
      unsigned long line = fatalLine(a.result.diagnostic);
      culprits = groupsWithin(a.edits, at, after, line, line);
    } else {
      editMap moves(a.edits);
      std::map<placeKey, long> expected = expectedAfter(first.records, kept, before, moves, after);
      for (const warningRecord& w : a.result.records) {
        long& left = expected[{w.kind, w.line}];
        if (left-- > 0) continue;
        std::set<size_t> near =
            groupsWithin(a.edits, at, after, w.opened ? w.opened : w.line, w.line);
        culprits.insert(near.begin(), near.end());
      }
    }
    if (culprits.empty() && !a.result.fatal) break;
    if (culprits.empty()) culprits = kept;
    for (size_t g : culprits) kept.erase(g);
  }
  out.text = std::move(a.text);
  textLines after(out.text);
  editMap moves(a.edits);
  for (size_t g : kept) {
    const warningRecord& w = first.records[g];
    size_t at = moves.moved(before.offsetOf(w.line, w.column));
    unsigned long line = after.lineOf(at);
    out.report.push_back({w.kind, line, at - after.start(line) + 1, true});
  }
  for (const warningRecord& w : a.result.records) {
    out.report.push_back({w.kind, w.line, w.column, false});
    out.warningsLeft = true;
  }
  std::stable_sort(out.report.begin(), out.report.end(),
                   [](const fixReport& x, const fixReport& y) {
                     return x.line != y.line ? x.line < y.line : x.column < y.column;
                   });
  return out;
}
