// Where the check's warnings go. The check finds them; a sink decides what
// becomes of them: lines on standard error for hexport -W, edits for
// hexportfix. Both run the one check.
#pragma once

#include <string>

#include "warnings/warningKinds.h"
#include "warnings/warningRecord.h"

class diagnostics;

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
