#include "host/processStart.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A DOS command.com is never found here, and the header would silently
// never be updated.
std::string hostInterpreter() { return "/bin/sh"; }

namespace {

// The search a shell makes when PATH is unset.
std::string defaultPath() {
  size_t n = confstr(_CS_PATH, nullptr, 0);
  if (n == 0) return "/bin:/usr/bin";
  std::string path(n, '\0');
  confstr(_CS_PATH, &path[0], n);
  path.resize(n - 1);
  return path;
}

// This process's environment with pathTail at the end of PATH. A name
// holding ":" cannot be a PATH entry, and is left out.
std::vector<std::string> childEnvironment(const std::string& pathTail) {
  std::vector<std::string> vars;
  bool append = !pathTail.empty() && pathTail.find(':') == std::string::npos;
  bool pathSeen = false;
  for (char** e = environ; *e; ++e) {
    vars.emplace_back(*e);
    if (!append || vars.back().compare(0, 5, "PATH=") != 0) continue;
    vars.back() += ":" + pathTail;
    pathSeen = true;
  }
  if (append && !pathSeen) vars.push_back("PATH=" + defaultPath() + ":" + pathTail);
  return vars;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

interpreterRun runInterpreter(const std::string& interpreter,
                              const std::vector<std::string>& switches,
                              const std::string& commandLine, const std::string& pathTail) {
  std::vector<std::string> args{interpreter};
  args.insert(args.end(), switches.begin(), switches.end());
  args.push_back(commandLine);
  std::vector<std::string> vars = childEnvironment(pathTail);
  std::vector<char*> argv = pointersTo(args), envp = pointersTo(vars);
  interpreterRun run;
  pid_t child;
  // The interpreter itself is searched on this process's PATH.
  run.error = posix_spawnp(&child, interpreter.c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (run.error != 0) return run;
  run.started = true;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.exited = WIFEXITED(status);
  if (run.exited) run.status = static_cast<unsigned long>(WEXITSTATUS(status));
  return run;
}
