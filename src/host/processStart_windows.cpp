#include "host/processStart.h"

#include <windows.h>

#include "host/windowsCommandLine.h"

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
