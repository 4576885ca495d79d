#include "extract/extractor.h"

#include "output/headerWriter.h"
#include "setup/setup.h"
#include "source/lineReader.h"

extractor::extractor(lineReader& in, headerWriter& header, const runValues& vals, pieceWatch* watch)
    : in_(in), header_(header), vals_(vals), watch_(watch) {
  // -W's namespace warning needs the nesting, but C has neither namespaces
  // nor a linkage block that the warning looks at. In C an extern "C"
  // block can only stand inside #ifdef __cplusplus, which the header's own
  // unguarded line would not: -N leaves such blocks out.
  bool cSource = vals.srcname.size() >= 2 && vals.srcname.substr(vals.srcname.size() - 2) == ".c";
  if (vals.namespaces || (watch && !cSource)) {
    moduleNest_.reset(new nestingReader(!cSource));
    headerNest_.reset(new nestingReader(!cSource));
    dormant_ = !vals.namespaces;
  }
}

bool extractor::dispatch(bool handedOver, idlePlaces* places) {
  bool current = handedOver;
  for (;;) {
    if (!current && places && idle() && places->stopsAt(in_.lineNumber())) return true;
    if (!current && !offerNext()) break;
    current = false;
    bool taken = false;
    if (in_.word(1) == "#ifndef" && in_.word(2) == "EXPORT") {
      placePiece();
      exportBlock();
      taken = true;
    }
    if (in_.word(1) == "EXPORT") {
      placePiece();
      tellNesting();
      follow();
      exportLine();
    } else if (!taken) {
      follow();
    }
  }
  endNesting();
  return false;
}

// Between pieces, with no nesting followed: what the module holds is all
// in the lines still to come.
bool extractor::idle() const { return !moduleNest_ && (!watch_ || watch_->idle()); }

// Only a line whose word 1 is "#ifndef" or "EXPORT" can be accepted; the
// others are dropped unseen, unless the watcher waits for them.
bool extractor::offerNext() {
  if (!watch_ || !watch_->waitsForLines()) return takeDispatched();
  if (!in_.nextLine()) return false;
  watch_->lineAfterPiece(in_);
  return true;
}

void extractor::lineMarker() {
  if (!vals_.linenum) return;
  scratch_ = "#line " + std::to_string(in_.lineNumber()) + " \"";
  header_.writeLine(scratch_, vals_.markerName + "\"");
}
