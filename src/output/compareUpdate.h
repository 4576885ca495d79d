// The compare update: hands the finished temporary header and the header's
// name to the separate compare tool through the host's command interpreter.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

using environment = std::map<std::string, std::string>;

std::string interpreterFor(const environment& env);
std::string interpreterSwitch(std::string_view interpreter);
// Every switch the interpreter is started with, interpreterSwitch last.
std::vector<std::string> interpreterSwitches(std::string_view interpreter);
// One argument for the interpreter, its bytes unchanged whatever they are.
std::string quoteForInterpreter(std::string_view arg, std::string_view interpreterSwitch);
std::string compareCommand(std::string_view outname, std::string_view outfile,
                           std::string_view interpreterSwitch);

class diagnostics;

// Starts the compare tool and waits for it, with the directory of the
// running hexport at the end of its PATH. What the compare tool does and
// returns is its own business; an interpreter that cannot be started, or
// that finds no such command, is a fatal diagnostic: the header stays as
// it was and outfile holds the new one.
void runCompareTool(std::string_view outname, std::string_view outfile, const environment& env,
                    diagnostics& diag);
// Whether an interpreter's exit status says that it found no such command:
// 127 from a POSIX shell, 9009 from cmd.exe.
bool commandNotFound(std::string_view interpreterSwitch, unsigned long status);
