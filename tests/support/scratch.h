// A fresh directory tree for one test: work/ is the current directory while
// the test runs, bin/ and aux/ hold stubs and captured output, so that a test
// can require work/ to hold exactly the files it expects.
#pragma once

#include <ctime>
#include <set>
#include <string>

class scratchDir {
 public:
  scratchDir();
  ~scratchDir();
  scratchDir(const scratchDir&) = delete;
  scratchDir& operator=(const scratchDir&) = delete;

  std::string work() const { return root_ + "/work"; }
  std::string bin() const { return root_ + "/bin"; }
  std::string aux() const { return root_ + "/aux"; }

 private:
  std::string root_;
  std::string previous_;
};

// Whether every byte was written.
bool writeFile(const std::string& name, const std::string& bytes);
std::string readFile(const std::string& name);
bool exists(const std::string& name);
// The names in a directory, "." and ".." left out.
std::set<std::string> listing(const std::string& dir = ".");
void setMtime(const std::string& name, time_t seconds);
struct timespec mtimeOf(const std::string& name);
// A compare tool that only writes its arguments, each followed by a NUL,
// to the file named by the environment variable RECORD.
void writeRecordingStub(const std::string& binDir);
