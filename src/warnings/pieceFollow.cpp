#include "warnings/pieceFollow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "source/text.h"
#include "source/byteMarks.h"

namespace {

constexpr size_t npos = std::string_view::npos;

long countOf(std::string_view s, char open, char close) {
  long n = 0;
  for (char c : s) n += (c == open) - (c == close);
  return n;
}

// The handler's cut of a declaration's last line: before the first ";"
// ahead of the first "="; the whole line when that head leaves a "(" open
// or holds "operator".
size_t cutOf(std::string_view s) {
  std::string_view head = s.substr(0, s.find('='));
  if (countOf(head, '(', ')') != 0 || head.find("operator") != npos) return s.size();
  return std::min(head.find(';'), head.size());
}

std::string blankless(std::string_view s) {
  std::string kept;
  for (char c : s)
    if (!txt::isSpace(c)) kept += c;
  return kept;
}

// The first byte of text among set that code has blanked, or npos.
size_t firstHidden(std::string_view text, std::string_view code, std::string_view set) {
  for (size_t at = 0; at < text.size(); ++at)
    if (set.find(text[at]) != npos && code[at] != text[at]) return at;
  return npos;
}

constexpr unsigned declarationBytes =
    byteMark::openParen | byteMark::closeParen | byteMark::semicolon | byteMark::equals;
constexpr unsigned definitionBytes =
    byteMark::openBrace | byteMark::closeBrace | byteMark::semicolon;

// The first byte of s that has one of the marks, or npos: a memchr for
// each, since most lines hold few of them.
size_t firstOf(std::string_view s, unsigned marks) {
  static constexpr std::pair<char, unsigned> bytes[] = {
      {'/', byteMark::slash},     {'"', byteMark::quote},      {'\'', byteMark::quote},
      {'(', byteMark::openParen}, {')', byteMark::closeParen}, {';', byteMark::semicolon},
      {'=', byteMark::equals},    {'{', byteMark::openBrace},  {'}', byteMark::closeBrace}};
  size_t first = npos;
  if (s.empty()) return first;
  for (auto [c, mark] : bytes) {
    if (!(marks & mark)) continue;
    const void* at = std::memchr(s.data(), c, std::min(first, s.size()));
    if (at) first = static_cast<size_t>(static_cast<const char*>(at) - s.data());
  }
  return first;
}

// Without a quote, a block comment is open at the end only if no "*/"
// comes after the last "/*" (overlapping "/*/" counts as open).
bool closedOnItsLine(std::string_view tail) {
  size_t open = tail.rfind("/*");
  if (open == npos) return true;
  size_t close = tail.rfind("*/");
  return close != npos && close >= open + 2;
}

}  // namespace

void pieceFollow::restart(bool declaration) {
  declaration_ = declaration;
  open_ = declaration ? '(' : '{';
  close_ = declaration ? ')' : '}';
  first_ = true;
  active_ = false;
  raw_ = code_ = 0;
  lastLine_ = 0;
  hidden = secondMark = unclosed = {};
}

// Most pieces never hold a comment or a literal: the state of the second
// reading is cleared only for those that may.
void pieceFollow::activate() {
  active_ = true;
  scanner_.restart(false);
  hiddenBalance_ = 0;
  departed_ = decisive_ = lastHiddenStop_ = {};
  codeEnded_ = false;
  codeEnd_ = 0;
}

void pieceFollow::take(std::string_view text, unsigned marks, unsigned long number, bool last,
                       long count) {
  bool first = first_;
  first_ = false;
  lastLine_ = number;
  if (!active_ && (marks & byteMark::nonCode) && mayMove(text, marks, last)) activate();
  if (!active_) return takeQuietly(text, marks, number, first, last, count);
  lineCode scanned = scanner_.scan(text);
  follow(text, scanned.code, number);
  if (secondMark.column == 0 && (marks & byteMark::upperX))
    lookForMark(scanned.code, number, first);
  if (!last) return;
  if (declaration_ && codeEnded_ && codeEnd_ == number) compareCuts(text, scanned, number);
  if (declaration_) return;
  noteUnclosed(scanned.code, number);
  size_t stop = firstHidden(text, scanned.code, ";}");
  if (stop != npos) lastHiddenStop_ = {number, stop + 1};
}

