/*
 * Matches a small fixed set of text patterns with hand-written finders and replaces what they
 * find. Each pattern is a kind, plus a byte for the letter kind, and find sends it to its finder
 * with the offset to search from. match, matches and sub search once from 0, while gsub searches
 * again from the end of each match. A finder gets the whole text even then, so one tied to the
 * start can refuse a later offset.
 */
#include "source/pattern.h"

#include "source/text.h"

namespace txt {

const pattern drivePattern{patternKind::drivePrefix};
const pattern lastSlashPattern{patternKind::throughLastSlash};
const pattern firstDotPattern{patternKind::fromFirstDot};
const pattern dottedPattern{patternKind::dottedComponent};
const pattern nonLetterPattern{patternKind::nonLetter};
const pattern extensionPattern{patternKind::extension};
const pattern lowerRunPattern{patternKind::lowerRun};
const pattern includePattern{patternKind::include};

pattern letterPattern(char lower) { return pattern{patternKind::letter, lower}; }

namespace {

struct span {
  // Counted from the start of the whole text, not from the offset the search began at; none means
  // no match.
  size_t start;
  size_t length;
};
constexpr size_t none = std::string_view::npos;
const span noMatch{none, 0};

bool isSlash(char c) { return c == '/' || c == '\\'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isIdentStart(char c) { return isLetter(static_cast<unsigned char>(c)) || c == '_'; }

// Refusing any other offset ties the match to the start, so gsub replaces at most one prefix.
span findDrivePrefix(std::string_view s, size_t from) {
  if (from == 0 && s.size() >= 2 && isLetter(static_cast<unsigned char>(s[0])) && s[1] == ':')
    return {0, 2};
  return noMatch;
}

span findThroughLastSlash(std::string_view s, size_t from) {
  if (from != 0) return noMatch;
  size_t last = s.find_last_of("/\\");
  return last == none ? noMatch : span{0, last + 1};
}

// The match runs to the end of the text, so gsub is done after one.
span findFromFirstDot(std::string_view s, size_t from) {
  size_t dot = s.find('.', from);
  return dot == none ? noMatch : span{dot, s.size() - dot};
}

// The match may start inside a component, but only where the rest of that
// component still holds a period; it then runs to the component's last one.
span findDottedComponent(std::string_view s, size_t from) {
  size_t start = from;
  while (start < s.size()) {
    size_t end = start;
    while (end < s.size() && !isSlash(s[end])) ++end;
    size_t lastDot = s.substr(start, end - start).rfind('.');
    // In "src.d/a.b.c" the first match is "src."; gsub then goes on at "d", finds no period left
    // in that component, and matches "a.b." in the next. With an empty replacement "d/c" remains.
    if (lastDot != none) return {start, lastDot + 1};
    start = end + 1;
  }
  return noMatch;
}

span findNonLetter(std::string_view s, size_t from) {
  for (size_t i = from; i < s.size(); ++i)
    if (!isLetter(static_cast<unsigned char>(s[i]))) return {i, 1};
  return noMatch;
}

span findExtension(std::string_view s, size_t from) {
  for (size_t i = from; i + 1 < s.size(); ++i) {
    if (s[i] != '.' || (s[i + 1] != 'c' && s[i + 1] != 'C')) continue;
    // The loop bound keeps i + 2 within the size, so substr cannot throw; the tail may just be
    // short. "a.cpp" gives ".cpp", while "a.c" has an empty tail and gives ".c".
    std::string_view tail = s.substr(i + 2, 2);
    return {i, (tail == "xx" || tail == "pp") ? 4u : 2u};
  }
  return noMatch;
}

span findLowerRun(std::string_view s, size_t from) {
  if (from != 0) return noMatch;
  size_t n = 0;
  while (n < s.size() && isLower(s[n])) ++n;
  return n == 0 ? noMatch : span{0, n};
}

// A quote, an identifier start, identifier bytes, any one byte, h or H and a
// quote. The "any byte" may itself be an identifier byte, so every split of
// the identifier run is tried; the longest that fits wins.
span includeAt(std::string_view s, size_t i) {
  if (s[i] != '"' || i + 1 >= s.size() || !isIdentStart(s[i + 1])) return noMatch;
  size_t runEnd = i + 2;
  while (runEnd < s.size() && isAsciiNameByte(s[runEnd])) ++runEnd;
  // any is the place of the free byte, tried from runEnd down to i + 2. In "foo.h" with its quotes
  // it is the period, at runEnd; in "abh" the run takes in the h, and the search backs up until
  // any is the b.
  for (size_t any = runEnd + 1; any-- > i + 2;) {
    if (any + 2 < s.size() && (s[any + 1] == 'h' || s[any + 1] == 'H') && s[any + 2] == '"')
      return {i, any + 3 - i};
  }
  return noMatch;
}

span findInclude(std::string_view s, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    span found = includeAt(s, i);
    if (found.start != none) return found;
  }
  return noMatch;
}

span findLetter(std::string_view s, size_t from, char letter) {
  size_t at = s.find(letter, from);
  return at == none ? noMatch : span{at, 1};
}

span find(const pattern& p, std::string_view s, size_t from) {
  switch (p.kind) {
    case patternKind::drivePrefix: return findDrivePrefix(s, from);
    case patternKind::throughLastSlash: return findThroughLastSlash(s, from);
    case patternKind::fromFirstDot: return findFromFirstDot(s, from);
    case patternKind::dottedComponent: return findDottedComponent(s, from);
    case patternKind::nonLetter: return findNonLetter(s, from);
    case patternKind::extension: return findExtension(s, from);
    case patternKind::lowerRun: return findLowerRun(s, from);
    case patternKind::include: return findInclude(s, from);
    case patternKind::letter: return findLetter(s, from, p.letter);
  }
  return noMatch;
}

// "&" stands for the matched text and a backslash makes the next byte plain.
void appendReplacement(std::string& out, std::string_view r, std::string_view matched) {
  // A backslash at the very end has no byte to protect and is copied itself. With x matched, <&\&>
  // becomes <x&>.
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i] == '&') out += matched;
    else if (r[i] == '\\' && i + 1 < r.size()) out += r[++i];
    else out += r[i];
  }
}

}  // namespace

