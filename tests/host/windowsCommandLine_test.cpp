// The quoting of a Windows command line, on any host: the words written
// for hand-picked arguments, and arguments of every troublesome byte
// split back by the rules a Windows C runtime reads a command line with.
#include "host/windowsCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct quoting {
  const char* name;
  std::string given, word;
};

const quoting argumentCases[] = {
    {"plain", "plain", "plain"},
    {"empty", "", R"("")"},
    {"blank", "a b", R"("a b")"},
    {"tab", "a\tb", "\"a\tb\""},
    {"line feed", "a\nb", "\"a\nb\""},
    {"vertical tab", "a\vb", "\"a\vb\""},
    {"quote", R"(a"b)", R"("a\"b")"},
    {"quote alone", R"(")", R"("\"")"},
    {"backslashes alone stay", R"(\\server\share\)", R"(\\server\share\)"},
    {"backslash before a quote", R"(a\"b)", R"("a\\\"b")"},
    {"two backslashes before a quote", R"(a\\"b)", R"("a\\\\\"b")"},
    {"backslash at the end, quoted", R"(a b\)", R"("a b\\")"},
    {"two backslashes at the end, quoted", R"(a b\\)", R"("a b\\\\")"},
    {"backslashes before a blank", R"(a\\ b)", R"("a\\ b")"},
    {"directory with a blank", R"(C:\My Files\)", R"("C:\My Files\\")"},
};

const quoting programCases[] = {
    {"plain", "hexportcmp", "hexportcmp"},
    {"path", R"(C:\tools\sh.exe)", R"(C:\tools\sh.exe)"},
    {"blank", R"(C:\Program Files\sh.exe)", R"("C:\Program Files\sh.exe")"},
    {"tab", "a\tb", "\"a\tb\""},
    {"empty", "", R"("")"},
};

TEST(windowsCommandLine, wordsByTheRules) {
  for (const quoting& q : argumentCases) EXPECT_EQ(argumentWord(q.given), q.word) << q.name;
  for (const quoting& q : programCases) EXPECT_EQ(programWord(q.given), q.word) << q.name;
}

// How a Windows C runtime splits a command line: the program up to a blank
// or inside quotes, as it stands; then words between blanks and tabs, where
// 2n backslashes and a quote give n backslashes and open or close a quoted
// stretch, 2n+1 backslashes and a quote give n backslashes and the quote,
// and other backslashes stand for themselves.
size_t splitProgram(const std::string& line, std::vector<std::string>& words) {
  size_t at = 0;
  std::string program;
  for (bool quoted = false; at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t'));
       ++at) {
    if (line[at] == '"') quoted = !quoted;
    else program += line[at];
  }
  words.push_back(program);
  return at;
}

size_t backslashesAt(const std::string& line, size_t at) {
  size_t n = 0;
  while (at + n < line.size() && line[at + n] == '\\') ++n;
  return n;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> words;
  size_t at = splitProgram(line, words);
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) break;
    std::string word;
    for (bool quoted = false;
         at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t'));) {
      size_t n = backslashesAt(line, at);
      at += n;
      bool quote = at < line.size() && line[at] == '"';
      word.append(quote ? n / 2 : n, '\\');
      if (!quote) {
        if (n == 0) word += line[at++];
        continue;
      }
      if (n % 2 == 1) word += '"';
      else quoted = !quoted;
      ++at;
    }
    words.push_back(word);
  }
  return words;
}

// Every argument of up to six bytes drawn from those that matter, after a
// program with a blank, comes back whole.
TEST(windowsCommandLine, splitsBackIntoTheSameArguments) {
  const std::string bytes = "a \t\"\\\n";
  const std::string program = R"(C:\Program Files\sh.exe)";
  for (size_t length = 0; length <= 6; ++length) {
    size_t count = 1;
    for (size_t i = 0; i < length; ++i) count *= bytes.size();
    for (size_t n = 0; n < count; ++n) {
      std::string arg;
      for (size_t rest = n, i = 0; i < length; ++i, rest /= bytes.size())
        arg += bytes[rest % bytes.size()];
      std::string line =
          programWord(program) + " /c " + argumentWord(arg) + " " + argumentWord(arg);
      std::vector<std::string> want{program, "/c", arg, arg};
      ASSERT_EQ(split(line), want) << line;
    }
  }
}

}  // namespace
