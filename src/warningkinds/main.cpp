// warningkinds: the table of warning kinds as text, for the scripts that
// need the kinds' names and texts (the golden case generator, CI). One
// line a kind, in the table's order, its fields separated by tabs: name,
// then text. A new column goes at the end of the list below, and readers
// ignore the fields past those they know, so that adding one changes
// nothing for them.
#include <string>
#include <string_view>
#include <vector>

#include "streams/byteOutput.h"
#include "warnings/warningKinds.h"

namespace {

using column = std::string_view (*)(const warningKind& k);

constexpr column columns[] = {
    [](const warningKind& k) { return k.name; },
    [](const warningKind& k) { return k.text; },
};

// Fields joined by tabs, ended by a line feed; false when one holds a tab
// or a line end, which would split it.
bool appendRow(std::string& out, const std::vector<std::string_view>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].find_first_of("\t\r\n") != std::string_view::npos) return false;
    out.append(i ? "\t" : "").append(fields[i]);
  }
  out += '\n';
  return true;
}

bool tableAsText(std::string& out) {
  bool whole = true;
  for (const warningKind& k : allWarningKinds()) {
    std::vector<std::string_view> fields;
    for (column c : columns) fields.push_back(c(k));
    whole = appendRow(out, fields) && whole;
  }
  return whole;
}

}  // namespace

int main() {
  std::string text;
  if (!tableAsText(text)) {
    constexpr std::string_view refused = "warningkinds: a field holds a tab or a line end\n";
    fdOutput(2, false).writeAll(refused.data(), refused.size());
    return 1;
  }
  return fdOutput(1, false).writeAll(text.data(), text.size()) ? 0 : 1;
}
