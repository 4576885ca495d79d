/*
 * Wraps descriptors 0, 1 and 2 as streams and returns runHexport's result as the exit status.
 */
#include <cstdlib>

#include "run.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"

namespace {

environment interpreterSettings() {
  environment env;
  // An unset variable gets no entry; one set to nothing gets an empty one.
  for (const char* name : {"SHELL", "COMSPEC"})
    if (const char* value = std::getenv(name)) env[name] = value;
  return env;
}

}  // namespace

int main(int argc, char** argv) {
  fdInput standardInput(0);
  fdOutput standardOutput(1, false);
  fdOutput standardError(2, false);
  std::vector<std::string> args(argv, argv + argc);
  return runHexport(args, {standardInput, standardOutput, standardError}, interpreterSettings());
}
