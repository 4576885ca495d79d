/*
 * Builds each line as one string and hands it to standard error in a single write. Source warnings
 * gather in a shared buffer instead, and writeLine, which the other messages go through, empties
 * that buffer first, so output keeps the order of the calls. After their line, fatal and
 * allocationFailure throw runEnded with status 1, while warn only marks the source as failed and
 * returns.
 */
#include "diagnostics/diagnostics.h"

#include "host/systemError.h"
#include "streams/byteOutput.h"

diagnostics::diagnostics(std::string invocation, byteOutput& standardError)
    : invocation_(std::move(invocation)), standardError_(standardError) {}

std::string diagnostics::phaseText() const {
  switch (phase_) {
    case runPhase::setup: return "BEGIN";
    // Read through the pointer when the message is built, so the count is current; 0 until
    // countLinesWith has set it.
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

namespace {

// ":N" written backwards, ending at end; gives where it starts.
char* placeDigits(char* end, unsigned long n) {
  // The lowest digit comes off first, so 120 is stored as 0, 2, 1 from the end down.
  for (; n > 0; n /= 10) *--end = static_cast<char>('0' + n % 10);
  *--end = ':';
  return end;
}

}  // namespace

void diagnostics::sourceWarning(std::string_view source, unsigned long line, unsigned long column,
                                std::string_view text, std::string_view kind) {
  ++warningsWritten_;
  // Room for two 64-bit numbers of up to 20 digits and their colons, 42 bytes.
  char number[48];
  char* end = number + sizeof number;
  char* digits = end;
  if (line) digits = placeDigits(placeDigits(end, column), line);
  const std::string_view parts[] = {
      source,        std::string_view(digits, static_cast<size_t>(end - digits)),
      ": warning: ", text,
      " [",          kind,
      "]\r\n"};
  size_t at = warnings_.size();
  size_t size = at;
  for (std::string_view part : parts) size += part.size();
  warnings_.resize(size);
  for (std::string_view part : parts) at += part.copy(&warnings_[at], part.size());
  // Tested after the append, so a warning is never split between two writes and the block may
  // outgrow the limit.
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
