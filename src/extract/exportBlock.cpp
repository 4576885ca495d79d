/*
 * Reads lines until the nesting depth b, set to 1 at the start, falls to 0, and writes those
 * before that to the header without their EXPORT mark.
 */
#include "extract/extractor.h"

#include "output/headerWriter.h"
#include "source/lineReader.h"

// Copies the lines between "#ifndef EXPORT" and its matching "#endif".
void extractor::exportBlock() {
  if (watch_) watch_->lineAsRead(in_);
  header_.writeLine("");
  lineMarker();
  header_.writeLine("");
  unsigned long opened = in_.lineNumber();
  b = 1;
  for (;;) {
    if (!in_.nextLine()) {
      if (watch_) watch_->blockUnterminated(opened);
      return;
    }
    std::string_view first = in_.word(1);
    // The prefix also matches #ifdef and #ifndef; a nested pair takes b to 2 and back to 1, so its
    // #endif is copied.
    if (txt::substr(first, 1, 3) == "#if") ++b;
    else if (first == "#endif") --b;
    followBlockLine();
    bool marked = first == "EXPORT";
    if (marked && watch_) watch_->lineAsRead(in_);
    if (marked) in_.setFirstWord("");
    if (b == 0) return;
    if (watch_) watch_->blockLine(in_, marked, opened);
    header_.writeLine(in_.lineText());
  }
}
