#include "output/compareUpdate.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include "source/text.h"

extern char** environ;

namespace {

std::string setting(const environment& env, const char* name) {
  auto found = env.find(name);
  return found == env.end() ? std::string() : found->second;
}

std::string_view fileName(std::string_view path) {
  if (path.size() >= 2 && isLetter(static_cast<unsigned char>(path[0])) && path[1] == ':')
    path.remove_prefix(2);
  size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// SHELL first, then COMSPEC; an empty value counts as unset. The last
// resort is the POSIX shell: a DOS command.com is never found here, and the
// header would silently never be updated.
std::string interpreterFor(const environment& env) {
  std::string shell = setting(env, "SHELL");
  if (!shell.empty()) return shell;
  std::string comspec = setting(env, "COMSPEC");
  if (!comspec.empty()) return comspec;
  return "/bin/sh";
}

// Only the DOS-style interpreters take "/c"; every other one (bash, zsh,
// dash, ksh, not only sh) takes "-c", or it would never run the command.
std::string interpreterSwitch(std::string_view interpreter) {
  std::string name = strupper(fileName(interpreter));
  if (name == "CMD" || name == "CMD.EXE" || name == "COMMAND" || name == "COMMAND.COM")
    return "/c";
  return "-c";
}

// POSIX shells expand nothing between single quotes, so only the quote
// itself needs care. DOS names cannot hold a double quote.
std::string quoteForInterpreter(std::string_view arg, std::string_view interpreterSwitch) {
  if (interpreterSwitch == "/c") return "\"" + std::string(arg) + "\"";
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

std::string compareCommand(std::string_view outname, std::string_view outfile,
                           std::string_view interpreterSwitch) {
  return "hexportcmp " + quoteForInterpreter(outname, interpreterSwitch) + " " +
         quoteForInterpreter(outfile, interpreterSwitch);
}

void runCompareTool(std::string_view outname, std::string_view outfile, const environment& env) {
  std::string interpreter = interpreterFor(env);
  std::string flag = interpreterSwitch(interpreter);
  std::string command = compareCommand(outname, outfile, flag);
  char* argv[] = {interpreter.data(), flag.data(), command.data(), nullptr};
  pid_t child;
  if (posix_spawnp(&child, interpreter.c_str(), nullptr, nullptr, argv, environ) != 0) return;
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}
