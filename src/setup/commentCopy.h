// The copy of the module's leading comment into the header.
#pragma once

#include <string_view>

class headerWriter;
class lineReader;

// What the copy shows the warnings.
class commentCopyWatch {
 public:
  // Each line as written; blockComment while the comment that the first
  // line opened is still open, so that the line is taken for that.
  virtual void lineCopied(std::string_view line, unsigned long number, bool blockComment) = 0;
  // Input ended inside that comment.
  virtual void inputEndedInComment() = 0;

 protected:
  ~commentCopyWatch() = default;
};

// Takes the first lines of the source. Returns true when the line that
// ended the copy is current and goes on to the dispatcher unwritten. watch
// is null without warnings.
bool copyLeadingComment(lineReader& in, headerWriter& header, commentCopyWatch* watch);
