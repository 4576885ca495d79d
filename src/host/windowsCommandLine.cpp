#include "host/windowsCommandLine.h"

// The first word of a command line is the program, read up to a blank or
// inside double quotes; quoting a name that needs none can keep it from
// being found, so only a name with a blank is quoted.
std::string programWord(const std::string& program) {
  if (!program.empty() && program.find_first_of(" \t") == std::string::npos) return program;
  return "\"" + program + "\"";
}

// One argument by the rules every C runtime on Windows splits a command
// line with: in double quotes, a quote written as \", and the backslashes
// before a quote, or before the closing quote, doubled.
std::string argumentWord(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string word = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    word.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    word += c;
  }
  word.append(2 * backslashes, '\\');
  return word + "\"";
}
