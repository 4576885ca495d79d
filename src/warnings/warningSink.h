// Where the check's warnings go. The check finds them; a sink decides what
// becomes of them: lines on standard error for hexport -W, edits for
// hexportfix. Both run the one check.
#pragma once

#include <string>

#include "warnings/warningKinds.h"

class diagnostics;

struct warningRecord {
  const warningKind* kind = nullptr;
  unsigned long line = 0;    // 0 for a kind reported without a line
  size_t column = 0;         // 1-based, in the line as read; 0 without a line
  unsigned long opened = 0;  // the line the piece began on
};

class warningSink {
 public:
  virtual void warned(const warningRecord& w) = 0;

 protected:
  ~warningSink() = default;
};

// hexport -W: each warning as a line of the diagnostics, naming the source
// by label (sourceLabel of setup/setup.h).
class diagnosticsSink final : public warningSink {
 public:
  diagnosticsSink(diagnostics& diag, std::string label);
  void warned(const warningRecord& w) override;

 private:
  diagnostics& diag_;
  const std::string label_;
};
