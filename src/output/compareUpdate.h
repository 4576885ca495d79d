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

// Starts the compare tool and waits for it. Its exit code, and a failure to
// start it, are not the run's business.
void runCompareTool(std::string_view outname, std::string_view outfile, const environment& env);
