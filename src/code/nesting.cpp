#include "code/nesting.h"

#include "source/text.h"

using txt::isBlank;
using txt::isNameByte;
using txt::startsWith;

namespace {

constexpr size_t npos = std::string_view::npos;
// A head longer than this is no namespace's.
constexpr size_t headLimit = 1024;

// Code and the same bytes as written, side by side: the code has blanks
// where comments and the insides of literals were.
struct headText {
  std::string_view code, text;
  size_t at = 0;

  void skipBlanks() {
    while (at < code.size() && txt::isSpace(code[at])) ++at;
  }
  bool done() {
    skipBlanks();
    return at == code.size();
  }
  std::string_view name() {
    skipBlanks();
    size_t from = at;
    while (at < code.size() && isNameByte(code[at])) ++at;
    return code.substr(from, at - from);
  }
  bool takes(std::string_view s) {
    skipBlanks();
    if (code.substr(at, s.size()) != s) return false;
    at += s.size();
    return true;
  }
  // From an opening bracket to just past the one that matches it.
  bool skipBalanced(char open, char close) {
    long depth = 0;
    for (; at < code.size(); ++at) {
      if (code[at] == open) ++depth;
      else if (code[at] == close && --depth == 0) {
        ++at;
        return true;
      }
    }
    return false;
  }
  // [[...]], __attribute__((...)), __declspec(...) and alignas(...).
  void skipAttributes() {
    for (;;) {
      skipBlanks();
      if (code.substr(at, 2) == "[[") {
        if (!skipBalanced('[', ']')) return;
        continue;
      }
      size_t from = at;
      std::string_view n = name();
      if (n == "__attribute__" || n == "__declspec" || n == "alignas") {
        skipBlanks();
        if (code.substr(at, 1) == "(" && skipBalanced('(', ')')) continue;
      }
      at = from;
      return;
    }
  }
};

// "C" or "C++" after extern, as written.
bool readLinkage(headText& h, std::vector<nestLevel>& levels) {
  h.skipBlanks();
  if (h.code.substr(h.at, 1) != "\"") return false;
  size_t close = h.code.find('"', h.at + 1);
  if (close == npos) return false;
  std::string_view name = h.text.substr(h.at + 1, close - h.at - 1);
  h.at = close + 1;
  if ((name != "C" && name != "C++") || !h.done()) return false;
  levels.push_back({nestLevel::linkage, std::string(name)});
  return true;
}

// After "namespace": a name, a::b, a::inline b, or none; attributes
// anywhere around it.
bool readNamespace(headText& h, bool isInline, std::vector<nestLevel>& levels) {
  h.skipAttributes();
  for (bool first = true;; first = false) {
    bool levelInline = isInline && first;
    size_t from = h.at;
    std::string_view n = h.name();
    if (n == "inline") {
      levelInline = true;
      n = h.name();
    } else if (n.empty() && !first) {
      h.at = from;
      return false;
    }
    if (n.empty()) break;
    levels.push_back({levelInline ? nestLevel::inlineSpace : nestLevel::space, std::string(n)});
    h.skipAttributes();
    if (!h.takes("::")) break;
  }
  h.skipAttributes();
  return h.done();
}

// What the head before a "{" opens: levels, an anonymous namespace
// (true with no levels), or nothing of the nesting (false).
bool readHead(std::string_view code, std::string_view text, bool linkage,
              std::vector<nestLevel>& levels) {
  headText h{code, text};
  h.skipAttributes();
  std::string_view word = h.name();
  if (word == "export") word = h.name();
  if (word == "extern") return linkage && readLinkage(h, levels);
  bool isInline = word == "inline";
  if (isInline) word = h.name();
  if (word != "namespace") return false;
  return readNamespace(h, isInline, levels);
}

// Whether the code may begin a namespace's or a linkage block's head.
bool mayBeHead(std::string_view code) {
  return code.find("namespace") != npos || code.find("extern") != npos;
}

bool directiveLine(std::string_view line) {
  std::string_view start = txt::skipBlanks(line);
  return !start.empty() && start[0] == '#';
}

bool everyLineScanned = false;

}  // namespace

void scanEveryLineFully(bool full) { everyLineScanned = full; }

std::string openingLine(const nestLevel& level) {
  switch (level.kind) {
    case nestLevel::space: return "namespace " + level.name + " {";
    case nestLevel::inlineSpace: return "inline namespace " + level.name + " {";
    default: return "extern \"" + level.name + "\" {";
  }
}

