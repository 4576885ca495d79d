#include "warnings/codeReading.h"

#include "source/text.h"
#include "code/codeScan.h"

using txt::findAny;
using txt::isBlank;
using txt::isNameByte;
using txt::isSpace;
using txt::leadingName;
using txt::oneOf;
using txt::startsWith;
using txt::trailingName;
using txt::trimEnd;
using txt::trimStart;

namespace {
constexpr size_t npos = std::string_view::npos;
}  // namespace

// A name with its qualifiers, such as Shape::area, Foo::~Foo or Foo :: bar.
std::string_view trailingQualifiedName(std::string_view s) {
  size_t at = s.size();
  for (;;) {
    while (at > 0 && (isNameByte(s[at - 1]) || s[at - 1] == '~')) --at;
    size_t before = at;
    while (before > 0 && isBlank(s[before - 1])) --before;
    if (before < 2 || s[before - 1] != ':' || s[before - 2] != ':') break;
    at = before - 2;
    while (at > 0 && isBlank(s[at - 1])) --at;
  }
  return s.substr(at);
}

bool startsWithWord(std::string_view s, std::string_view w) {
  return startsWith(s, w) && (s.size() == w.size() || !isNameByte(s[w.size()]));
}

bool endsWithWord(std::string_view s, std::string_view w) { return trailingName(s) == w; }

bool hasWord(std::string_view s, std::string_view w) {
  for (size_t at = s.find(w); at != npos; at = s.find(w, at + 1))
    if ((at == 0 || !isNameByte(s[at - 1])) && startsWithWord(s.substr(at), w)) return true;
  return false;
}

// The "=" at `at` sets a value: it is no comparison, not the name of an
// operator and not "= delete" or "= default".
bool isInitializer(std::string_view s, size_t at) {
  char before = at > 0 ? s[at - 1] : ' ';
  char after = at + 1 < s.size() ? s[at + 1] : ' ';
  if (after == '=' || before == '=' || before == '!' || before == '<' || before == '>')
    return false;
  std::string_view head = trimEnd(s.substr(0, at));
  while (!head.empty() && std::string_view("+-*/%^&|~").find(head.back()) != npos)
    head = trimEnd(head.substr(0, head.size() - 1));
  if (endsWithWord(head, "operator")) return false;
  return !oneOf(leadingName(trimStart(s.substr(at + 1))), {"delete", "default"});
}

size_t firstInitializer(std::string_view s) {
  for (size_t at = s.find('='); at != npos; at = s.find('=', at + 1))
    if (isInitializer(s, at)) return at;
  return npos;
}

bool holdsInitializer(std::string_view s) { return firstInitializer(s) != npos; }

// The function's name just before the "(" at `paren`; for an operator, the
// name up to the word "operator".
std::string_view nameBefore(std::string_view code, size_t paren) {
  std::string_view before = trimEnd(code.substr(0, paren));
  std::string_view name = trailingQualifiedName(before);
  std::string_view rest = trimEnd(before.substr(0, before.size() - name.size()));
  while (!rest.empty() && std::string_view("+-*/%^&|~!<>=,").find(rest.back()) != npos)
    rest = trimEnd(rest.substr(0, rest.size() - 1));
  std::string_view op = trailingQualifiedName(rest);
  return endsWithWord(op, "operator") ? op : name;
}

// Before a "{": a ")" with only blanks and the words that may end a
// function's head after it.
bool followsParameterList(std::string_view before) {
  for (;;) {
    before = trimEnd(before);
    if (!before.empty() && before.back() == ')') return true;
    std::string_view word = trailingName(before);
    if (!oneOf(word, {"const", "noexcept", "override", "final"})) return false;
    before.remove_suffix(word.size());
  }
}

// A name in s that is not followed by "(", which would make it a function
// or an attribute. Digits alone are no name.
bool namesAnObject(std::string_view s) {
  for (size_t at = 0; at < s.size();) {
    std::string_view name = leadingName(s.substr(at));
    if (name.empty()) {
      ++at;
      continue;
    }
    at += name.size();
    std::string_view next = trimStart(s.substr(at));
    bool qualifies = startsWith(next, "::");
    if (!qualifies && (name[0] < '0' || name[0] > '9') && !startsWith(next, "(")) return true;
  }
  return false;
}

// Just past the bracket that closes the one at `open`, or the end.
size_t pastBalanced(std::string_view s, size_t open) {
  long depth = 0;
  for (size_t at = open; at < s.size(); ++at) {
    depth += bracketStep(s[at]);
    if (depth == 0) return at + 1;
  }
  return s.size();
}

namespace {

// A name at `at` of a declarator: where reading goes on, whether a "("
// right after it opens a parameter list, and whether the name is an
// object's (no "(" after it, no number, not a reserved "__" name unless
// those count). A name before "::" is a scope.
struct nameStep {
  size_t next;
  bool parameters, object;
};

nameStep readName(std::string_view s, size_t at, bool reservedNamesCount) {
  std::string_view name = leadingName(s.substr(at));
  at += name.size();
  std::string_view next = trimStart(s.substr(at));
  if (startsWith(next, "::")) return {s.size() - next.size() + 2, false, false};
  bool parameters = startsWith(next, "(");
  bool reserved = !reservedNamesCount && startsWith(name, "__");
  return {at, parameters, !parameters && !reserved && (name[0] < '0' || name[0] > '9')};
}

}  // namespace