// Positions are 1-based: the first period in "ab.c" gives 3 and length 2.
matchResult match(std::string_view s, const pattern& p) {
  span found = find(p, s, 0);
  if (found.start == none) return {};
  return {static_cast<long>(found.start) + 1, static_cast<long>(found.length)};
}

bool matches(std::string_view s, const pattern& p) { return find(p, s, 0).start != none; }

long sub(const pattern& p, std::string_view r, std::string& target) {
  span found = find(p, target, 0);
  if (found.start == none) return 0;
  // Built apart from target, because the matched text is a view into it and must stay intact until
  // the swap.
  std::string out(target, 0, found.start);
  appendReplacement(out, r, std::string_view(target).substr(found.start, found.length));
  out.append(target, found.start + found.length, none);
  target.swap(out);
  return 1;
}

long gsub(const pattern& p, std::string_view r, std::string& target) {
  std::string_view s = target;
  std::string out;
  long count = 0;
  size_t pos = 0;
  // The bound lets an empty text be searched once. For non-letters replaced by "_", "a.b-c"
  // becomes "a_b_c" with count 2, and the last "c" is added after the loop.
  while (pos <= s.size()) {
    span found = find(p, s, pos);
    if (found.start == none) break;
    out.append(s, pos, found.start - pos);
    appendReplacement(out, r, s.substr(found.start, found.length));
    ++count;
    pos = found.start + found.length;
    if (pos >= s.size()) break;
    if (found.length == 0) out += s[pos++];
  }
  if (pos < s.size()) out.append(s, pos, none);
  target.swap(out);
  return count;
}

}  // namespace txt
