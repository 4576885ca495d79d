#include "source/text.h"

#include <algorithm>

namespace txt {

long length(std::string_view s) { return static_cast<long>(s.size()); }

long index(std::string_view s, std::string_view t) {
  size_t at = s.find(t);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::string_view substr(std::string_view s, long m) { return substr(s, m, length(s)); }

std::string_view substr(std::string_view s, long m, long n) {
  long start = std::max(m, 1L);
  long count = std::max(n, 0L);
  if (start > length(s)) return {};
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

long split(std::string_view s, pieceList& list, char c) {
  std::string_view whole = s;  // s may be an element of list
  list.clear();
  if (whole.empty()) return 0;
  size_t from = 0;
  for (;;) {
    size_t at = whole.find(c, from);
    if (at == std::string_view::npos) break;
    list.push_back(whole.substr(from, at - from));
    from = at + 1;
  }
  list.push_back(whole.substr(from));
  return static_cast<long>(list.size());
}

std::string_view piece(const pieceList& list, long n) {
  if (n < 1 || n > static_cast<long>(list.size())) return {};
  return list[static_cast<size_t>(n - 1)];
}

// Splitting at each delimiter and subtracting the piece counts comes down to
// counting the delimiters, so count them directly.
long bracecount(std::string_view s, char left, char right) {
  // Summed in int, which vectorizes twice as wide as long; the texts
  // counted are lines, far shorter than the int range.
  int balance = 0;
  for (char c : s) balance += (c == left) - (c == right);
  return balance;
}

std::string strupper(std::string_view s) {
  std::string upper(s);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool oneOf(std::string_view w, std::initializer_list<std::string_view> words) {
  for (std::string_view k : words)
    if (w == k) return true;
  return false;
}

size_t findAny(std::string_view s, std::string_view set) {
  for (size_t at = 0; at < s.size(); ++at)
    for (char c : set)
      if (s[at] == c) return at;
  return std::string_view::npos;
}

std::string_view trailingName(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && isNameByte(s[s.size() - 1 - n])) ++n;
  return s.substr(s.size() - n);
}

}  // namespace txt
