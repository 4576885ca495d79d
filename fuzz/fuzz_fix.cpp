// hexportfix's fixes in-process. The first input byte picks the module's
// name (a C or a C++ source) and whether the scanners take their baseline
// paths in place of the wide ones this processor has; the rest is the
// module.
//
// Besides crashes, hangs and sanitizer findings, an input fails the target
// when hexportfix breaks a rule of its fixes: the fixed text must hold the
// module's tokens (with EXPORT defined empty) up to inserted "extern"s and
// the directive that a mark kept from being one, and a second run on it
// must change nothing. The tokens are those of a small C tokenizer of the
// target's own, not of the preprocessor: comments and blanks are dropped, a
// literal is one token, and a directive line is one token too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hexportfix/checkInParts.h"
#include "hexportfix/fixModule.h"
#include "source/byteMarks.h"
#include "source/lineScan.h"
#include "source/textEdits.h"
#include "source/textLines.h"
#include "streams/byteInput.h"
#include "warnings/warningKinds.h"

namespace {

const char* const names[] = {"m.c", "m.cpp"};

[[noreturn]] void broken(const char* rule) {
  std::fprintf(stderr, "fuzz_fix: broken rule: %s\n", rule);
  std::abort();
}

struct token {
  std::string text;  // a directive's: its tokens, each after one blank
  bool directive = false;
  size_t parts = 1;  // the tokens a directive is made of, "#" included
  bool operator==(const token& o) const { return text == o.text && directive == o.directive; }
};

bool nameByte(unsigned char c) {
  return c == '_' || c == '$' || c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The longest punctuators first, so that the longest one that fits is taken.
const char* const punctuators[] = {">>=", "<<=", "...", "->*", "<=>", "->", "++", "--", "<<",
                                   ">>",  "<=",  ">=",  "==",  "!=",  "&&", "||", "*=", "/=",
                                   "%=",  "+=",  "-=",  "&=",  "^=",  "|=", "##", "::", ".*"};

// A C tokenizer over the text with its line splices taken out.
class tokenizer {
 public:
  explicit tokenizer(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
        continue;
      }
      if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
        i += 2;
        continue;
      }
      s_ += text[i];
    }
  }

  std::vector<token> tokens() {
    std::vector<token> out;
    bool lineStart = true;
    token* directive = nullptr;
    while (skipBlanks()) {
      if (s_[at_] == '\n') {
        ++at_;
        lineStart = true;
        directive = nullptr;
        continue;
      }
      std::string t = next();
      if (lineStart && t == "#") {
        out.push_back({"#", true, 1});
        directive = &out.back();
      } else if (directive) {
        // EXPORT is defined empty: inside a directive that the fix made
        // of a marked line, it stands for what it stood for there.
        if (t == "EXPORT") continue;
        directive->text += " " + t;
        ++directive->parts;
      } else if (t != "EXPORT") {
        out.push_back({t, false, 1});
      }
      lineStart = false;
    }
    return out;
  }

 private:
  // Past blanks and comments; false at the end.
  bool skipBlanks() {
    for (;;) {
      if (at_ >= s_.size()) return false;
      if (space(s_[at_])) {
        ++at_;
      } else if (s_.compare(at_, 2, "//") == 0) {
        while (at_ < s_.size() && s_[at_] != '\n') ++at_;
      } else if (s_.compare(at_, 2, "/*") == 0) {
        size_t end = s_.find("*/", at_ + 2);
        at_ = end == std::string::npos ? s_.size() : end + 2;
      } else {
        return true;
      }
    }
  }

  std::string next() {
    size_t from = at_;
    unsigned char c = static_cast<unsigned char>(s_[at_]);
    if (c == 'R' && s_.compare(at_, 2, "R\"") == 0 && rawString())
      return s_.substr(from, at_ - from);
    if (c == '"' || c == '\'') {
      quoted(static_cast<char>(c));
    } else if ((c >= '0' && c <= '9') ||
               (c == '.' && at_ + 1 < s_.size() && s_[at_ + 1] >= '0' && s_[at_ + 1] <= '9')) {
      number();
    } else if (nameByte(c)) {
      while (at_ < s_.size() && nameByte(static_cast<unsigned char>(s_[at_]))) ++at_;
    } else {
      at_ += punctuator();
    }
    return s_.substr(from, at_ - from);
  }

  // A literal ends at its closing quote, or unclosed at the line's end.
  void quoted(char q) {
    for (++at_; at_ < s_.size() && s_[at_] != '\n'; ++at_) {
      if (s_[at_] == '\\' && at_ + 1 < s_.size() && s_[at_ + 1] != '\n') {
        ++at_;
      } else if (s_[at_] == q) {
        ++at_;
        return;
      }
    }
  }

  // R"delim( ... )delim": false when it is none, and nothing is taken.
  bool rawString() {
    size_t open = s_.find('(', at_ + 2);
    if (open == std::string::npos || open - at_ - 2 > 16) return false;
    std::string delim = s_.substr(at_ + 2, open - at_ - 2);
    for (char d : delim)
      if (space(d) || d == '\n' || d == '\\' || d == ')' || d == '"') return false;
    size_t close = s_.find(")" + delim + "\"", open);
    at_ = close == std::string::npos ? s_.size() : close + delim.size() + 2;
    return true;
  }

  // A quote belongs to the number only as a digit separator, before a
  // digit or a letter: in 0'=' it opens a character literal.
  void number() {
    for (++at_; at_ < s_.size(); ++at_) {
      char c = s_[at_];
      if ((c == '+' || c == '-') &&
          (s_[at_ - 1] == 'e' || s_[at_ - 1] == 'E' || s_[at_ - 1] == 'p' || s_[at_ - 1] == 'P'))
        continue;
      if (c == '\'' && at_ + 1 < s_.size() && nameByte(static_cast<unsigned char>(s_[at_ + 1])))
        continue;
      if (!nameByte(static_cast<unsigned char>(c)) && c != '.') return;
    }
  }

  size_t punctuator() const {
    for (const char* p : punctuators) {
      std::string_view v(p);
      if (s_.compare(at_, v.size(), v) == 0) return v.size();
    }
    return 1;
  }

  std::string s_;
  size_t at_ = 0;
};