// Bytes after the first "/" or quote move nothing when none of them
// counts; a later line starts in code when no literal or block comment
// may stay open.
bool pieceFollow::mayMove(std::string_view text, unsigned marks, bool last) const {
  std::string_view tail = text.substr(firstOf(text, marks & byteMark::nonCode));
  bool counts =
      firstOf(tail, marks & (declaration_ ? declarationBytes : definitionBytes)) != npos ||
      (secondMark.column == 0 && (marks & byteMark::upperX) && tail.find("EXPORT") != npos);
  return counts || (!last && ((marks & byteMark::quote) || !closedOnItsLine(tail)));
}

// A line read while no comment or literal can have moved anything.
void pieceFollow::takeQuietly(std::string_view text, unsigned marks, unsigned long number,
                              bool first, bool last, long count) {
  if (secondMark.column == 0 && (marks & byteMark::upperX)) lookForMark(text, number, first);
  // The count matters only to a later line that may hold a comment; up
  // to there code alone counts as the handler does.
  if (!last) raw_ = code_ = count;
  if (last && !declaration_ && (marks & byteMark::closeBrace)) noteUnclosed(text, number);
}

// The counted brackets of a line, and where code alone ends.
void pieceFollow::follow(std::string_view text, std::string_view code, unsigned long number) {
  for (size_t at = text.find_first_of(open_ == '(' ? "()" : "{}"); at < text.size(); ++at) {
    char r = text[at];
    if (r != open_ && r != close_) continue;
    long step = r == open_ ? 1 : -1;
    raw_ += step;
    if (code[at] == r) {
      code_ += step;
      continue;
    }
    if (hiddenBalance_ == 0) departed_ = {number, at + 1};
    hiddenBalance_ += step;
  }
  if (codeEnded_ || code_ != 0) return;
  if (declaration_ || txt::findAny(code, ";}") != npos) {
    codeEnded_ = true;
    codeEnd_ = number;
    decisive_ = departed_;
  }
}

// EXPORT as a word of code; on the first line, after the mark. A directive
// inside a definition that names EXPORT marks nothing.
void pieceFollow::lookForMark(std::string_view code, unsigned long number, bool first) {
  if (txt::startsWith(txt::trimStart(code), "#")) return;
  size_t from = 0;
  if (first) txt::nextWord(code, from);
  for (size_t at = code.find("EXPORT", from); at != npos; at = code.find("EXPORT", at + 1)) {
    bool starts = at == 0 || !txt::isNameByte(code[at - 1]);
    bool ends = at + 6 == code.size() || !txt::isNameByte(code[at + 6]);
    if (starts && ends) {
      secondMark = {number, at + 1};
      return;
    }
  }
}

// The handler cuts the line where code alone would cut it elsewhere. That
// breaks the header when the cut falls inside a comment or a literal, or
// when the two cuts give different code; a ";" more is harmless.
void pieceFollow::compareCuts(std::string_view text, const lineCode& scanned,
                              unsigned long number) {
  std::string_view code = scanned.code;
  size_t rawCut = cutOf(text), codeCut = cutOf(code);
  if (rawCut == codeCut) return;
  size_t comment = scanned.lineComment;
  auto semicolonKept = [comment](size_t cut) { return comment == npos || cut <= comment; };
  bool inside = rawCut < text.size() && code[rawCut] != text[rawCut] && semicolonKept(rawCut);
  if (!inside) {
    std::string withRaw = blankless(code.substr(0, rawCut)) + (semicolonKept(rawCut) ? ";" : "");
    std::string withCode = blankless(code.substr(0, codeCut)) + (semicolonKept(codeCut) ? ";" : "");
    if (withRaw == withCode || withRaw == withCode + ";") return;
  }
  size_t at = rawCut < codeCut ? rawCut : firstHidden(text, code, "();=");
  hidden = {number, at == npos ? 1 : at + 1};
}

void pieceFollow::noteUnclosed(std::string_view code, unsigned long number) {
  size_t brace = code.rfind('}');
  if (brace != npos && code.find(';', brace) == npos) unclosed = {number, brace + 1};
}

// Code alone ends on an earlier line than the handler, or later, or input
// ended where code alone had ended.
void pieceFollow::end(bool inputEnded) {
  if (!active_) return;
  if (codeEnded_ && (inputEnded || codeEnd_ < lastLine_)) {
    hidden = decisive_;
  } else if (!codeEnded_ && !inputEnded) {
    hidden = code_ != 0 ? departed_ : lastHiddenStop_;
  }
}
