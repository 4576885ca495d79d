#include "warnings/warningSink.h"

#include "diagnostics/diagnostics.h"

namespace {

std::string labelOf(const std::string& srcname) {
  return srcname.empty() || srcname == "-" ? "<stdin>" : srcname;
}

}  // namespace

diagnosticsSink::diagnosticsSink(diagnostics& diag, const std::string& srcname)
    : diag_(diag), label_(labelOf(srcname)) {}

void diagnosticsSink::warned(const warningRecord& w) {
  diag_.sourceWarning(label_, w.line, w.column, w.kind->text, w.kind->name);
}
