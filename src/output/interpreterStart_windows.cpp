#include "output/interpreterStart.h"

#include <windows.h>

namespace {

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

}  // namespace

// Not left to the search for "cmd.exe", which looks in the current
// directory first.
std::string hostInterpreter() {
  char dir[MAX_PATH];
  UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "cmd.exe";
  return std::string(dir, n) + "\\cmd.exe";
}

// A DOS-style interpreter ("/c") reads the rest of its command line as the
// command, exactly as it stands; any other gets the command as one
// argument, split off by the C runtime's rules. The child shares this
// process's standard streams.
bool runInterpreter(const std::string& interpreter, const std::vector<std::string>& switches,
                    const std::string& commandLine) {
  std::string line = programWord(interpreter);
  for (const std::string& s : switches) line += " " + s;
  bool dosStyle = !switches.empty() && switches.back() == "/c";
  line += " " + (dosStyle ? commandLine : argumentWord(commandLine));
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &child))
    return false;
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return true;
}
