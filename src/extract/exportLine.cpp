#include <string_view>

#include "extract/extractor.h"
#include "output/headerWriter.h"
#include "source/byteMarks.h"
#include "source/lineReader.h"
#include "source/pattern.h"

bool keyword(std::string_view w) {
  static constexpr std::string_view words[] = {"typedef", "enum",   "class", "struct",
                                               "union",   "inline", "const", "template"};
  for (std::string_view k : words)
    if (w == k) return true;
  return false;
}

std::string_view leadingWord(std::string_view second) {
  size_t n = 0;
  while (n < second.size() && second[n] >= 'a' && second[n] <= 'z') ++n;
  return second.substr(0, n);
}

namespace {

// Definition export when the run of lower-case letters that word 2 begins
// with is a keyword.
bool ledByKeyword(std::string_view second) {
  txt::matchResult lower = txt::match(second, txt::lowerRunPattern);
  return lower.RSTART != 0 && keyword(txt::substr(second, 1, lower.RLENGTH));
}

exportForm formOf(std::string_view second) {
  if (ledByKeyword(second)) return exportForm::definition;
  if (txt::substr(second, 1, 2) == "/*" || txt::substr(second, 1, 2) == "//" || second.empty())
    return exportForm::markerOnly;
  return exportForm::declaration;
}

}  // namespace

void extractor::exportLine() {
  if (watch_) watch_->lineAsRead(in_);
  header_.writeLine("");
  lineMarker();
  exportForm form = formOf(in_.word(2));
  pieceEnd end = form == exportForm::definition   ? exportDefinition()
                 : form == exportForm::markerOnly ? exportMarkerOnly()
                                                  : exportDeclaration();
  if (watch_) watch_->pieceEnds(form, end, in_);
}

// The warning check sees each line of a piece but the last just before the
// next is taken, and the last when the piece ends.
bool extractor::takePieceLine(exportForm form) {
  if (watch_) watch_->lineDone(form, in_, b, form == exportForm::markerOnly ? 0 : marks_);
  if (!in_.nextLine()) return false;
  follow();
  return true;
}

// The balance of one pair of brackets in the current line; for a watcher
// the line's byteMarks come from the same pass.
long extractor::countLine(char open, char close) {
  if (!watch_) return txt::bracecount(in_.lineText(), open, close);
  countedMarks counted = marksAndCount(in_.lineText(), open, close);
  marks_ = counted.marks;
  return counted.count;
}

// Copied whole, up to the first line where the braces balance and which
// holds a ";" or a "}". The mark gone from word 1 takes no brace with it.
pieceEnd extractor::exportDefinition() {
  in_.setFirstWord("");
  b = countLine('{', '}');
  while (b != 0 || (txt::index(in_.lineText(), ";") == 0 && txt::index(in_.lineText(), "}") == 0)) {
    header_.writeLine(in_.lineText());
    if (!takePieceLine(exportForm::definition)) return {true};
    b += countLine('{', '}');
  }
  header_.writeLine(in_.lineText());
  return {false, marks_};
}

// The marker applies to the next line; a line that is no directive is
// consumed without output.
pieceEnd extractor::exportMarkerOnly() {
  header_.writeLine("");
  takePieceLine(exportForm::markerOnly);
  if (in_.word(1) == "#include") exportInclude();
  else if (txt::substr(in_.word(1), 1, 1) == "#") exportDirective();
  return {};
}

void extractor::exportInclude() {
  std::string_view name = in_.word(2);
  if (!txt::matches(name, txt::includePattern)) {
    header_.writeLine(in_.lineText());
    return;
  }
  std::string guard = txt::strupper(txt::substr(name, 2, txt::length(name) - 4));
  header_.writeLine("#ifndef " + guard, "_H");
  header_.writeLine(in_.lineText());
  header_.writeLine("#endif");
}

// A backslash as the very last byte continues the directive on the next
// line. At end of input the empty text is written once and ends the loop.
void extractor::exportDirective() {
  header_.writeLine(in_.lineText());
  while (txt::substr(in_.lineText(), txt::length(in_.lineText())) == "\\") {
    takePieceLine(exportForm::markerOnly);
    header_.writeLine(in_.lineText());
  }
}

// An extern declaration made from the head: the parameter list may run over
// several lines; on the last line an initializer and anything after ";" go.
pieceEnd extractor::exportDeclaration() {
  in_.setFirstWord(in_.word(2) == "extern" ? "" : "extern");
  b = countLine('(', ')');
  while (b != 0) {
    header_.writeLine(in_.lineText());
    if (!takePieceLine(exportForm::declaration)) return {true};
    b += countLine('(', ')');
  }
  txt::split(in_.lineText(), out_, '=');
  std::string_view head = txt::piece(out_, 1);
  if (txt::bracecount(head, '(', ')') != 0 || txt::index(head, "operator") != 0) {
    header_.writeLine(in_.lineText(), ";");
    return {false, marks_, in_.lineText().size()};
  }
  txt::split(head, out_, ';');
  std::string_view closed = txt::piece(out_, 1);
  header_.writeLine(closed, ";");
  return {false, marks_, closed.size()};
}
