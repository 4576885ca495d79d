// One warning as the check finds it, apart from where it goes
// (warningSink.h), so that the fixes can read it without the sinks.
#pragma once

#include <cstddef>

struct warningKind;

struct warningRecord {
  const warningKind* kind = nullptr;
  unsigned long line = 0;    // 0 for a kind reported without a line
  size_t column = 0;         // 1-based, in the line as read; 0 without a line
  unsigned long opened = 0;  // the line the piece began on
};
