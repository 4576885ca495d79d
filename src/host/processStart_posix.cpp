#include "host/processStart.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// A DOS command.com is never found here, and the header would silently
// never be updated.
std::string hostInterpreter() { return "/bin/sh"; }

bool runInterpreter(const std::string& interpreter, const std::vector<std::string>& switches,
                    const std::string& commandLine) {
  std::vector<std::string> args{interpreter};
  args.insert(args.end(), switches.begin(), switches.end());
  args.push_back(commandLine);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child;
  if (posix_spawnp(&child, interpreter.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}
