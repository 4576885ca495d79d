/*
 * Copies leading comment lines to the header, first storing each rewritten line back in the
 * reader, until a line falls outside the comment.
 */
#include "setup/commentCopy.h"

#include <string>

#include "output/headerWriter.h"
#include "source/lineReader.h"
#include "source/pattern.h"
#include "source/text.h"

bool copyLeadingComment(lineReader& in, headerWriter& header, commentCopyWatch* watch) {
  bool taken = in.nextLine();
  // Only a block comment that opens the very first line counts.
  bool oldStyle = txt::substr(in.lineText(), 1, 2) == "/*";
  std::string line;
  while (taken && (oldStyle || txt::index(in.lineText(), "//") != 0)) {
    line.assign(in.lineText());
    txt::sub(txt::extensionPattern, ".h", line);
    in.setLineText(line);
    header.writeLine(in.lineText());
    if (watch) watch->lineCopied(in.lineText(), in.lineNumber(), oldStyle);
    // The closing line is already written here; later lines go on only with "//" somewhere in
    // them.
    if (txt::index(in.lineText(), "*/") != 0) oldStyle = false;
    taken = in.nextLine();
  }
  if (watch && oldStyle) watch->inputEndedInComment();
  return taken;
}