// The fixed tokens are the old ones with "extern"s inserted, where a run
// of tokens "# ..." that a mark kept from being a directive may have become
// that directive.
bool sameUpToFixes(const std::vector<token>& old, const std::vector<token>& fixed) {
  size_t i = 0;
  for (const token& t : fixed) {
    if (i < old.size() && old[i] == t) {
      ++i;
    } else if (!t.directive && t.text == "extern") {
      continue;
    } else if (t.directive && i + t.parts <= old.size()) {
      std::string joined;
      for (size_t k = 0; k < t.parts; ++k) {
        if (old[i + k].directive) return false;
        joined += (k ? " " : "") + old[i + k].text;
      }
      if (joined != t.text) return false;
      i += t.parts;
    } else {
      return false;
    }
  }
  return i == old.size();
}

std::string shown(const checked& c) {
  std::string s = c.fatal ? c.diagnostic + "\n" : "";
  for (const warningRecord& w : c.records)
    s += std::to_string(w.line) + ":" + std::to_string(w.column) + ":" + std::to_string(w.opened) +
         " " + std::string(w.kind->name) + "\n";
  return s;
}

// The check of the fixed text in parts, from the places where the check of
// the module stood idle, must give what the check of the whole fixed text
// gives.
void checkInPartsAsWhole(const std::string& name, const textLines& lines,
                         const std::vector<textEdit>& edits, const std::string& fixed) {
  memoryInput in(lines.text());
  checked first = checkWhole(name, in);
  if (first.fatal) broken("a module that was fixed could not be checked");
  editedLines after(lines, edits);
  memoryInput again(fixed);
  if (shown(checkEdited(name, lines, first, edits, after)) != shown(checkWhole(name, again)))
    broken("the check in parts differs from the check of the whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string name = names[data[0] % 2];
  useBaselineScan(data[0] & 2);
  useBaselineMarks(data[0] & 2);
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  textLines lines(text);
  fixOutcome once = fixModule(name, lines);
  if (once.failed) {
    if (!once.edits.empty()) broken("a module that could not be checked got edits");
    return 0;
  }
  if (!changesText(text, once)) return 0;
  std::string fixed = fixedText(text, once);
  checkInPartsAsWhole(name, lines, once.edits, fixed);
  if (!sameUpToFixes(tokenizer(text).tokens(), tokenizer(fixed).tokens()))
    broken("the fixed module's tokens differ from the module's");
  textLines fixedLines(fixed);
  fixOutcome twice = fixModule(name, fixedLines);
  if (twice.failed) broken("the fixed module could not be checked");
  if (changesText(fixed, twice)) broken("a second run changed the fixed module");
  return 0;
}
