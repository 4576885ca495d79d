// A text cut into its lines at each line end, the ends dropped; bytes after
// the last line end make one more line.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> linesOf(const std::string& text, std::string_view end = "\n") {
  std::vector<std::string> lines;
  for (size_t from = 0; from < text.size();) {
    size_t at = std::min(text.find(end, from), text.size());
    lines.push_back(text.substr(from, at - from));
    from = at + end.size();
  }
  return lines;
}
