// Reading C and C++ code as the warning rules need it: words, names,
// initializers and declarators. Each takes code, that is text whose
// comments and literals are blanked (codeScan.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "source/text.h"

// Words and names.
bool startsWithWord(std::string_view s, std::string_view w);
bool endsWithWord(std::string_view s, std::string_view w);
bool hasWord(std::string_view s, std::string_view w);
// A name with its qualifiers at the end of s, such as Shape::area.
std::string_view trailingQualifiedName(std::string_view s);
// The words that begin a C++ statement or definition that "extern" cannot
// stand before.
bool beginsNoDeclaration(std::string_view name);
bool structLike(std::string_view lead);

// Initializers: an "=" that sets a value.
bool isInitializer(std::string_view s, size_t at);
size_t firstInitializer(std::string_view s);
bool holdsInitializer(std::string_view s);

// Heads and declarators.
std::string_view nameBefore(std::string_view code, size_t paren);
bool followsParameterList(std::string_view before);
bool namesAnObject(std::string_view s);
size_t pastBalanced(std::string_view s, size_t open);
// Names that begin with two underscores are reserved: after a type's braces
// they are attribute macros, never the user's objects.
bool declaresObject(std::string_view s, bool reservedNamesCount = true);
// The name a declaration declares: the function's before its "(", else the
// last name before the first ";", "=" or "[", such as Options::kMax.
std::string_view declaredName(std::string_view code);
// Whether what follows the word "auto" declares an object, not a function.
bool autoDeclaresObject(std::string_view afterAuto);
// Whether s is a name directly followed by its parentheses, and nothing
// after them: LZO_PUBLIC(int).
bool callGroupOnly(std::string_view s);
// Whether a word begins with a name directly followed by "(". Every
// declaration asks it of its word 2.
inline bool callLike(std::string_view word) {
  size_t n = txt::leadingName(word).size();
  return n > 0 && n < word.size() && word[n] == '(';
}
// The first "=" outside brackets that sets a value, for code that starts
// inside depth brackets.
size_t outerInitializer(std::string_view code, long depth);
std::string_view afterTag(std::string_view decl, std::string_view lead);
bool unconstPointer(std::string_view decl);
