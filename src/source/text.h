// The one vocabulary of text that every layer from here up shares: the
// tool's 1-based byte-string rules, the byte classes, and the few helpers
// on views that read words and names. All of it is in namespace txt, so
// that no name collides with the C library or POSIX (index is one there).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace txt {

// --- the tool's text rules: positions and counts are 1-based; a start
// below 1 counts as 1, a negative count as 0 ---

using pieceList = std::vector<std::string_view>;

long length(std::string_view s);
long index(std::string_view s, std::string_view t);
std::string_view substr(std::string_view s, long m);
std::string_view substr(std::string_view s, long m, long n);

// Pieces are views into s, so s must outlive the list.
long split(std::string_view s, pieceList& list, char c);
// Element n (1-based) of a piece list; the empty text when it does not exist.
std::string_view piece(const pieceList& list, long n);

long bracecount(std::string_view s, char left, char right);
std::string strupper(std::string_view s);

// --- byte classes ---

// The 52 ASCII letters; bytes from 0x80 up are never letters.
inline bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// What the tool's own patterns take for a name: ASCII only.
inline bool isAsciiNameByte(char c) {
  return isLetter(static_cast<unsigned char>(c)) || isDigit(c) || c == '_';
}

// What a C or C++ name may hold: the ASCII name bytes and the bytes from
// 0x80 up that UTF-8 names use. A table, since code is read byte by byte.
struct nameByteTable {
  bool of[256] = {};
  constexpr nameByteTable() {
    for (int c = 0; c < 256; ++c)
      of[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c >= 0x80;
  }
};
inline constexpr nameByteTable nameBytes;
inline bool isNameByte(char c) { return nameBytes.of[static_cast<unsigned char>(c)]; }

// What separates the words of a line: blank and tab only.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
// White space as a compiler reads it.
inline bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// --- views ---

inline bool startsWith(std::string_view s, std::string_view head) {
  return s.substr(0, head.size()) == head;
}
bool oneOf(std::string_view w, std::initializer_list<std::string_view> words);
// The first byte of s that is one of the few in set, or npos. The
// standard library's find_first_of searches set once for every byte of s.
size_t findAny(std::string_view s, std::string_view set);

// Inline: the warnings call them on every piece, on a few bytes each.
inline std::string_view trimStart(std::string_view s) {  // white space
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  return s;
}
inline std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}
inline std::string_view skipBlanks(std::string_view s) {  // blanks and tabs
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The name that s begins or ends with (isNameByte).
inline std::string_view leadingName(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && isNameByte(s[n])) ++n;
  return s.substr(0, n);
}
std::string_view trailingName(std::string_view s);

// The word at or after position i, which it leaves just past the word; the
// empty text when there is none. Words are separated by blanks and tabs.
inline std::string_view nextWord(std::string_view s, size_t& i) {
  while (i < s.size() && isBlank(s[i])) ++i;
  size_t start = i;
  while (i < s.size() && !isBlank(s[i])) ++i;
  return s.substr(start, i - start);
}
// Word n of s, 1-based; the empty text beyond the last.
inline std::string_view wordOf(std::string_view s, long n) {
  size_t at = 0;
  for (long k = 1;; ++k) {
    std::string_view w = nextWord(s, at);
    if (k >= n || w.empty()) return k == n ? w : std::string_view();
  }
}

}  // namespace txt
