#include "host/processStart.h"

#include <windows.h>

#include <cstring>

#include "host/windowsCommandLine.h"

// Not left to the search for "cmd.exe", which looks in the current
// directory first.
std::string hostInterpreter() {
  char dir[MAX_PATH];
  UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "cmd.exe";
  return std::string(dir, n) + "\\cmd.exe";
}

namespace {

bool isPathVariable(const char* var) { return _strnicmp(var, "PATH=", 5) == 0; }

// This process's environment block with pathTail at the end of PATH; the
// empty block (this process's own) when nothing is to be appended. A name
// holding ";" would split into two entries, and is left out.
std::string childEnvironment(const std::string& pathTail) {
  if (pathTail.empty() || pathTail.find(';') != std::string::npos) return {};
  char* block = GetEnvironmentStringsA();
  if (!block) return {};
  std::string vars;
  bool pathSeen = false;
  for (const char* var = block; *var; var += strlen(var) + 1) {
    vars += var;
    if (isPathVariable(var) && !pathSeen) {
      if (vars.back() != '=' && vars.back() != ';') vars += ';';
      vars += pathTail;
      pathSeen = true;
    }
    vars += '\0';
  }
  FreeEnvironmentStringsA(block);
  if (!pathSeen) vars += "PATH=" + pathTail + '\0';
  return vars + '\0';
}

}  // namespace

// A DOS-style interpreter ("/c") reads the rest of its command line as the
// command, exactly as it stands; any other gets the command as one
// argument, split off by the C runtime's rules. The child shares this
// process's standard streams.
interpreterRun runInterpreter(const std::string& interpreter,
                              const std::vector<std::string>& switches,
                              const std::string& commandLine, const std::string& pathTail) {
  std::string line = programWord(interpreter);
  for (const std::string& s : switches) line += " " + s;
  bool dosStyle = !switches.empty() && switches.back() == "/c";
  line += " " + (dosStyle ? commandLine : argumentWord(commandLine));
  std::string vars = childEnvironment(pathTail);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child = {};
  interpreterRun run;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0,
                      vars.empty() ? nullptr : vars.data(), nullptr, &startup, &child)) {
    run.error = static_cast<int>(GetLastError());
    return run;
  }
  run.started = true;
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  run.exited = GetExitCodeProcess(child.hProcess, &code) != 0;
  run.status = code;
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return run;
}
