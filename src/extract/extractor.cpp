#include "extract/extractor.h"

#include "output/headerWriter.h"
#include "setup/setup.h"
#include "source/lineReader.h"

extractor::extractor(lineReader& in, headerWriter& header, const runValues& vals, pieceWatch* watch)
    : in_(in), header_(header), vals_(vals), watch_(watch) {}

void extractor::dispatch(bool handedOver) {
  bool current = handedOver;
  for (;;) {
    if (!current && !offerNext()) return;
    current = false;
    if (in_.word(1) == "#ifndef" && in_.word(2) == "EXPORT") exportBlock();
    if (in_.word(1) == "EXPORT") exportLine();
  }
}

// Only a line whose word 1 is "#ifndef" or "EXPORT" can be accepted; the
// others are dropped unseen, unless the watcher waits for them.
bool extractor::offerNext() {
  if (!watch_ || !watch_->waitsForLines()) return in_.nextLineLedBy("#ifndef", "EXPORT");
  if (!in_.nextLine()) return false;
  watch_->lineAfterPiece(in_);
  return true;
}

void extractor::lineMarker() {
  if (!vals_.linenum) return;
  scratch_ = "#line " + std::to_string(in_.lineNumber()) + " \"";
  header_.writeLine(scratch_, vals_.markerName + "\"");
}
