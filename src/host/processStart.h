// Starting the host's command interpreter on one command line and waiting
// for it to end.
#pragma once

#include <string>
#include <vector>

// The interpreter to use when the environment names none.
std::string hostInterpreter();

// How the interpreter's run ended.
struct interpreterRun {
  bool started = false;
  int error = 0;        // why it could not be started: a system error code
  bool exited = false;  // it ended with an exit status (not by a signal)
  unsigned long status = 0;
};

// Runs interpreter with its switches, the last of which introduces the
// command line, and waits for it. The child's PATH is this process's with
// pathTail appended as its last entry, so that whatever PATH names first
// still wins; an empty pathTail, or one that the host's PATH cannot hold,
// leaves the child's environment as this process's.
interpreterRun runInterpreter(const std::string& interpreter,
                              const std::vector<std::string>& switches,
                              const std::string& commandLine, const std::string& pathTail);
