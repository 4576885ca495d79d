#include "warnings/warningFixes.h"

#include "source/lineReader.h"
#include "source/text.h"
#include "code/codeScan.h"
#include "warnings/warningRecord.h"

using txt::isBlank;

namespace {

constexpr size_t npos = std::string_view::npos;

struct lineAt {
  size_t start, end;  // of its content
  std::string_view content;
};

lineAt lineOf(const fixSite& at, unsigned long n) {
  return {at.lines.start(n), at.lines.contentEnd(n), at.lines.content(n)};
}

size_t warnedOffset(const fixSite& at) {
  return at.lines.offsetOf(at.warning.line, at.warning.column);
}

std::string_view indentOf(std::string_view content) {
  return content.substr(0, content.size() - txt::skipBlanks(content).size());
}

// Past the blanks before offset, back to the line's start at most.
size_t blanksBefore(std::string_view text, size_t lineStart, size_t offset) {
  while (offset > lineStart && isBlank(text[offset - 1])) --offset;
  return offset;
}

size_t blanksAfter(std::string_view text, size_t offset, size_t end) {
  while (offset < end && isBlank(text[offset])) ++offset;
  return offset;
}

// Where the mark "EXPORT" that begins a line ends, or npos.
size_t markEnd(const lineAt& l) {
  std::string_view from = txt::skipBlanks(l.content);
  if (txt::leadingName(from) != "EXPORT") return npos;
  return l.start + (l.content.size() - from.size()) + 6;
}

// A line whose last byte is a backslash goes on in the next: a fix that
// moves a line end or a comment there would change what it continues.
bool continued(std::string_view content) { return !content.empty() && content.back() == '\\'; }

}  // namespace

bool braceToNextLine(const fixSite& at, std::vector<textEdit>& out) {
  lineAt l = lineOf(at, at.warning.line);
  size_t brace = warnedOffset(at);
  size_t from = blanksBefore(at.text, l.start, brace);
  if (brace >= l.end || at.text[brace] != '{' || from == l.start) return false;
  std::string moved(at.lines.breakFor(at.warning.line));
  moved += indentOf(at.lines.content(at.warning.opened));
  out.push_back({from, brace, moved});
  return true;
}

// Joined up to the first line whose code holds "(", ";" or "=", as long as
// no comment to the line end, continued line, open raw string, directive,
// marked or empty line stands in the way and the joined line stays within the limit.
bool joinHead(const fixSite& at, std::vector<textEdit>& out) {
  unsigned long first = at.warning.line;
  codeScanner scanner;
  size_t length = 0;
  std::vector<textEdit> joins;
  for (unsigned long n = first; at.lines.start(n) < at.text.size(); ++n) {
    lineAt l = lineOf(at, n);
    lineCode code = scanner.scan(l.content);
    if (n > first) {
      std::string_view start = txt::skipBlanks(l.content);
      // Another mark's line is another piece.
      if (start.empty() || start[0] == '#' || txt::leadingName(start) == "EXPORT") return false;
      size_t prevEnd = blanksBefore(at.text, at.lines.start(n - 1), at.lines.contentEnd(n - 1));
      joins.push_back({prevEnd, l.end - start.size(), " "});
    }
    length += l.content.size() + 1;
    if (length >= lineReader::lineLimit - 1) return false;
    if (n > first && txt::findAny(code.code, "(;=") != npos) {
      out.insert(out.end(), joins.begin(), joins.end());
      return true;
    }
    // A raw string's line breaks are its bytes: joining would change them.
    if (code.lineComment != npos || continued(l.content) || scanner.inRawString()) return false;
  }
  return false;
}

bool commentAbovePiece(const fixSite& at, std::vector<textEdit>& out) {
  lineAt l = lineOf(at, at.warning.line);
  size_t comment = warnedOffset(at);
  std::string_view text = at.text.substr(comment, l.end - comment);
  if (!txt::startsWith(text, "//") || continued(text)) return false;
  out.push_back({blanksBefore(at.text, l.start, comment), l.end, ""});
  std::string above(indentOf(at.lines.content(at.warning.opened)));
  above += text;
  above += at.lines.breakFor(at.warning.opened);
  size_t opened = at.lines.start(at.warning.opened);
  out.push_back({opened, opened, above});
  return true;
}

