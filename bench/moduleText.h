// Deterministic C module text for the benchmarks: functions with bodies,
// comments, blank lines, multi-line heads, exported definitions,
// declarations and marker lines, and conditional export blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct textStyle {
  bool crlf = false;
  // Rare stray carriage returns, 0x1A bytes, doubled carriage returns and
  // lines at the length limit: for checking that output stays the same,
  // not for timing.
  bool odd = false;
  // C++: every unit inside namespaces (nested, qualified, inline) or
  // extern "C" blocks, a few dozen units to each.
  bool namespaces = false;
};

class moduleText {
 public:
  moduleText(std::uint64_t seed, textStyle style);

  // The comment block that opens a module named name.
  void leadingComment(std::string& out, std::string_view name);
  // One top-level piece of a module: a comment, a function, an export...
  void unit(std::string& out);
  // A whole module of at least `bytes` bytes.
  void module(std::string& out, std::string_view name, size_t bytes);
  // Closes what the last units left open.
  void closeNesting(std::string& out);

  std::uint64_t next();
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }

 private:
  void line(std::string& out, std::string_view text);
  void blank(std::string& out);
  std::string sentence(size_t words);
  std::string name();
  std::string type();
  std::string params();
  std::string indent(int depth) const;

  void comment(std::string& out);
  void staticFunction(std::string& out);
  void exportedFunction(std::string& out);
  void exportedVariable(std::string& out);
  void exportedDefinition(std::string& out);
  void markerOnly(std::string& out);
  void exportBlock(std::string& out);
  void directives(std::string& out);
  void body(std::string& out, int depth, int statements);
  void statement(std::string& out, int depth, int budget);
  void oddity(std::string& out);
  void openNesting(std::string& out);

  std::uint64_t state_;
  textStyle style_;
  bool tabs_ = true;
  int levels_ = 0;        // levels open, with namespaces
  size_t unitsLeft_ = 0;  // units before they close
};
