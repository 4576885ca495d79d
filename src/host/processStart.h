// Starting the host's command interpreter on one command line and waiting
// for it to end.
#pragma once

#include <string>
#include <vector>

// The interpreter to use when the environment names none.
std::string hostInterpreter();

// Runs interpreter with its switches, the last of which introduces the
// command line, and waits for it. Its exit code is not the caller's
// business; false when it could not be started.
bool runInterpreter(const std::string& interpreter, const std::vector<std::string>& switches,
                    const std::string& commandLine);
