#include "hexportfix/checkInParts.h"

#include <algorithm>
#include <utility>

#include "extract/pieceWatch.h"
#include "run.h"
#include "source/textLines.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"
#include "warnings/warningSink.h"

namespace {

struct recordList final : warningSink {
  explicit recordList(std::vector<warningRecord>& to) : records(to) {}
  void warned(const warningRecord& w) override { records.push_back(w); }
  std::vector<warningRecord>& records;
};

// Gives whether the check ended in a fatal error, and its diagnostic.
bool runCheck(const std::string& name, byteInput& in, warningSink& sink, checkPart part,
              std::string& diagnostic) {
  stringOutput err;
  bool fatal = checkModule(name, in, sink, err, part) != 0;
  std::string_view message = err.bytes();
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
    message.remove_suffix(1);
  if (message.substr(0, 9) == "hexport: ") message.remove_prefix(9);
  diagnostic = message;
  return fatal;
}

// Keeps each idle place of the check, with the count of its warnings.
class idleRecorder final : public idlePlaces {
 public:
  explicit idleRecorder(checked& c) : c_(c) {}
  bool stopsAt(unsigned long line) override {
    c_.idle.push_back({line, c_.records.size()});
    return false;
  }

 private:
  checked& c_;
};

// A part ends only where the next edit lies this far on, so that edits
// close together are checked in one part: a part begun afresh costs more
// than the lines it saves.
constexpr size_t partGap = 2048;

// A part mostly ends soon after it began: the reader, which looks at all
// the input lends it, is lent the text a little at a time.
constexpr size_t partLoan = 4096;

// Where a part of the check of the edited text stopped: the line there in
// the edited text and in the text, the first check's idle place, and the
// edits passed.
struct partStop {
  unsigned long line = 0, oldLine = 0;
  size_t warned = 0, passed = 0;
};

// The check of the edited text, part by part. A part begins at the first
// check's last idle place before the first line of the next edit, where
// the text before is the same in both texts and so is the check. It ends
// at an idle place of its own, past an edit, right after the same bytes
// as an idle place of the first check: from there both go the same way up
// to the next edit, and the first check's warnings stand for the edited
// text's, moved by the lines the edits before added.
class partsCheck final : public idlePlaces {
 public:
  partsCheck(const std::string& name, const textLines& before, const checked& first,
             const std::vector<textEdit>& edits, const editedLines& lines)
      : name_(name),
        before_(before),
        first_(first),
        edits_(edits),
        lines_(lines),
        moves_(edits),
        pieces_(editedPieces(before.text(), edits)),
        size_(moves_.moved(before.text().size())),
        sink_(out_.records) {}

  // False when a warning of the first check did not lie past the place
  // where its part began, and the parts cannot stand for the whole.
  bool run();
  checked& result() { return out_; }
  bool stopsAt(unsigned long line) override;

 private:
  bool checkPart();
  void takeFirst(size_t upTo);
  idlePlace placeBefore(unsigned long line) const;
  const idlePlace* placeAt(unsigned long line) const;
  size_t editsBefore(size_t offset) const;
  bool farFromNext(size_t passed, size_t oldOffset) const;

