/*
 * Builds the run's messages and writes them to standard error with CR LF line ends. Source
 * warnings gather in memory, and the other messages flush them first, so the output keeps the
 * order in which things were reported. fatal and allocationFailure end by throwing runEnded, so
 * their callers do not get control back.
 */
#include "output/diagnostics.h"

#include "output/byteOutput.h"
#include "output/systemError.h"

diagnostics::diagnostics(std::string invocation, byteOutput& standardError)
    : invocation_(std::move(invocation)), standardError_(standardError) {}

std::string diagnostics::phaseText() const {
  switch (phase_) {
    case runPhase::setup: return "BEGIN";
    // linesRead_ is a pointer, so the count is the one at the time of the message; a null one
    // gives NR=0.
    case runPhase::extraction: return "NR=" + std::to_string(linesRead_ ? *linesRead_ : 0);
    case runPhase::completion: return "END";
  }
  return "";
}

// Standard error is unbuffered: each line leaves in one write, and a failure
// to write it has nowhere to be reported.
void diagnostics::writeLine(const std::string& line) {
  flushWarnings();
  std::string stored = line + "\r\n";
  standardError_.writeAll(stored.data(), stored.size());
}

void diagnostics::reportFatal(std::string_view message, int reason) {
  std::string line = invocation_ + ": line 0 (" + phaseText() + "): ";
  line += message;
  if (reason != noReason) line += ": " + systemErrorText(reason);
  writeLine(line);
}

void diagnostics::fatal(std::string_view message, int reason) {
  reportFatal(message, reason);
  throw runEnded{1};
}

void diagnostics::warn(std::string_view message, int reason) {
  std::string line = invocation_ + ": ";
  line += message;
  line += ": " + systemErrorText(reason);
  writeLine(line);
  sourceFailed_ = true;
}

namespace {
constexpr size_t warningBlock = 16 * 1024;
}

void diagnostics::sourceWarning(std::string_view source, unsigned long line, std::string_view text,
                                std::string_view kind) {
  warnings_ += source;
  if (line) {
    warnings_ += ':';
    warnings_ += std::to_string(line);
  }
  warnings_ += ": warning: ";
  warnings_ += text;
  warnings_ += " [";
  warnings_ += kind;
  warnings_ += "]\r\n";
  if (warnings_.size() >= warningBlock) flushWarnings();
}

void diagnostics::flushWarnings() {
  if (warnings_.empty()) return;
  standardError_.writeAll(warnings_.data(), warnings_.size());
  warnings_.clear();
}

void diagnostics::usageError(std::string_view argument) {
  writeLine(quoted("Unknown option \"", argument));
  writeLine("Usage: " + invocation_);
}

void diagnostics::allocationFailure(int reason) {
  writeLine(invocation_ + ": memory allocation failure: " + systemErrorText(reason));
  throw runEnded{1};
}

std::string quoted(std::string_view before, std::string_view name, std::string_view after) {
  std::string text(before);
  text += name;
  text += after;
  return text;
}