// Whether a declarator, such as "*head", "(*hook)(size_t)" or "*make(void)",
// names an object: a name that no "(" follows, a "(" after a name or a ")"
// opening a parameter list, whose names are parameters. Digits alone are
// no name.
bool declaresObject(std::string_view s, bool reservedNamesCount) {
  bool parameters = false;  // a "(" here opens a parameter list
  for (size_t at = 0; at < s.size();) {
    char c = s[at];
    if (isSpace(c)) {
      ++at;
    } else if ((c == '(' && parameters) || c == '[') {
      at = pastBalanced(s, at);
      parameters = c == '(';
    } else if (c == ')') {
      ++at;
      parameters = true;
    } else if (isNameByte(c)) {
      nameStep step = readName(s, at, reservedNamesCount);
      if (step.object) return true;
      at = step.next;
      parameters = step.parameters;
    } else {
      ++at;
      parameters = false;
    }
  }
  return false;
}

namespace {

// Attributes there, before the tag: "[[...]]", and names followed by "("
// with their parentheses and then by a name, such as
// __attribute__((packed)) or alignas(8). In "node (*hook)(int)" no name
// follows: node is the tag.
std::string_view skipAttributes(std::string_view s) {
  for (;;) {
    s = trimStart(s);
    if (startsWith(s, "[[")) {
      s = s.substr(pastBalanced(s, 0));
      continue;
    }
    std::string_view name = leadingName(s);
    std::string_view after = trimStart(s.substr(name.size()));
    if (name.empty() || !startsWith(after, "(")) return s;
    std::string_view rest = trimStart(after.substr(pastBalanced(after, 0)));
    if (leadingName(rest).empty()) return s;
    s = rest;
  }
}

}  // namespace

namespace {

std::string_view skipQualifiedName(std::string_view s) {
  for (;;) {
    s = trimStart(s);
    s.remove_prefix(leadingName(s).size());
    std::string_view after = trimStart(s);
    if (!startsWith(after, "::")) return s;
    s = after.substr(2);
  }
}

}  // namespace

// What follows the tag of a declaration without braces: "struct node *head"
// gives " *head". An enum's "class" is part of the keyword, and its base
// after ":" names no object.
std::string_view afterTag(std::string_view decl, std::string_view lead) {
  std::string_view rest = trimStart(trimStart(decl).substr(lead.size()));
  if (lead == "enum" && (startsWithWord(rest, "class") || startsWithWord(rest, "struct")))
    rest.remove_prefix(leadingName(rest).size());
  rest = skipQualifiedName(skipAttributes(rest));
  return rest.substr(0, rest.find(':'));
}

// A "*" in the declarator, outside template arguments, that no "const"
// follows: the pointer itself may change, so C++ gives it external linkage.
bool unconstPointer(std::string_view decl) {
  long angles = 0;
  for (size_t at = 0; at < decl.size(); ++at) {
    char c = decl[at];
    if (c == '<') ++angles;
    else if (c == '>' && angles > 0) --angles;
    else if (c == '*' && angles == 0 && !startsWithWord(trimStart(decl.substr(at + 1)), "const"))
      return true;
  }
  return false;
}

bool structLike(std::string_view lead) {
  switch (lead.size()) {
    case 4: return lead == "enum";
    case 5: return lead == "union" || lead == "class";
    case 6: return lead == "struct";
    default: return false;
  }
}

// The words that begin a statement or a definition of C++ that extern
// cannot stand before.
bool beginsNoDeclaration(std::string_view name) {
  switch (name.size()) {
    case 2: return name == "if";
    case 3: return name == "for";
    case 5: return name == "using" || name == "while";
    case 6: return name == "return" || name == "switch";
    case 9: return name == "namespace" || name == "constexpr" || name == "consteval";
    default: return false;
  }
}

std::string_view declaredName(std::string_view code) {
  size_t stop = findAny(code, ";[(");
  size_t eq = firstInitializer(code.substr(0, stop));
  if (eq != npos) stop = eq;
  if (stop < code.size() && code[stop] == '(') return nameBefore(code, stop);
  return trailingQualifiedName(trimEnd(code.substr(0, stop)));
}

// "auto x = 1", "auto *p = &x", "auto [a, b] = pair" declare objects; "auto
// f(int) -> long" and "auto Foo::f() -> int" functions.
bool autoDeclaresObject(std::string_view rest) {
  for (;;) {
    rest = trimStart(rest);
    if (!rest.empty() && (rest[0] == '*' || rest[0] == '&')) {
      rest.remove_prefix(1);
      continue;
    }
    std::string_view name = leadingName(rest);
    if (oneOf(name, {"const", "volatile"})) {
      rest.remove_prefix(name.size());
      continue;
    }
    if (name.empty()) return !startsWith(rest, "(");
    rest = trimStart(rest.substr(name.size()));
    if (!startsWith(rest, "::")) return !startsWith(rest, "(");
    rest.remove_prefix(2);
  }
}

bool callGroupOnly(std::string_view s) {
  s = trimStart(s);
  size_t open = leadingName(s).size();
  if (open == 0 || open >= s.size() || s[open] != '(') return false;
  long depth = 0;
  for (size_t at = open; at < s.size(); ++at) {
    depth += bracketStep(s[at]);
    if (depth == 0) return trimStart(s.substr(at + 1)).empty();
  }
  return false;  // closed on a later line
}

size_t outerInitializer(std::string_view code, long depth) {
  for (size_t at = 0; at < code.size(); ++at) {
    if (code[at] == '=' && depth <= 0 && isInitializer(code, at)) return at;
    depth += bracketStep(code[at]);
  }
  return npos;
}
