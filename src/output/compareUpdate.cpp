#include "output/compareUpdate.h"

#include "diagnostics/diagnostics.h"
#include "host/processStart.h"
#include "host/selfPath.h"
#include "host/systemError.h"
#include "source/text.h"

namespace {

std::string setting(const environment& env, const char* name) {
  auto found = env.find(name);
  return found == env.end() ? std::string() : found->second;
}

std::string_view fileName(std::string_view path) {
  if (path.size() >= 2 && txt::isLetter(static_cast<unsigned char>(path[0])) && path[1] == ':')
    path.remove_prefix(2);
  size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string upperFileName(std::string_view interpreter) {
  return txt::strupper(fileName(interpreter));
}

bool isCmd(const std::string& upperName) { return upperName == "CMD" || upperName == "CMD.EXE"; }

// arg between two quotes, each `special` in it written as `instead`,
// which closes the quotes around it and opens them again.
std::string quotedExcept(std::string_view arg, char quote, char special, std::string_view instead) {
  std::string quoted(1, quote);
  for (char c : arg) {
    if (c == special) quoted += instead;
    else quoted += c;
  }
  return quoted + quote;
}

// POSIX shells expand nothing between single quotes, so only the quote
// itself needs care.
std::string quoteForShell(std::string_view arg) { return quotedExcept(arg, '\'', '\'', "'\\''"); }

// cmd.exe expands %NAME% even between double quotes. So every % stands
// outside the quotes, right before the quote that opens the next part:
// whatever lies between two % then begins with a double quote, no variable
// has such a name, and cmd.exe leaves a name it does not know as it stands
// (a batch file would drop it, a command line does not). The compare
// tool's C runtime joins the quoted parts and the % again. With delayed
// expansion off, ^ and ! are plain bytes inside the quotes, and so are
// & | < > ( ) ; , = and blanks. DOS names cannot hold a double quote.
std::string quoteForDos(std::string_view arg) { return quotedExcept(arg, '"', '%', "\"%\""); }

}  // namespace

// SHELL first, then COMSPEC; an empty value counts as unset. The last
// resort is the host's own interpreter: a DOS command.com is found on
// neither host, and the header would silently never be updated.
std::string interpreterFor(const environment& env) {
  std::string shell = setting(env, "SHELL");
  if (!shell.empty()) return shell;
  std::string comspec = setting(env, "COMSPEC");
  if (!comspec.empty()) return comspec;
  return hostInterpreter();
}

// Only the DOS-style interpreters take "/c"; every other one (bash, zsh,
// dash, ksh, not only sh) takes "-c", or it would never run the command.
std::string interpreterSwitch(std::string_view interpreter) {
  std::string name = upperFileName(interpreter);
  if (isCmd(name) || name == "COMMAND" || name == "COMMAND.COM") return "/c";
  return "-c";
}

// A registry setting can turn delayed expansion on for every cmd.exe; then
// ! and ^ would be special between the quotes too.
std::vector<std::string> interpreterSwitches(std::string_view interpreter) {
  std::string flag = interpreterSwitch(interpreter);
  if (isCmd(upperFileName(interpreter))) return {"/V:OFF", flag};
  return {flag};
}

std::string quoteForInterpreter(std::string_view arg, std::string_view interpreterSwitch) {
  return interpreterSwitch == "/c" ? quoteForDos(arg) : quoteForShell(arg);
}

std::string compareCommand(std::string_view outname, std::string_view outfile,
                           std::string_view interpreterSwitch) {
  return "hexportcmp " + quoteForInterpreter(outname, interpreterSwitch) + " " +
         quoteForInterpreter(outfile, interpreterSwitch);
}

bool commandNotFound(std::string_view interpreterSwitch, unsigned long status) {
  return status == (interpreterSwitch == "/c" ? 9009ul : 127ul);
}

namespace {

std::string notUpdated(std::string_view outname, std::string_view outfile) {
  return quoted("header \"", outname, "\" not updated, the new text is in \"") +
         std::string(outfile) + "\"";
}

}  // namespace

// hexportcmp beside hexport is found without any setup, as in a build tree
// or an unpacked archive; one earlier on PATH goes first.
void runCompareTool(std::string_view outname, std::string_view outfile, const environment& env,
                    diagnostics& diag) {
  std::string interpreter = interpreterFor(env);
  std::string flag = interpreterSwitch(interpreter);
  std::string command = compareCommand(outname, outfile, flag);
  interpreterRun run =
      runInterpreter(interpreter, interpreterSwitches(interpreter), command, executableDirectory());
  if (!run.started)
    diag.fatal(notUpdated(outname, outfile) + quoted(": cannot start \"", interpreter), run.error);
  if (run.exited && commandNotFound(flag, run.status))
    diag.fatal(notUpdated(outname, outfile) +
               quoted(": \"", interpreter, "\" found no command hexportcmp (exit status ") +
               std::to_string(run.status) + ")");
}
