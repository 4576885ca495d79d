#include "warnings/oldStyleHead.h"

#include <algorithm>

#include "source/text.h"
#include "warnings/byteMarks.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// Far more names than any parameter list holds; past it no warning.
constexpr size_t nameLimit = 64;

std::string_view trimmed(std::string_view s) { return txt::trimEnd(txt::trimStart(s)); }

// A name alone, and not the mark.
bool plainName(std::string_view s) {
  return !s.empty() && txt::leadingName(s).size() == s.size() && !(s[0] >= '0' && s[0] <= '9') &&
         s != "EXPORT";
}

// Each item between commas a plain name; the first may be empty where the
// list began on an earlier line.
bool namesOnly(std::string_view list, bool openedEarlier) {
  bool first = true;
  for (size_t from = 0;;) {
    size_t comma = list.find(',', from);
    std::string_view item = trimmed(list.substr(from, comma == npos ? npos : comma - from));
    if (!plainName(item) && !(first && openedEarlier && item.empty())) return false;
    if (comma == npos) return true;
    first = false;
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

}  // namespace

bool oldStyleHead::mayEndOne(std::string_view lastLine, unsigned lastMarks) {
  if (!(lastMarks & byteMark::closeParen)) return false;
  // A comment or a literal may hide or make any byte: the code decides.
  if (lastMarks & byteMark::nonCode) return true;
  std::string_view head = txt::trimEnd(lastLine);
  if (head.empty() || head.back() != ')') return false;
  head.remove_suffix(1);
  size_t open = head.rfind('(');
  if (open == npos) return namesOnly(head, true);
  return namesOnly(head.substr(open + 1), false);
}

bool oldStyleHead::begin(std::string_view code) {
  waiting_ = false;
  std::string_view head = txt::trimEnd(code);
  if (head.empty() || head.back() != ')') return false;
  head.remove_suffix(1);
  size_t open = head.rfind('(');
  if (open == npos || txt::findAny(head.substr(open + 1), "()[]{};=") != npos) return false;
  std::string_view list = head.substr(open + 1);
  if (!namesOnly(list, false)) return false;
  // A type before the name: "extern" alone (the header's own, or written)
  // makes a macro call, "EXPORT DECLARE(a, b)".
  std::string_view before = txt::trimEnd(head.substr(0, open));
  std::string_view name = txt::trailingName(before);
  if (name.empty()) return false;
  bool typed = false;
  for (size_t at = 0; at < before.size() - name.size();) {
    std::string_view w = txt::nextWord(before.substr(0, before.size() - name.size()), at);
    if (w.empty()) break;
    typed |= w != "extern";
  }
  if (!typed) return false;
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
