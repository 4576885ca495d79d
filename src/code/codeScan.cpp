#include "code/codeScan.h"

#include <cstring>

#include "source/text.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// A quote inside a number such as 1'000 separates digits.
bool digitSeparator(std::string_view s, size_t at) {
  size_t start = at;
  while (start > 0 &&
         (txt::isNameByte(s[start - 1]) || s[start - 1] == '.' || s[start - 1] == '\''))
    --start;
  return start < at && s[start] >= '0' && s[start] <= '9';
}

}  // namespace

// Most lines hold none of the three; the library's memchr is the quickest
// way to tell.
bool mayHoldNonCode(std::string_view s) {
  if (s.empty()) return false;  // its data may be null, which memchr must not see
  for (char c : {'/', '"', '\''})
    if (std::memchr(s.data(), c, s.size())) return true;
  return false;
}

namespace {

struct startTable {
  bool of[256] = {};
  constexpr startTable() {
    for (unsigned char c : {'/', '"', '\''}) of[c] = true;
  }
};
// The bytes that may start a comment or a literal.
constexpr startTable starts;

}  // namespace

lineCode codeScanner::scan(std::string_view line) {
  if (!inComment_ && !mayHoldNonCode(line)) return {line};
  masked_.assign(line.data(), line.size());
  lineCode result;
  size_t i = 0, n = masked_.size();
  while (i < n) {
    if (inComment_) {
      i = blankComment(i);
      continue;
    }
    while (i < n && !starts.of[static_cast<unsigned char>(masked_[i])]) ++i;
    if (i == n) break;
    char c = masked_[i];
    char next = i + 1 < n ? masked_[i + 1] : '\0';
    if (c == '/' && next == '/') {
      result.lineComment = i;
      std::memset(&masked_[i], ' ', n - i);
      break;
    }
    if (c == '/' && next == '*') {
      masked_[i] = masked_[i + 1] = ' ';
      inComment_ = true;
      i += 2;
    } else if (c == '"' || (c == '\'' && !digitSeparator(masked_, i))) {
      i = blankLiteral(i);
    } else {
      ++i;
    }
  }
  result.code = masked_;
  return result;
}

// A comment opens and closes only at a "/".
void codeScanner::pass(std::string_view line) {
  if (!line.empty() && std::memchr(line.data(), '/', line.size())) scan(line);
}

// From inside a block comment to just past its "*/", or to the line's end.
size_t codeScanner::blankComment(size_t at) {
  size_t end = masked_.find("*/", at);
  size_t stop = end == npos ? masked_.size() : end + 2;
  if (stop > at) std::memset(&masked_[at], ' ', stop - at);
  if (end != npos) inComment_ = false;
  return stop;
}

// From the opening quote to just past the closing one; an escaped quote
// does not close.
size_t codeScanner::blankLiteral(size_t at) {
  char quote = masked_[at];
  size_t i = at + 1;
  while (i < masked_.size() && masked_[i] != quote) {
    size_t width = masked_[i] == '\\' && i + 1 < masked_.size() ? 2 : 1;
    for (size_t k = 0; k < width; ++k) masked_[i + k] = ' ';
    i += width;
  }
  return i < masked_.size() ? i + 1 : i;
}
