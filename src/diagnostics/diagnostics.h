// The three ways the tool speaks on standard error: the usage error, the
// warning that lets the run go on, and the fatal diagnostic that ends it.
#pragma once

#include <string>
#include <string_view>

class byteOutput;

enum class runPhase { setup, extraction, completion };

// What fatal throws; only the entry point catches it, so a fatal error
// never returns to the code that raised it.
struct runEnded {
  int status;
};

constexpr int noReason = -1;

class diagnostics {
 public:
  diagnostics(std::string invocation, byteOutput& standardError);
  ~diagnostics() { flushWarnings(); }
  diagnostics(const diagnostics&) = delete;
  diagnostics& operator=(const diagnostics&) = delete;

  void setPhase(runPhase phase) { phase_ = phase; }
  void countLinesWith(const unsigned long* linesRead) { linesRead_ = linesRead; }

  // reason is a system error code whose text follows the message, or
  // noReason.
  [[noreturn]] void fatal(std::string_view message, int reason = noReason);
  // Writes the fatal line without ending the run, for the entry point's own
  // last resort.
  void reportFatal(std::string_view message, int reason = noReason);
  void warn(std::string_view message, int reason);
  // A -W warning about the source. Warnings are held back in a block
  // and leave before anything else is written to standard error, before the
  // compare tool starts and when the run ends, so that their order with
  // everything else stays and a module with many costs few writes.
  // "SOURCE:LINE:COL: warning: TEXT [KIND]", without ":LINE:COL" when line
  // is 0.
  void sourceWarning(std::string_view source, unsigned long line, unsigned long column,
                     std::string_view text, std::string_view kind);
  void flushWarnings();
  void usageError(std::string_view argument);
  // A line of its own form, after every warning held back.
  void report(std::string_view line) { writeLine(std::string(line)); }
  [[noreturn]] void allocationFailure(int reason);

  bool sourceFailed() const { return sourceFailed_; }
  unsigned long warningsWritten() const { return warningsWritten_; }

 private:
  std::string phaseText() const;
  void writeLine(const std::string& line);

  std::string invocation_;
  byteOutput& standardError_;
  runPhase phase_ = runPhase::setup;
  const unsigned long* linesRead_ = nullptr;
  bool sourceFailed_ = false;
  unsigned long warningsWritten_ = 0;
  std::string warnings_;
};

// The message text with %s replaced by a name.
std::string quoted(std::string_view before, std::string_view name, std::string_view after = "\"");
