/*
 * Passes each warning on as one diagnostics call, a line or column of 0 going through unchanged.
 */
#include "warnings/warningSink.h"

#include "diagnostics/diagnostics.h"

diagnosticsSink::diagnosticsSink(diagnostics& diag, std::string label)
    : diag_(diag), label_(std::move(label)) {}

void diagnosticsSink::warned(const warningRecord& w) {
  diag_.sourceWarning(label_, w.line, w.column, w.kind->text, w.kind->name);
}
