#include "hexportfix/fixModule.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "code/codeScan.h"
#include "hexportfix/checkInParts.h"
#include "source/lineScan.h"
#include "source/text.h"
#include "source/textEdits.h"
#include "source/textLines.h"
#include "streams/byteInput.h"
#include "warnings/warningKinds.h"

namespace {

// The module as the first check reads it: the fixes then ask for lines
// anywhere in it, and the line feeds are counted a lent block at a time
// just before the check reads that block, so that the count costs no pass
// of its own over the text. The check sees the bytes that memoryInput
// gives, in the same blocks.
class countingInput final : public byteInput {
 public:
  explicit countingInput(const textLines& lines) : lines_(lines), in_(lines.text()) {}
  long readSome(char* buf, size_t n) override {
    lines_.countThrough(handed_);
    long got = in_.readSome(buf, n);
    if (got > 0) handed_ += static_cast<size_t>(got);
    return got;
  }
  bool lendSome(std::string_view& bytes) override {
    lines_.countThrough(handed_);
    in_.lendSome(bytes);
    handed_ += bytes.size();
    return true;
  }

 private:
  const textLines& lines_;
  memoryInput in_;
  size_t handed_ = 0;
};

// The line a fatal diagnostic names, "line 0 (NR=N): ...", or 0.
unsigned long fatalLine(const std::string& diagnostic) {
  size_t at = diagnostic.find("(NR=");
  if (at == std::string::npos) return 0;
  return std::strtoul(diagnostic.c_str() + at + 4, nullptr, 10);
}

// Whether a line ends in a backslash, blanks after it or not: compilers
// go on with the next line, so the two are one.
bool continues(std::string_view line) {
  while (!line.empty() && (txt::isBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
  return !line.empty() && line.back() == '\\';
}

// The lines that begin inside a block comment or a raw string, or leave one
// open. The check reads every piece as if it began in code, but there the
// bytes are the comment's or the string's, and moving a comment's
// delimiters or a line break would change where either ends. Found only in
// a module that may hold one, as far into it as asked.
//
// A line changes the scanner's state only where it holds what opens or
// closes one: in code a "/*" or a quote after R, in a comment a "*/", in a
// raw string a quote. The scan leaps from one such place to the next and
// shows the scanner only the lines that hold one, so that the lines
// between, most of a module, cost no look of their own. Each run of lines
// that some comment or raw string spans is kept as the byte range from its
// first line's start to its last line's end.
//
// A backslash before a line's end splices the next line to it: the
// scanner is shown the lines so joined as one, since a literal or comment
// may go on across the splice, or a "/" and a "*" meet there. Inside a raw
// string a splice is the string's bytes; where a splice and a raw string
// share a joined line, the rest of the module counts as spanned.
class nonCodeLines {
 public:
  explicit nonCodeLines(std::string_view text)
      : text_(text), opening_(findEitherPair(text, 0, "/*", "R\"")), may_(opening_ < text.size()) {}

  bool touch(const std::vector<textEdit>& edits) {
    if (!may_) return false;
    // The text's end is its last byte's line, as textLines has it.
    size_t last = text_.size() - 1;
    for (const textEdit& e : edits)
      if (spanned(std::min(e.from, last), std::min(e.to, last))) return true;
    return false;
  }

 private:
  struct span {
    size_t from, to;  // the first line's start, the last line's end
  };

  // Whether a run of spanned lines shares a line with the bytes from..to;
  // the run under way spans every line scanned from its start on.
  bool spanned(size_t from, size_t to) {
    scanThrough(to);
    if (scanner_.inNonCode() && to >= open_) return true;
    auto after = std::upper_bound(spans_.begin(), spans_.end(), to,
                                  [](size_t at, const span& s) { return at < s.from; });
    return after != spans_.begin() && std::prev(after)->to >= from;
  }

  // Scans on until the state at the end of the line that holds offset is
  // known.
  void scanThrough(size_t offset) {
    while (next_ <= offset && next_ < text_.size()) {
      size_t at = changeFrom();
      size_t end = found(text_.find('\n', at));
      if (!scanner_.inRawString() && spliceFrom() < end) {
        scanJoined(lineStart(std::min(at, spliceFrom())));
        continue;
      }
      bool raw = scanner_.inRawString();
      if (scanner_.inNonCode() || !closesItsComments(at, end)) scanLine({lineStart(at), end});
      // Past the raw string's end the splices count again.
      if (raw && !scanner_.inRawString() && continues(text_.substr(at, end - at)))
        return spanToTheEnd(lineStart(at));
      next_ = end + 1;
    }
  }

  // The first backslash from next_ on that splices its line to the next
  // (blanks or a carriage return may stand between it and the line feed),
  // or the text's end; searched again only once the scan is past it.
  size_t spliceFrom() {
    if (splice_ != unknown && splice_ >= next_) return splice_;
    for (size_t at = text_.find('\\', next_); at != std::string_view::npos;
         at = text_.find('\\', at + 1))
      if (splices(at)) return splice_ = at;
    return splice_ = text_.size();
  }

  // Whether only blanks and carriage returns stand between the backslash
  // at `at` and the next line feed.
  bool splices(size_t at) const {
    size_t after = at + 1;
    while (after < text_.size() && (txt::isBlank(text_[after]) || text_[after] == '\r')) ++after;
    return after < text_.size() && text_[after] == '\n';
  }

  // Scans the lines from `start` that splices join, as one.
  void scanJoined(size_t start) {
    std::string joined;
    size_t from = start, end = start;
    for (;;) {
      end = found(text_.find('\n', from));
      std::string_view line = text_.substr(from, end - from);
      if (!continues(line) || end == text_.size()) {
        joined += line;
        break;
      }
      joined += line.substr(0, line.rfind('\\'));
      from = end + 1;
    }
    if (joined.find("R\"") != std::string::npos) return spanToTheEnd(start);
    scanLine({start, end}, joined);
    next_ = end + 1;
  }

  // Counts every line from `from` on as spanned.
  void spanToTheEnd(size_t from) {
    spans_.push_back({scanner_.inNonCode() ? open_ : from, text_.size()});
    scanner_.restart(false);
    next_ = text_.size();
  }

  // The first place from next_ on where the state may change, or the
  // text's end.
  size_t changeFrom() {
    if (scanner_.inComment()) return findEitherPair(text_, next_, "*/", "*/");
    if (scanner_.inRawString()) return found(text_.find('"', next_));
    if (opening_ < next_) opening_ = findEitherPair(text_, next_, "/*", "R\"");
    return opening_;
  }
  size_t found(size_t at) const { return at == std::string_view::npos ? text_.size() : at; }

  // The start of the line that holds offset, which is at or past next_.
  size_t lineStart(size_t offset) const {
    size_t start = std::min(offset, text_.size());
    while (start > next_ && text_[start - 1] != '\n') --start;
    return start;
  }

  // In code, a line that holds no quote after R and whose last "/*" has a
  // "*/" after it ends in code: whatever hides what on it, the last comment
  // it opens is closed. Most lines with a comment are such, and need no
  // scan. Nothing opens on the line before `at`, its first "/*" or quote
  // after R; its "/" bytes are few.
  bool closesItsComments(size_t at, size_t end) const {
    std::string_view s = text_.substr(at, end - at);
    if (s.substr(0, 2) != "/*" || s.find("R\"") != std::string_view::npos) return false;
    size_t lastOpen = 0, lastClose = 0;  // where their "/" stands
    for (size_t i = s.find('/', 1); i != std::string_view::npos; i = s.find('/', i + 1)) {
      if (i + 1 < s.size() && s[i + 1] == '*') lastOpen = i;
      if (s[i - 1] == '*') lastClose = i;
    }
    return lastClose >= lastOpen + 3;
  }

  // The lines before it are passed over as they are: inside a comment or a
  // raw string they stay spanned, in code they are not.
  void scanLine(span line) {
    scanLine(line, line.from < text_.size() ? text_.substr(line.from, line.to - line.from)
                                            : std::string_view());
  }
  // The same with the line's bytes as the scanner is to see them.
  void scanLine(span line, std::string_view bytes) {
    bool before = scanner_.inNonCode();
    if (line.from < text_.size()) scanner_.pass(bytes);
    bool after = scanner_.inNonCode();
    if (!before && after) open_ = line.from;
    if (before && (!after || line.from >= text_.size())) spans_.push_back({open_, line.to});
  }

  std::string_view text_;
  // The next "/*" or quote after R from where the scan stands in code, or
  // the text's end; with none at all no line is spanned.
  size_t opening_;
  bool may_;
  codeScanner scanner_;
  size_t next_ = 0;  // where the next line to scan starts
  size_t open_ = 0;  // where the run of spanned lines under way began
  std::vector<span> spans_;
  static constexpr size_t unknown = ~size_t{0};
  size_t splice_ = unknown;  // the splice found last
};

// Whether an edit begins right after a backslash, blanks between: the cut
// or join there would make a line continue on the next, as compilers read
// a backslash before a line end even with blanks after it.
bool afterBackslash(std::string_view text, const std::vector<textEdit>& edits) {
  for (const textEdit& e : edits) {
    size_t at = e.from;
    while (at > 0 && txt::isBlank(text[at - 1])) --at;
    if (at > 0 && text[at - 1] == '\\') return true;
  }
  return false;
}

// Whether a line ends inside a string or character literal: the check
// reads it as closed at the line's end, compilers do not, and a join or a
// comment moved to that end would land inside it. A quote that only
// separates digits counts too: such a fix is let go, never guessed.
bool endsInLiteral(std::string_view line) {
  codeScanner scanner;
  std::string_view code = scanner.scan(line).code;
  return std::count(code.begin(), code.end(), '"') % 2 != 0 ||
         std::count(code.begin(), code.end(), '\'') % 2 != 0;
}

// Where the white space from `at` on ends, as a compiler reads it.
size_t pastSpaces(std::string_view line, size_t at) {
  while (at < line.size() && txt::isSpace(line[at])) ++at;
  return at;
}

// Whether a compiler takes the line for a preprocessor line: its "#" (or
// the digraph "%:") may follow a vertical tab, a form feed or a comment,
// none of which the check counts as blanks.
bool preprocessorLine(std::string_view line) {
  size_t at = pastSpaces(line, 0);
  while (line.substr(at, 2) == "/*") {
    size_t close = line.find("*/", at + 2);
    if (close == std::string_view::npos) return false;
    at = pastSpaces(line, close + 2);
  }
  return line.substr(at, 1) == "#" || line.substr(at, 2) == "%:";
}

// Whether the line holds "??", which in a trigraph ("??/", "??=", ...)
// is a backslash or a "#" to a compiler in a strict C mode.
bool mayHoldTrigraph(std::string_view line) { return line.find("??") != std::string_view::npos; }

// Lines a fix does not touch: one that continues or is continued, a
// preprocessor line, whose bytes are the directive's whatever the check
// read as code; one that ends inside a literal; one that holds a carriage
// return not before its line feed, which a compiler may take for the end
// of a line; one that holds a 0x1A byte, which the check never sees, so
// that no fix knows where it must stay among the bytes it moves; or one
// that holds or follows what may be a trigraph.
bool unsureLine(const textLines& lines, unsigned long n) {
  std::string_view line = lines.content(n);
  std::string_view before = n > 1 ? lines.content(n - 1) : std::string_view();
  return continues(line) || continues(before) || preprocessorLine(line) ||
         line.find_first_of("\r\x1a") != std::string_view::npos || endsInLiteral(line) ||
         mayHoldTrigraph(line) || mayHoldTrigraph(before);
}

bool touchesUnsureLine(const textLines& lines, const std::vector<textEdit>& edits) {
  for (const textEdit& e : edits)
    for (unsigned long n = lines.lineOf(e.from); n <= lines.lineOf(e.to); ++n)
      if (unsureLine(lines, n)) return true;
  return false;
}

// The edits of every warning whose fix makes some and touches no line a
// fix must leave, by group: the index of its record.
std::vector<textEdit> fixesOf(std::string_view text, const textLines& lines,
                              const std::vector<warningRecord>& records) {
  std::vector<textEdit> all;
  nonCodeLines nonCode(text);
  for (size_t i = 0; i < records.size(); ++i) {
    const warningRecord& w = records[i];
    if (!w.kind->fix || !w.line) continue;
    std::vector<textEdit> mine;
    if (!w.kind->fix({text, lines, w}, mine) || afterBackslash(text, mine) ||
        touchesUnsureLine(lines, mine) || nonCode.touch(mine))
      continue;
    for (textEdit& e : mine) e.group = i;
    all.insert(all.end(), mine.begin(), mine.end());
  }
  return all;
}

// The groups of a sorted list whose edits touch those of the group before.
std::set<size_t> clashingGroups(const std::vector<textEdit>& all) {
  std::set<size_t> clash;
  for (size_t k = 1; k < all.size(); ++k) {
    std::vector<textEdit> pair{all[k - 1], all[k]};
    if (all[k].group != all[k - 1].group && !editsApart(pair)) clash.insert(all[k].group);
  }
  return clash;
}

// The fixes' edits, sorted; a group that touches another's bytes is let go.
std::vector<textEdit> editsOf(std::string_view text, const textLines& lines,
                              const std::vector<warningRecord>& records, bool& letGo) {
  std::vector<textEdit> all = fixesOf(text, lines, records);
  sortEdits(all);
  for (;;) {
    std::set<size_t> clash = clashingGroups(all);
    if (clash.empty()) return all;
    letGo = true;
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
                                       const editMap& moves, const editedLines& after) {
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
std::set<size_t> groupsWithin(const std::vector<textEdit>& edits, const editMap& moves,
                              const editedLines& after, unsigned long first, unsigned long last) {
  std::set<size_t> found;
  size_t from = after.start(first), to = after.start(last + 1);
  for (size_t k = 0; k < edits.size(); ++k) {
    size_t at = moves.placeOf(k);
    if (!first || (at <= to && at + edits[k].text.size() >= from)) found.insert(edits[k].group);
  }
  return found;
}

// Where the bytes and lines of the text go under a list of edits; the
// list must outlive it.
struct placesAfter {
  placesAfter(const textLines& before, const std::vector<textEdit>& edits)
      : moves(edits), after(before, edits) {}
  editMap moves;
  editedLines after;
};

// The last attempt's places are those of the report: made once.
struct attempt {
  std::vector<textEdit> edits;
  checked result;
  std::unique_ptr<placesAfter> places;
};

// Whether the fixed text warns of a kind that has a fix more often than
// the warnings left unfixed account for: the fixes made brought a piece to
// light that a round on the fixed text can fix.
bool revealed(const std::vector<warningRecord>& records, const std::set<size_t>& fixed,
              const std::vector<warningRecord>& after) {
  std::map<const warningKind*, long> left;
  for (size_t i = 0; i < records.size(); ++i)
    if (!fixed.count(i)) ++left[records[i].kind];
  for (const warningRecord& w : after)
    if (w.kind->fix && --left[w.kind] < 0) return true;
  return false;
}

// The groups whose edits stand near a warning that the fixed text gives
// and the text before did not account for, or near a fatal error.
std::set<size_t> culpritsOf(const attempt& a, const checked& first, const std::set<size_t>& kept,
                            const textLines& before) {
  const editMap& moves = a.places->moves;
  const editedLines& after = a.places->after;
  std::set<size_t> culprits;
  if (a.result.fatal) {
    unsigned long line = fatalLine(a.result.diagnostic);
    return groupsWithin(a.edits, moves, after, line, line);
  }
  std::map<placeKey, long> expected = expectedAfter(first.records, kept, before, moves, after);
  for (const warningRecord& w : a.result.records) {
    long& left = expected[{w.kind, w.line}];
    if (left-- > 0) continue;
    std::set<size_t> near =
        groupsWithin(a.edits, moves, after, w.opened ? w.opened : w.line, w.line);
    culprits.insert(near.begin(), near.end());
  }
  return culprits;
}

// The edits of the kept groups, checked, and the groups let go until the
// check finds no warning that the fixes made appear.
attempt settle(const std::string& name, const textLines& before, const checked& first,
               const std::vector<textEdit>& edits, std::set<size_t>& kept, bool& letGo) {
  attempt a;
  for (;;) {
    a.places.reset();
    a.edits = withGroups(edits, kept);
    if (kept.empty()) {
      a.result = first;
      return a;
    }
    a.places.reset(new placesAfter(before, a.edits));
    a.result = checkEdited(name, before, first, a.edits, a.places->after);
    std::set<size_t> culprits = culpritsOf(a, first, kept, before);
    if (culprits.empty() && !a.result.fatal) return a;
    if (culprits.empty()) culprits = kept;
    for (size_t g : culprits) kept.erase(g);
    letGo = true;
  }
}

// A note for each fix made, at its place in the fixed text, and a warning
// for each left, in the order of their places.
void reportRound(const attempt& a, const checked& first, const std::set<size_t>& kept,
                 const textLines& before, fixOutcome& out) {
  const editMap& moves = a.places->moves;
  const editedLines& after = a.places->after;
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
}

// One round: the check, the fixes, and the checks that let go of the fixes
// that make a warning appear. letGo tells whether any was let go, or the
// fixes brought another to light.
fixOutcome fixRound(const std::string& name, const textLines& before, bool& letGo) {
  letGo = false;
  fixOutcome out;
  countingInput whole(before);
  checked first = checkWhole(name, whole);
  if (first.fatal) {
    out.failed = true;
    out.failure = first.diagnostic;
    return out;
  }
  std::vector<textEdit> edits = editsOf(before.text(), before, first.records, letGo);
  std::set<size_t> kept;
  for (const textEdit& e : edits) kept.insert(e.group);
  attempt a = settle(name, before, first, edits, kept, letGo);
  if (revealed(first.records, kept, a.result.records)) letGo = true;
  if (!a.places) a.places.reset(new placesAfter(before, a.edits));
  reportRound(a, first, kept, before, out);
  out.edits = std::move(a.edits);
  return out;
}

// A fix let go for another's sake may apply once the others are made, as
// a second run would find: rounds on the fixed text go on until one
// changes nothing. Only then are texts put together, and the edit is the
// one run of bytes that the rounds changed. A round may bring only one
// more piece to light (marks whose heads run on into the next mark's line
// come apart one a round), so the rounds are bounded by the lines, not by
// a small count: a bound any run could reach would leave a second run
// something to fix. The bound only guards against fixes that undo one
// another, which the check of each round keeps from happening.
unsigned long mostRounds(const textLines& lines) { return lines.count() + 8; }

std::vector<fixReport> notesOf(const fixOutcome& o) {
  std::vector<fixReport> notes;
  for (const fixReport& r : o.report)
    if (r.fixed) notes.push_back(r);
  return notes;
}

// A note's place in the text that the edits make of it.
void moveNotes(std::vector<fixReport>& notes, const textLines& was, const fixOutcome& o,
               const textLines& now) {
  editMap moves(o.edits);
  for (fixReport& n : notes) {
    size_t at = moves.moved(was.start(n.line) + n.column - 1);
    n.line = now.lineOf(at);
    n.column = at - now.start(n.line) + 1;
  }
}

textEdit changedRun(std::string_view from, std::string_view to) {
  size_t head = 0, tail = 0;
  while (head < from.size() && head < to.size() && from[head] == to[head]) ++head;
  while (tail < from.size() - head && tail < to.size() - head &&
         from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
    ++tail;
  return {head, from.size() - tail, std::string(to.substr(head, to.size() - tail - head)), 0};
}

// What the rounds made of the text, as one edit: the notes of every
// round's fixes and the warnings the last round left, in the text's order.
fixOutcome roundsTogether(std::string_view text, const std::string& now,
                          const std::vector<fixReport>& notes, const fixOutcome& last) {
  fixOutcome out;
  out.edits.push_back(changedRun(text, now));
  out.report = notes;
  for (const fixReport& r : last.report)
    if (!r.fixed) out.report.push_back(r), out.warningsLeft = true;
  std::stable_sort(out.report.begin(), out.report.end(),
                   [](const fixReport& x, const fixReport& y) {
                     return x.line != y.line ? x.line < y.line : x.column < y.column;
                   });
  return out;
}

}  // namespace

// Whether a warning that the round left has a fix: the fixes it made may
// have cleared the way for it (a mark taken off the line after a split
// head, say), as a second run would find.
bool fixableLeft(const fixOutcome& o) {
  for (const fixReport& r : o.report)
    if (!r.fixed && r.kind->fix) return true;
  return false;
}

fixOutcome fixModule(const std::string& name, const textLines& lines) {
  bool letGo = false;
  fixOutcome first = fixRound(name, lines, letGo);
  if (first.failed || (!letGo && !fixableLeft(first)) || !changesText(lines.text(), first))
    return first;
  std::vector<fixReport> notes = notesOf(first);
  std::string now = fixedText(lines.text(), first);
  fixOutcome last = first;
  const unsigned long bound = mostRounds(lines);
  for (unsigned long round = 1; round < bound; ++round) {
    textLines nowLines(now);
    fixOutcome next = fixRound(name, nowLines, letGo);
    if (next.failed) break;
    last = next;
    if (!changesText(now, next)) break;
    std::string after = fixedText(now, next);
    textLines afterLines(after);
    moveNotes(notes, nowLines, next, afterLines);
    std::vector<fixReport> more = notesOf(next);
    notes.insert(notes.end(), more.begin(), more.end());
    now = std::move(after);
  }
  return roundsTogether(lines.text(), now, notes, last);
}

std::string fixedText(std::string_view text, const fixOutcome& o) {
  return applyEdits(text, o.edits);
}

bool changesText(std::string_view text, const fixOutcome& o) {
  for (const textEdit& e : o.edits)
    if (text.substr(e.from, e.to - e.from) != e.text) return true;
  return false;
}
