/*
 * Builds the directory tree a test runs in, removes it afterwards, and reads, writes, lists and
 * dates files for tests. The constructor makes the root, then the three directories below it, then
 * enters work/. Relative names given to the helpers therefore resolve in work/ until the
 * destructor returns to the earlier directory and deletes the tree.
 */
#include "support/scratch.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scratchRoot.h"

scratchDir::scratchDir() {
  root_ = makeScratchRoot("hexportcmp");
  for (const std::string& dir : {work(), bin(), aux()}) mkdir(dir.c_str(), 0755);
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
  if (chdir(work().c_str()) != 0) throw std::runtime_error("chdir failed");
}

scratchDir::~scratchDir() {
  // The process leaves work/ before the tree is deleted, so that its current directory is not a
  // removed one.
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
  }
  std::error_code ignored;
  // The error_code overload reports a file system error without throwing; an exception leaving a
  // destructor would end the program.
  std::filesystem::remove_all(root_, ignored);
}

bool writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(file << bytes << std::flush);
}

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool exists(const std::string& name) {
  struct stat st;
  return lstat(name.c_str(), &st) == 0;
}

std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

void setMtime(const std::string& name, time_t seconds) {
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, name.c_str(), times, 0);
}

struct timespec mtimeOf(const std::string& name) {
  struct stat st = {};
  stat(name.c_str(), &st);
  return st.st_mtim;
}

void writeRecordingStub(const std::string& binDir) {
  std::string stub = binDir + "/hexportcmp";
  // The shell's printf repeats its format for each argument; with no arguments it still writes a
  // single NUL.
  writeFile(stub, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$RECORD\"\n");
  chmod(stub.c_str(), 0755);
}
