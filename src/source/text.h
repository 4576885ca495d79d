// Byte-string primitives. Positions and counts are 1-based, as in the
// tool's text rules: a start below 1 counts as 1, a negative count as 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
bool isLetter(unsigned char c);
