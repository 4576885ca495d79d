// The one way the end-to-end tests start a program: argv, environment,
// working directory, limits and where each standard stream comes from or
// goes, set in a plan; the outcome is the exit status or the signal, with
// whatever streams were captured.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where one standard stream of the child comes from or goes.
struct childStream {
  enum class how { nothing, bytes, file, recorded, descriptor, captured };
  how what = how::nothing;
  std::string text;  // the bytes for standard input, or a file's name
  int fd = -1;

  // /dev/null.
  static childStream nothing() { return {}; }
  // Standard input only: the bytes, fed through a pipe.
  static childStream fromBytes(std::string bytes) { return {how::bytes, std::move(bytes), -1}; }
  // A file opened in the child's working directory: for reading on standard
  // input, else created or emptied for writing.
  static childStream file(std::string name) { return {how::file, std::move(name), -1}; }
  // Standard output or error only: a file as above, whose bytes the
  // outcome holds once the child has ended. Unlike a pipe, a file keeps
  // the order in which the child and its own children wrote.
  static childStream recordedIn(std::string name) { return {how::recorded, std::move(name), -1}; }
  // A descriptor of the caller's, which stays the caller's to close.
  static childStream descriptor(int fd) { return {how::descriptor, "", fd}; }
  // Standard output or error only: a pipe read to its end, into the outcome.
  static childStream captured() { return {how::captured, "", -1}; }
};

struct childPlan {
  // Found on PATH (the child's) when it holds no slash, as a shell would.
  std::string program;
  std::vector<std::string> argv;  // argv[0] included
  // The whole environment, when set; else the caller's.
  std::optional<std::vector<std::string>> environment;
  // Then applied in order: "NAME=VALUE" sets, a bare "NAME" removes.
  std::vector<std::string> environmentChanges;
  std::string directory;  // empty: the caller's
  childStream in, out, err;
  // With RLIMIT_FSIZE among them SIGXFSZ is ignored, so that a write past
  // the limit fails with EFBIG instead of ending the child.
  std::vector<std::pair<int, rlim_t>> limits;
  // A last step in the child before the program starts, such as taking
  // another user's identity; false ends the child.
  std::function<bool()> lastStep;
};

struct childOutcome {
  // The exit status, or 128 + the signal that ended the child, as a shell
  // shows it; -1 when it could not be waited for.
  int status = -1;
  int signal = 0;        // 0 when the child exited
  std::string out, err;  // what was captured or recorded
};

// The child exits with 126 when it cannot be set up as planned, 127 when
// the program cannot be started.
constexpr int childSetupFailed = 126, childExecFailed = 127;

// A child that runs while the caller does something else; wait() feeds its
// input, drains what it captures and gives the outcome.
class childProcess {
 public:
  explicit childProcess(const childPlan& plan);
  ~childProcess();
  childProcess(const childProcess&) = delete;
  childProcess& operator=(const childProcess&) = delete;

  childOutcome wait();

 private:
  pid_t pid_ = -1;
  std::string input_;
  int inFd_ = -1, outFd_ = -1, errFd_ = -1;  // the caller's ends of the pipes
  std::string outRecorded_, errRecorded_;    // files whose bytes the outcome holds
};

childOutcome runChild(const childPlan& plan);
