#include "extract/extractor.h"

#include "extract/warningCheck.h"
#include "output/headerWriter.h"
#include "setup/setup.h"
#include "source/lineReader.h"

extractor::extractor(lineReader& in, headerWriter& header, const runValues& vals,
                     warningCheck* check)
    : in_(in), header_(header), vals_(vals), check_(check) {}

void extractor::dispatch(bool handedOver) {
  bool current = handedOver;
  for (;;) {
    // Only a line whose word 1 is "#ifndef" or "EXPORT" can be accepted.
    if (!current && !in_.nextLineLedBy("#ifndef", "EXPORT")) return;
    current = false;
    if (in_.word(1) == "#ifndef" && in_.word(2) == "EXPORT") exportBlock();
    if (in_.word(1) == "EXPORT") exportLine();
  }
}

void extractor::lineMarker() {
  if (!vals_.linenum) return;
  scratch_ = "#line " + std::to_string(in_.lineNumber()) + " \"";
  header_.writeLine(scratch_, vals_.srcname + "\"");
}

// Copies the lines between "#ifndef EXPORT" and its matching "#endif".
void extractor::exportBlock() {
  header_.writeLine("");
  lineMarker();
  header_.writeLine("");
  unsigned long opened = in_.lineNumber();
  b = 1;
  for (;;) {
    if (!in_.nextLine()) {
      if (check_) check_->blockUnterminated(opened);
      return;
    }
    std::string_view first = in_.word(1);
    if (substr(first, 1, 3) == "#if") ++b;
    else if (first == "#endif") --b;
    bool marked = first == "EXPORT";
    if (marked) in_.setFirstWord("");
    if (b == 0) return;
    if (check_) check_->blockLine(in_, marked, opened);
    header_.writeLine(in_.lineText());
  }
}
