/*
 * Passes the arguments and unbuffered-by-name descriptors 1 and 2 to runHexportfix, whose result
 * becomes the exit status.
 */
#include "hexportfix/fixFiles.h"
#include "streams/byteOutput.h"

int main(int argc, char** argv) {
  fdOutput standardOutput(1, false);
  fdOutput standardError(2, false);
  std::vector<std::string> args(argv, argv + argc);
  return runHexportfix(args, standardOutput, standardError);
}
