#include "support/childRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace {

using how = childStream::how;

bool sameName(const std::string& var, const std::string& name) {
  return var.compare(0, name.size(), name) == 0 && var.size() > name.size() &&
         var[name.size()] == '=';
}

void applyChange(std::vector<std::string>& vars, const std::string& change) {
  std::string name = change.substr(0, change.find('='));
  std::vector<std::string> kept;
  for (std::string& v : vars)
    if (!sameName(v, name)) kept.push_back(std::move(v));
  if (name.size() < change.size()) kept.push_back(change);
  vars = std::move(kept);
}

std::vector<std::string> environmentOf(const childPlan& plan) {
  std::vector<std::string> vars;
  if (plan.environment) vars = *plan.environment;
  else
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  for (const std::string& change : plan.environmentChanges) applyChange(vars, change);
  return vars;
}

// Pointers into the strings, ended by a null pointer, as exec takes them.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Whether the stream is a pipe between the caller and the child.
bool piped(const childStream& s, int target) {
  return s.what == (target == 0 ? how::bytes : how::captured);
}

struct pipeEnds {
  int child = -1, caller = -1;
};

// Close-on-exec on both ends: the child's end loses it when it becomes the
// stream, and no other child started meanwhile inherits either.
pipeEnds pipeFor(const childStream& s, int target) {
  pipeEnds ends;
  int fds[2];
  if (!piped(s, target) || pipe2(fds, O_CLOEXEC) != 0) return ends;
  ends.child = fds[target == 0 ? 0 : 1];
  ends.caller = fds[target == 0 ? 1 : 0];
  // The caller feeds the input between reads of the output, never blocked.
  if (target == 0) fcntl(ends.caller, F_SETFL, O_NONBLOCK);
  return ends;
}

// In the child: what the stream target is to be, opened or copied above
// the standard streams, so that making one of them overwrites no other.
int sourceOf(const childStream& s, int target, int pipeEnd) {
  if (piped(s, target)) return pipeEnd;
  if (s.what == how::descriptor) return fcntl(s.fd, F_DUPFD_CLOEXEC, 3);
  int flags = target == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
  bool named = s.what == how::file || (target > 0 && s.what == how::recorded);
  const char* name = named ? s.text.c_str() : "/dev/null";
  return open(name, flags | O_CLOEXEC, 0666);
}

bool placeStreams(const childPlan& plan, const pipeEnds (&pipes)[3]) {
  const childStream* streams[3] = {&plan.in, &plan.out, &plan.err};
  int sources[3];
  for (int target = 0; target < 3; ++target) {
    sources[target] = sourceOf(*streams[target], target, pipes[target].child);
    if (sources[target] < 0) return false;
  }
  for (int target = 0; target < 3; ++target)
    if (dup2(sources[target], target) < 0) return false;
  return true;
}

bool setLimits(const childPlan& plan) {
  for (auto [resource, value] : plan.limits) {
    if (resource == RLIMIT_FSIZE) signal(SIGXFSZ, SIG_IGN);
    rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0) return false;
  }
  return true;
}

[[noreturn]] void becomeChild(const childPlan& plan, const pipeEnds (&pipes)[3], char** argv,
                              char** envp) {
  if (!plan.directory.empty() && chdir(plan.directory.c_str()) != 0) _exit(childSetupFailed);
  if (!placeStreams(plan, pipes) || !setLimits(plan)) _exit(childSetupFailed);
  if (plan.lastStep && !plan.lastStep()) _exit(childSetupFailed);
  environ = envp;
  execvp(plan.program.c_str(), argv);
  _exit(childExecFailed);
}

void closeEnd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void readSome(int& fd, std::string& sink) {
  char buf[65536];
  ssize_t got = read(fd, buf, sizeof buf);
  if (got > 0) sink.append(buf, static_cast<size_t>(got));
  else if (got == 0 || errno != EINTR) closeEnd(fd);
}

void sendSome(int& fd, const std::string& input, size_t& sent) {
  ssize_t put = write(fd, input.data() + sent, input.size() - sent);
  if (put > 0) sent += static_cast<size_t>(put);
  else if (errno != EINTR && errno != EAGAIN) closeEnd(fd);
  if (sent == input.size()) closeEnd(fd);
}

// A child that ends without reading all its input must not end the test
// with SIGPIPE: the write fails with EPIPE instead, and the signal left
// pending by it is taken before the mask is restored.
class sigpipeHeld {
 public:
  sigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    wasPending_ = pending();
  }
  ~sigpipeHeld() {
    timespec now{0, 0};
    if (pending() && !wasPending_) sigtimedwait(&pipe_, nullptr, &now);
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  bool pending() {
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, SIGPIPE) == 1;
  }
  sigset_t pipe_, old_;
  bool wasPending_;
};

// The input is fed and both captured streams drained together, so that no
// pipe can fill up and stall the child or the caller.
void exchange(int& inFd, const std::string& input, int& outFd, int& errFd, childOutcome& o) {
  sigpipeHeld held;
  size_t sent = 0;
  if (input.empty()) closeEnd(inFd);
  while (inFd >= 0 || outFd >= 0 || errFd >= 0) {
    pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) sendSome(inFd, input, sent);
    if (fds[1].revents) readSome(outFd, o.out);
    if (fds[2].revents) readSome(errFd, o.err);
  }
  for (int* fd : {&inFd, &outFd, &errFd}) closeEnd(*fd);
}

void reap(pid_t pid, childOutcome& o) {
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return;
  if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    o.signal = WTERMSIG(status);
    o.status = 128 + o.signal;
  }
}

// The name of the file the stream went to when the outcome is to hold its
// bytes; else empty.
std::string recordedName(const childStream& s) { return s.what == how::recorded ? s.text : ""; }

void readRecorded(const std::string& name, std::string& sink) {
  int fd = name.empty() ? -1 : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd >= 0) readSome(fd, sink);
}

}  // namespace

childProcess::childProcess(const childPlan& plan) {
  std::vector<std::string> argv = plan.argv, envp = environmentOf(plan);
  std::vector<char*> argvPointers = pointersTo(argv), envpPointers = pointersTo(envp);
  const pipeEnds pipes[3] = {pipeFor(plan.in, 0), pipeFor(plan.out, 1), pipeFor(plan.err, 2)};
  pid_ = fork();
  if (pid_ == 0) becomeChild(plan, pipes, argvPointers.data(), envpPointers.data());
  for (const pipeEnds& p : pipes)
    if (p.child >= 0) close(p.child);
  if (plan.in.what == how::bytes) input_ = plan.in.text;
  inFd_ = pipes[0].caller;
  outFd_ = pipes[1].caller;
  errFd_ = pipes[2].caller;
  outRecorded_ = recordedName(plan.out);
  errRecorded_ = recordedName(plan.err);
}

// A child left running is one that a failed assertion abandoned: it is
// ended, so that nothing outlives the test.
childProcess::~childProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  childOutcome ignored;
  for (int* fd : {&inFd_, &outFd_, &errFd_}) closeEnd(*fd);
  reap(pid_, ignored);
}

childOutcome childProcess::wait() {
  childOutcome o;
  exchange(inFd_, input_, outFd_, errFd_, o);
  if (pid_ > 0) reap(pid_, o);
  pid_ = -1;
  readRecorded(outRecorded_, o.out);
  readRecorded(errRecorded_, o.err);
  return o;
}

childOutcome runChild(const childPlan& plan) { return childProcess(plan).wait(); }
