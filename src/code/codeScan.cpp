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

// Whether the quote at `at` opens a raw string: R, u8R, uR, UR or LR right
// before it, as a name of its own.
bool rawPrefix(std::string_view s, size_t at) {
  size_t start = at;
  while (start > 0 && txt::isNameByte(s[start - 1])) --start;
  std::string_view name = s.substr(start, at - start);
  return name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR";
}

// The delimiter of a raw string whose quote is at `at`: at most 16 bytes
// before the "(", none of them a blank, a backslash or a parenthesis; npos
// when the line holds no such "(", and the quote opens a plain literal.
size_t rawDelimiterEnd(std::string_view s, size_t at) {
  for (size_t i = at + 1; i < s.size() && i <= at + 17; ++i) {
    char c = s[i];
    if (c == '(') return i;
    if (c == ' ' || c == '\\' || c == ')' || c == '\t' || c == '"') return npos;
  }
  return npos;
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
  if (!inComment_ && rawEnd_.empty() && !mayHoldNonCode(line)) return {line};
  masked_.assign(line.data(), line.size());
  lineCode result;
  for (size_t i = 0; i < masked_.size();) i = scanFrom(i, result);
  result.code = masked_;
  return result;
}

// One step of scan: from i to the next byte still to read, past a
// comment or literal blanked, or to the end.
size_t codeScanner::scanFrom(size_t i, lineCode& result) {
  if (inComment_) return blankComment(i);
  if (!rawEnd_.empty()) return blankRawString(i);
  size_t n = masked_.size();
  while (i < n && !starts.of[static_cast<unsigned char>(masked_[i])]) ++i;
  if (i == n) return n;
  char c = masked_[i];
  char next = i + 1 < n ? masked_[i + 1] : '\0';
  if (c == '/' && next == '/') {
    result.lineComment = i;
    std::memset(&masked_[i], ' ', n - i);
    return n;
  }
  if (c == '/' && next == '*') {
    masked_[i] = masked_[i + 1] = ' ';
    inComment_ = true;
    return i + 2;
  }
  if (c == '"' && rawPrefix(masked_, i)) return openRawString(i);
  if (c == '"' || (c == '\'' && !digitSeparator(masked_, i))) return blankLiteral(i);
  return i + 1;
}

// A comment opens and closes only at a "/", a raw string at a quote.
void codeScanner::pass(std::string_view line) {
  if (line.empty()) return;
  if (!rawEnd_.empty() || std::memchr(line.data(), '/', line.size()) ||
      std::memchr(line.data(), '"', line.size()))
    scan(line);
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

// Past the "(" of a raw string, which then runs to its ")" DELIMITER and
// quote, on this line or a later one; a quote without a "(" close enough
// opens a plain literal.
size_t codeScanner::openRawString(size_t at) {
  size_t open = rawDelimiterEnd(masked_, at);
  if (open == npos) return blankLiteral(at);
  rawEnd_.assign(1, ')');
  rawEnd_.append(masked_, at + 1, open - at - 1);
  rawEnd_ += '"';
  std::memset(&masked_[at + 1], ' ', open - at);
  return open + 1;
}

// From inside a raw string to just past its closing quote, which stays, or
// to the line's end. No escape counts inside.
size_t codeScanner::blankRawString(size_t at) {
  size_t end = masked_.find(rawEnd_, at);
  size_t stop = end == npos ? masked_.size() : end + rawEnd_.size() - 1;
  if (stop > at) std::memset(&masked_[at], ' ', stop - at);
  if (end == npos) return stop;
  rawEnd_.clear();
  return stop + 1;
}
