// The head of a K&R definition exported as a declaration: "EXPORT int
// f(a, b)" whose parameter list holds only names, followed by "int a;",
// "char *b;" and the "{". The handler takes the head alone and the header
// gets "extern int f(a, b);", which does not compile; the lines after it
// the dispatcher drops unseen, unless the check waits for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "code/codeScan.h"

class oldStyleHead {
 public:
  // A quick look at a closed declaration's last line as read: false when
  // its parameter list cannot hold only names.
  static bool mayEndOne(std::string_view lastLine, unsigned lastMarks);
  // The code of a closed declaration; true when its parameter list holds
  // only names, and then it waits for the lines after it.
  bool begin(std::string_view code);
  bool waiting() const { return waiting_; }

  enum class verdict { undecided, definition, other };
  // Each line after the head, as read: declarations of its names and then
  // a "{" make it a definition's head; anything else but blank lines and
  // comments shows it is none.
  verdict line(std::string_view text);
  // Input ended, or the piece was decided otherwise.
  void stop() { waiting_ = false; }

 private:
  bool declaresNames(std::string_view declaration) const;
  bool isName(std::string_view name) const;

  bool waiting_ = false;
  std::vector<std::string> names_;
  unsigned declared_ = 0;  // declarations seen so far
  codeScanner scanner_;
};
