#include "extract/extractor.h"

#include "output/headerWriter.h"
#include "setup/setup.h"
#include "source/lineReader.h"

extractor::extractor(lineReader& in, headerWriter& header, const runValues& vals)
    : in_(in), header_(header), vals_(vals) {}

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
  b = 1;
  while (b > 0) {
    if (!in_.nextLine()) return;
    std::string_view first = in_.word(1);
    if (substr(first, 1, 3) == "#if") ++b;
    else if (first == "#endif") --b;
    if (first == "EXPORT") in_.setFirstWord("");
    if (b > 0) header_.writeLine(in_.lineText());
  }
}