bool directiveToNextLine(const fixSite& at, std::vector<textEdit>& out) {
  lineAt l = lineOf(at, at.warning.line);
  size_t mark = markEnd(l), hash = warnedOffset(at);
  if (mark == npos || hash >= l.end || at.text[hash] != '#') return false;
  out.push_back({mark, hash, std::string(at.lines.breakFor(at.warning.line))});
  return true;
}

bool dropMark(const fixSite& at, std::vector<textEdit>& out) {
  lineAt l = lineOf(at, at.warning.opened);
  size_t mark = markEnd(l);
  if (mark == npos) return false;
  size_t rest = blanksAfter(at.text, mark, l.end);
  if (rest == l.end) return false;
  out.push_back({mark - 6, rest, ""});
  return true;
}

bool externAfterMark(const fixSite& at, std::vector<textEdit>& out) {
  size_t mark = markEnd(lineOf(at, at.warning.line));
  if (mark == npos) return false;
  out.push_back({mark, mark, " extern"});
  return true;
}

// Only a mark that stands alone on its line.
bool joinMarkToLine(const fixSite& at, std::vector<textEdit>& out) {
  lineAt markLine = lineOf(at, at.warning.opened);
  size_t mark = markEnd(markLine);
  if (at.warning.opened + 1 != at.warning.line || mark == npos ||
      blanksAfter(at.text, mark, markLine.end) != markLine.end)
    return false;
  size_t swallowed = warnedOffset(at);
  if (swallowed >= lineOf(at, at.warning.line).end) return false;
  out.push_back({mark, swallowed, " "});
  return true;
}

// The comments between the mark and the text go, as they were, to the end
// of the line.
bool commentToLineEnd(const fixSite& at, std::vector<textEdit>& out) {
  lineAt l = lineOf(at, at.warning.line);
  size_t mark = markEnd(l), text = warnedOffset(at);
  if (mark == npos || text >= l.end || continued(l.content)) return false;
  size_t comment = blanksAfter(at.text, mark, text);
  size_t commentEnd = blanksBefore(at.text, comment, text);
  if (!txt::startsWith(at.text.substr(comment), "/*")) return false;
  out.push_back({mark, text, " "});
  std::string moved = " ";
  moved += at.text.substr(comment, commentEnd - comment);
  size_t end = blanksBefore(at.text, text, l.end);
  out.push_back({end, end, moved});
  return true;
}

bool blankLineBefore(const fixSite& at, std::vector<textEdit>& out) {
  size_t start = at.lines.start(at.warning.line);
  out.push_back({start, start, std::string(at.lines.breakFor(at.warning.line))});
  return true;
}

// Only after a ";" or "}" that ends what comes before: the second piece
// then starts a line of its own, as indented as the first.
bool lineBeforeMark(const fixSite& at, std::vector<textEdit>& out) {
  lineAt l = lineOf(at, at.warning.line);
  size_t mark = warnedOffset(at);
  if (mark >= l.end || txt::leadingName(at.text.substr(mark)) != "EXPORT") return false;
  size_t from = blanksBefore(at.text, l.start, mark);
  if (from == l.start || (at.text[from - 1] != ';' && at.text[from - 1] != '}')) return false;
  std::string moved(at.lines.breakFor(at.warning.line));
  moved += indentOf(at.lines.content(at.warning.opened));
  out.push_back({from, mark, moved});
  return true;
}

// Only a ";" alone on the next line; it goes before any comment to the
// line end of the "}" line, and its own line goes.
bool semicolonToBrace(const fixSite& at, std::vector<textEdit>& out) {
  unsigned long n = at.warning.line;
  if (n >= at.lines.count() || txt::trimEnd(txt::skipBlanks(at.lines.content(n + 1))) != ";")
    return false;
  lineAt l = lineOf(at, n);
  codeScanner scanner;
  lineCode code = scanner.scan(l.content);
  if (scanner.inNonCode() || continued(l.content)) return false;
  size_t end = code.lineComment == npos ? l.end : l.start + code.lineComment;
  size_t semicolon = blanksBefore(at.text, l.start, end);
  if (code.lineComment == npos) {
    out.push_back({semicolon, at.lines.contentEnd(n + 1), ";"});
  } else {
    out.push_back({semicolon, semicolon, ";"});
    out.push_back({l.end, at.lines.contentEnd(n + 1), ""});
  }
  return true;
}