  const std::string& name_;
  const textLines& before_;
  const checked& first_;
  const std::vector<textEdit>& edits_;
  const editedLines& lines_;
  editMap moves_;
  std::vector<std::string_view> pieces_;
  size_t size_;  // of the edited text
  checked out_;
  recordList sink_;
  size_t next_ = 0;               // the first edit that no part has passed
  size_t taken_ = 0;              // the first check's warnings taken so far
  long shift_ = 0;                // the lines that the edits before next_ added
  unsigned long stoppedOld_ = 0;  // where the last part stopped, in the text
  partStop stop_;
  bool stopped_ = false, sound_ = true;
};

bool partsCheck::run() {
  while (next_ < edits_.size() && checkPart()) {
  }
  if (!out_.fatal && next_ == edits_.size()) takeFirst(first_.records.size());
  return sound_;
}

// Gives whether the part stopped; else it checked the rest of the text.
bool partsCheck::checkPart() {
  idlePlace from = placeBefore(before_.lineOf(edits_[next_].from));
  takeFirst(from.warned);
  size_t at = from.line ? before_.start(from.line + 1) : 0;
  size_t kept = next_ > 0 ? edits_[next_ - 1].to : 0;
  piecesInput in(pieces_, 2 * next_, at - kept, partLoan);
  stopped_ = false;
  unsigned long linesBefore = static_cast<unsigned long>(long(from.line) + shift_);
  out_.fatal = runCheck(name_, in, sink_, {linesBefore, this}, out_.diagnostic);
  if (out_.fatal || !stopped_) {
    next_ = edits_.size() + 1;  // nothing of the first check is left to take
    return false;
  }
  taken_ = stop_.warned;
  shift_ = long(stop_.line) - long(stop_.oldLine);
  next_ = stop_.passed;
  stoppedOld_ = stop_.oldLine;
  return true;
}

// The first check's warnings from taken_ to upTo, at their lines in the
// edited text. Each lies past the place where the last part stopped, as
// the check gives a warning only of the lines it holds.
void partsCheck::takeFirst(size_t upTo) {
  for (; taken_ < upTo; ++taken_) {
    warningRecord w = first_.records[taken_];
    if ((w.line && w.line <= stoppedOld_) || (w.opened && w.opened <= stoppedOld_)) sound_ = false;
    if (w.line) w.line = static_cast<unsigned long>(long(w.line) + shift_);
    if (w.opened) w.opened = static_cast<unsigned long>(long(w.opened) + shift_);
    out_.records.push_back(w);
  }
}

// The line is the edited text's, which ends at a line feed that no edit
// made or took, and the next edit lies far enough on.
bool partsCheck::stopsAt(unsigned long line) {
  size_t next = lines_.start(line + 1);
  if (next >= size_) return false;
  size_t passed = editsBefore(next);
  if (passed <= next_) return false;
  const textEdit& e = edits_[passed - 1];
  size_t end = moves_.placeOf(passed - 1) + e.text.size();
  if (end >= next) return false;
  size_t oldNext = e.to + (next - end);
  if (!farFromNext(passed, oldNext)) return false;
  const idlePlace* place = placeAt(before_.breaksBefore(oldNext));
  if (!place) return false;
  stop_ = {line, place->line, place->warned, passed};
  stopped_ = true;
  return true;
}

bool partsCheck::farFromNext(size_t passed, size_t oldOffset) const {
  return passed == edits_.size() || edits_[passed].from - oldOffset >= partGap;
}

// The last idle place before the line, or the module's start: a part
// that begins there runs as the whole check, the leading comment too.
idlePlace partsCheck::placeBefore(unsigned long line) const {
  auto after = std::lower_bound(first_.idle.begin(), first_.idle.end(), line,
                                [](const idlePlace& p, unsigned long l) { return p.line < l; });
  if (after == first_.idle.begin() || (after - 1)->line == 0) return {0, 0};
  return *(after - 1);
}

const idlePlace* partsCheck::placeAt(unsigned long line) const {
  auto at = std::lower_bound(first_.idle.begin(), first_.idle.end(), line,
                             [](const idlePlace& p, unsigned long l) { return p.line < l; });
  return at != first_.idle.end() && at->line == line ? &*at : nullptr;
}

// How many edits put their bytes before offset of the edited text.
size_t partsCheck::editsBefore(size_t offset) const {
  size_t low = 0, high = edits_.size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (moves_.placeOf(mid) < offset) low = mid + 1;
    else high = mid;
  }
  return low;
}

}  // namespace

checked checkWhole(const std::string& name, byteInput& in) {
  checked c;
  recordList sink(c.records);
  idleRecorder places(c);
  c.fatal = runCheck(name, in, sink, {0, &places}, c.diagnostic);
  return c;
}

checked checkEdited(const std::string& name, const textLines& before, const checked& first,
                    const std::vector<textEdit>& edits, const editedLines& after) {
  partsCheck parts(name, before, first, edits, after);
  if (parts.run()) return std::move(parts.result());
  checked whole;
  std::vector<std::string_view> pieces = editedPieces(before.text(), edits);
  piecesInput in(pieces);
  recordList sink(whole.records);
  whole.fatal = runCheck(name, in, sink, {}, whole.diagnostic);
  return whole;
}