nestingReader::nestingReader(bool linkage) : frames_(1), linkage_(linkage) {}

void nestingReader::follow(std::string_view line, unsigned long number) {
  if (!continues_ && pending_.empty() && !scanner_.inRawString() && !everyLineScanned &&
      takePlain(line))
    return;
  bool directive = continues_ || (!scanner_.inNonCode() && directiveLine(line));
  std::string_view code = scanner_.scan(line).code;
  if (directive) {
    continues_ = !line.empty() && line.back() == '\\';
    return;
  }
  followCode(code, line, number);
}

// Most lines of a piece hold nothing of the nesting but braces that
// open and close no namespace: those are counted at once.
bool nestingReader::takePlain(std::string_view line) {
  plainLine facts = readPlainLine(line, scanner_.inComment());
  long& plain = frames_.back().plain;
  if (!facts.plain || facts.closes > plain) return false;
  plain += facts.opens - facts.closes;
  scanner_.restart(facts.endsInComment);
  return true;
}

void nestingReader::followCode(std::string_view code, std::string_view text, unsigned long number) {
  size_t from = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c != ';' && c != '{' && c != '}') continue;
    if (c == '{')
      openAfterHead(code.substr(from, i - from), text.substr(from, i - from), number, i + 1);
    else if (c == '}') closeBrace(number, i + 1);
    pending_.clear();
    pendingText_.clear();
    from = i + 1;
  }
  keepHead(code.substr(from), text.substr(from));
}

// A "{" whose head is what earlier lines left pending and the code before
// it on this line.
void nestingReader::openAfterHead(std::string_view code, std::string_view text,
                                  unsigned long number, size_t column) {
  if (pending_.empty()) return openBrace(code, text, number, column);
  pending_.append(code.data(), code.size());
  pendingText_.append(text.data(), text.size());
  openBrace(pending_, pendingText_, number, column);
}

// The code after a line's last ";", "{" or "}" waits for the next lines'
// "{" when it may begin a head.
void nestingReader::keepHead(std::string_view tail, std::string_view text) {
  if (pending_.empty() && !mayBeHead(tail)) return;
  if (pending_.size() + tail.size() > headLimit) {
    pending_.clear();
    pendingText_.clear();
    return;
  }
  pending_.append(tail.data(), tail.size());
  pending_ += ' ';
  pendingText_.append(text.data(), text.size());
  pendingText_ += ' ';
}

void nestingReader::openBrace(std::string_view head, std::string_view text, unsigned long number,
                              size_t column) {
  size_t before = levels_.size();
  if (!mayBeHead(head) || !readHead(head, text, linkage_, levels_)) {
    levels_.resize(before);
    ++frames_.back().plain;
    return;
  }
  frame f;
  f.levels = levels_.size() - before;
  f.anonymous = f.levels == 0;
  f.opened = {number, column};
  anonymous_ += f.anonymous;
  frames_.push_back(f);
}

void nestingReader::closeBrace(unsigned long number, size_t column) {
  frame& top = frames_.back();
  if (top.plain > 0) {
    --top.plain;
    return;
  }
  if (frames_.size() == 1) {
    if (stray_.line == 0) stray_ = {number, column};
    return;
  }
  levels_.resize(levels_.size() - top.levels);
  anonymous_ -= top.anonymous;
  frames_.pop_back();
}

void nestingReader::openOwn(const nestLevel& level) {
  frame f;
  f.levels = 1;
  f.own = true;
  levels_.push_back(level);
  frames_.push_back(f);
}

void nestingReader::closeOwn() {
  if (!ownOnTop()) return;
  levels_.pop_back();
  frames_.pop_back();
}

braceBudget& nestingReader::budget() {
  budget_.plain = frames_.back().plain;
  budget_.mode = scanner_.inComment()     ? nestMode::comment
                 : scanner_.inRawString() ? nestMode::rawString
                                          : nestMode::code;
  return budget_;
}

// The lines passed over may have opened or closed a block comment.
void nestingReader::passed() {
  frames_.back().plain = budget_.plain;
  if (budget_.mode != nestMode::rawString) scanner_.restart(budget_.mode == nestMode::comment);
}

nestFault nestingReader::openAtEnd() const {
  return frames_.size() > 1 ? frames_[1].opened : nestFault{};
}
