#include "warnings/oldStyleHead.h"

#include <algorithm>

#include "source/text.h"
#include "source/byteMarks.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// Far more names than any parameter list holds; past it no warning.
constexpr size_t nameLimit = 64;

std::string_view trimmed(std::string_view s) { return txt::trimEnd(txt::trimStart(s)); }

// A name alone, and not the mark.
bool plainName(std::string_view s) {
  return !s.empty() && txt::leadingName(s).size() == s.size() && !(s[0] >= '0' && s[0] <= '9') &&
         s != "EXPORT" && s != "void";
}

// Each item between commas a plain name.
bool namesOnly(std::string_view list) {
  for (size_t from = 0;;) {
    size_t comma = list.find(',', from);
    if (!plainName(trimmed(list.substr(from, comma == npos ? npos : comma - from)))) return false;
    if (comma == npos) return true;
    from = comma + 1;
  }
}

// The declarator without the "[...]" groups at its end.
std::string_view withoutArrays(std::string_view s) {
  s = txt::trimEnd(s);
  while (!s.empty() && s.back() == ']') {
    size_t open = s.rfind('[');
    if (open == npos) return {};
    s = txt::trimEnd(s.substr(0, open));
  }
  return s;
}

// What stands before a declarator's name, its "*"s gone.
std::string_view withoutStars(std::string_view s) {
  s = txt::trimEnd(s);
  while (!s.empty() && s.back() == '*') s = txt::trimEnd(s.substr(0, s.size() - 1));
  return s;
}

// A name with a type before it: "extern" alone (the header's own, or
// written) makes a macro call, "EXPORT DECLARE(a, b)".
bool typedName(std::string_view before) {
  before = txt::trimEnd(before);
  std::string_view name = txt::trailingName(before);
  if (name.empty()) return false;
  std::string_view type = before.substr(0, before.size() - name.size());
  for (size_t at = 0;;) {
    std::string_view w = txt::nextWord(type, at);
    if (w.empty()) return false;
    if (w != "extern") return true;
  }
}

// One item of a parameter list read back from its end: blanks, at most
// one name, blanks. start is where it begins, just after the "," or "("
// before it; nameEnd is just past its name.
struct itemBack {
  size_t start, nameEnd;
  bool named;
};

itemBack itemBefore(std::string_view head, size_t at) {
  while (at > 0 && txt::isBlank(head[at - 1])) --at;
  size_t nameEnd = at;
  while (at > 0 && txt::isNameByte(head[at - 1])) --at;
  bool named = at < nameEnd;
  while (at > 0 && txt::isBlank(head[at - 1])) --at;
  return {at, nameEnd, named};
}

}  // namespace

// Every declaration with a ")" asks: one pass back from the end of the
// line, item by item, to the "(" or the line's start.
bool oldStyleHead::mayEndOne(std::string_view lastLine, unsigned lastMarks) {
  if (!(lastMarks & byteMark::closeParen)) return false;
  // A comment or a literal may hide or make any byte: the code decides.
  if (lastMarks & byteMark::nonCode) return true;
  std::string_view head = txt::trimEnd(lastLine);
  if (head.empty() || head.back() != ')') return false;
  head.remove_suffix(1);
  for (size_t at = head.size();;) {
    itemBack item = itemBefore(head, at);
    at = item.start;
    char before = at > 0 ? head[at - 1] : '(';
    if (before == ',') {
      --at;
      continue;
    }
    // Two words in one item (a type), or a byte no list of names holds.
    if (before != '(') return false;
    // "(void)" is a prototype's, "()" lists nothing.
    return item.named && txt::trimStart(head.substr(at, item.nameEnd - at)) != "void";
  }
}

bool oldStyleHead::begin(std::string_view code) {
  waiting_ = false;
  std::string_view head = txt::trimEnd(code);
  if (head.empty() || head.back() != ')') return false;
  head.remove_suffix(1);
  size_t open = head.rfind('(');
  if (open == npos) return false;
  std::string_view list = head.substr(open + 1);
  if (!namesOnly(list)) return false;
  if (!typedName(head.substr(0, open))) return false;
  names_.clear();
  for (size_t from = 0;;) {
    size_t comma = list.find(',', from);
    names_.emplace_back(trimmed(list.substr(from, comma == npos ? npos : comma - from)));
    if (comma == npos || names_.size() >= nameLimit) break;
    from = comma + 1;
  }
  if (names_.size() >= nameLimit) return false;
  declared_ = 0;
  scanner_.restart(false);
  waiting_ = true;
  return true;
}

bool oldStyleHead::isName(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// "TYPE a", "TYPE *a, b[2]": a type, then declarators that name only the
// list's names. With parentheses or an initializer it is left alone.
bool oldStyleHead::declaresNames(std::string_view declaration) const {
  if (txt::findAny(declaration, "()={}") != npos) return false;
  bool first = true;
  for (size_t from = 0;;) {
    size_t comma = declaration.find(',', from);
    std::string_view part =
        withoutArrays(declaration.substr(from, comma == npos ? npos : comma - from));
    std::string_view name = txt::trailingName(part);
    if (!isName(name)) return false;
    // The first declarator follows the type, the others a comma.
    std::string_view before = withoutStars(part.substr(0, part.size() - name.size()));
    if (first ? txt::trailingName(before).empty() : !txt::trimStart(before).empty()) return false;
    if (comma == npos) return true;
    first = false;
    from = comma + 1;
  }
}

oldStyleHead::verdict oldStyleHead::line(std::string_view text) {
  std::string_view code = trimmed(scanner_.scan(text).code);
  if (!code.empty() && code[0] == '#') {
    waiting_ = false;
    return verdict::other;
  }
  while (!code.empty()) {
    if (code[0] == '{') {
      waiting_ = false;
      return declared_ > 0 ? verdict::definition : verdict::other;
    }
    size_t semicolon = code.find(';');
    if (semicolon == npos || !declaresNames(code.substr(0, semicolon))) {
      waiting_ = false;
      return verdict::other;
    }
    ++declared_;
    code = txt::trimStart(code.substr(semicolon + 1));
  }
  return verdict::undecided;
}
