// Times the benchmark's commands and prints the report:
//   benchtime HEXPORT DIR ROUNDS
// DIR holds big.c, one.c and m0000.c ... as benchgen wrote them; it is the
// working directory of every command, so the headers land there. The
// commands run in turn, round after round, and each figure is the median
// over the rounds. Standard output of every command goes to /dev/null, and
// so does standard error of hexport -W, which warns on the large module.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawnp, so that the timed commands see this process's environment, PATH
// included.
extern char** environ;

namespace {

// Ends the whole benchmark with status 1: a report with a failed command in it would mean nothing.
// Wrong usage returns 2 from main instead.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "benchtime: %s\n", what.c_str());
  std::exit(1);
}

// An argument vector built once, so that building it is not timed.
class command {
 public:
  // The pointers are taken after args has moved in, so they point into args_ itself, and a null
  // pointer ends the list as exec requires. Moving a command, as a growing vector does, keeps them
  // valid because the strings stay where they are; a copy would still point into its source, so
  // commands are passed by reference or pointer.
  explicit command(std::vector<std::string> args) : args_(std::move(args)) {
    for (std::string& a : args_) ptrs_.push_back(a.data());
    ptrs_.push_back(nullptr);
  }
  char* const* argv() const { return ptrs_.data(); }
  std::string text() const {
    std::string t;
    for (const std::string& a : args_) t += (t.empty() ? "" : " ") + a;
    return t;
  }

 private:
  std::vector<std::string> args_;
  std::vector<char*> ptrs_;
};

// One run, or one pass over a list. cpuSeconds stays 0 when runAll made it, so only the wall-clock
// time of those series means anything.
struct outcome {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the child
};

double secondsOf(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The monotonic clock does not jump when the system time is set, so differences hold; the value
// itself is no date.
double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs commands one at a time and waits for each. The redirections are prepared once in the
// constructor and shared by the runs, which keeps their set-up out of the measured time.
class spawner {
 public:
  spawner() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_init(&quietActions_);
    posix_spawn_file_actions_addopen(&quietActions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quietActions_, 2, "/dev/null", O_WRONLY, 0);
  }
  ~spawner() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawn_file_actions_destroy(&quietActions_);
  }

  // quiet sends standard error to /dev/null too, for the warnings of -W.
  outcome run(const command& c, bool quiet = false) {
    // The clock covers creating the process, its exec, its work and its exit up to the wait, which
    // is why /bin/true serves as the yardstick for start-up.
    double start = now();
    pid_t pid;
    // A name without a slash, such as wc or mawk, is looked up in PATH.
    int rc = posix_spawnp(&pid, c.argv()[0], quiet ? &quietActions_ : &actions_, nullptr, c.argv(),
                          environ);
    // posix_spawnp returns the error number and need not set errno, unlike the calls that follow.
    if (rc != 0) die(c.text() + ": " + std::strerror(rc));
    int status;
    rusage usage;
    // wait4 reports the usage of this one child, where getrusage would give the sum over the
    // children waited for so far.
    if (wait4(pid, &status, 0, &usage) < 0) die(std::string("wait4: ") + std::strerror(errno));
    double end = now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die(c.text() + ": failed");
    return {end - start, secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime)};
  }

  // The peak resident memory of the program itself. ru_maxrss would also
  // count what the child held before exec, which is this process's memory,
  // so the child is stopped as it exits and its own high-water mark read.
  // Where tracing is not allowed, ru_maxrss is the figure, an upper bound.
  long peakKiB(const command& c) {
    // A plain fork is needed here because the child must ask to be traced between the fork and the
    // exec.
    pid_t pid = fork();
    if (pid < 0) die(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      if (null < 0 || dup2(null, 1) < 0) _exit(127);
      // Once traced, the child stops with SIGTRAP when execvp succeeds. If the request is refused,
      // nothing stops it, peak stays -1 and ru_maxrss is used.
      ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
      execvp(c.argv()[0], c.argv());
      _exit(127);
    }
    long peak = -1;
    int status;
    // A traced child passes through here at least three times: the stop after exec sets the option
    // that announces its exit, the stop at exit yields the high-water mark, and the last wait
    // reaps it and returns.
    for (rusage usage; wait4(pid, &status, 0, &usage) == pid;) {
      if (WIFEXITED(status) || WIFSIGNALED(status)) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die(c.text() + ": failed");
        return peak >= 0 ? peak : usage.ru_maxrss;
      }
      // 0 resumes the child without a signal, as the two tracing stops need; another signal is
      // handed on, so that it acts as it would without tracing.
      int signal = 0;
      // An event stop carries SIGTRAP in the low byte of status >> 8 and the event number above
      // it. This test comes first because WSTOPSIG gives SIGTRAP for this stop too. The child's
      // memory is still mapped now; after its exit /proc would no longer show it.
      if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) peak = highWater(pid);
      else if (WSTOPSIG(status) == SIGTRAP && peak < 0)
        ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
      else signal = WSTOPSIG(status);
      ptrace(PTRACE_CONT, pid, nullptr, signal);
    }
    die(std::string("wait4: ") + std::strerror(errno));
  }

  // The line reads like "VmHWM:    1234 kB"; strtol skips the blanks and stops at the unit. The
  // figure is in KiB, as ru_maxrss is on Linux, so peakKiB can return either. Without such a line
  // the result is -1, which peakKiB takes as not measured.
  static long highWater(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "rb");
    if (!f) die(std::string("/proc status: ") + std::strerror(errno));
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
  }

  // One clock reading spans the whole list, so a pass over all small modules is one sample; report
  // divides it by their number.
  outcome runAll(const std::vector<command>& list) {
    double start = now();
    for (const command& c : list) run(c);
    return {now() - start};
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawn_file_actions_t quietActions_;
};

// Takes a copy, so sorting leaves the samples in the order of the rounds. Needs at least one
// sample. With 4, 1, 3, 2 the middle pair is 2 and 3 and the median 2.5.
double medianOf(std::vector<double> s) {
  std::sort(s.begin(), s.end());
  size_t n = s.size();
  return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

// add takes one sample per round. peakKiB is no part of that: main fills it afterwards from
// separate traced runs, and only for the large module and one.c.
struct series {
  std::vector<double> seconds, cpuSeconds;
  long peakKiB = 0;
  void add(outcome o) {
    seconds.push_back(o.seconds);
    cpuSeconds.push_back(o.cpuSeconds);
  }
  double median() const { return medianOf(seconds); }
  double cpuMedian() const { return medianOf(cpuSeconds); }
};

std::vector<std::string> smallModules(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) die(dir + ": " + std::strerror(errno));
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    // Lets m0042.c through and keeps out big.c, one.c and the headers lying in the same directory.
    if (n.size() == 7 && n[0] == 'm' && n.compare(5, 2, ".c") == 0) names.push_back(n);
  }
  closedir(d);
  // readdir gives no particular order; sorting makes each pass run the modules in the same one.
  std::sort(names.begin(), names.end());
  // report divides by the number of modules, so an empty list must end here.
  if (names.empty()) die(dir + ": no small modules");
  return names;
}

struct fileFacts {
  double mib = 0;
  unsigned long lines = 0;
};

fileFacts facts(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) die(path + ": " + std::strerror(errno));
  fileFacts ff;
  static char buf[1 << 16];
  size_t got, bytes = 0;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes += got;
    // Counts line feeds, as wc -l does, so a last line without one is not counted.
    ff.lines += static_cast<unsigned long>(std::count(buf, buf + got, '\n'));
  }
  std::fclose(f);
  ff.mib = static_cast<double>(bytes) / (1 << 20);
  return ff;
}

std::string cpuName() {
  std::FILE* f = std::fopen("/proc/cpuinfo", "rb");
  if (!f) return "unknown CPU";
  char line[512];
  std::string name = "unknown CPU";
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "model name", 10) != 0) continue;
    const char* colon = std::strchr(line, ':');
    // Skips the colon and the blank after it, in a line such as "model name : Some CPU".
    if (colon) name = colon + 2;
    if (!name.empty() && name.back() == '\n') name.pop_back();
    // The name is repeated for each processor; the first is enough.
    break;
  }
  std::fclose(f);
  return name;
}

std::string verdict(bool met) { return met ? "met" : "MISSED"; }

// hexport's runs write their headers afresh; the "over" runs overwrite
// headers already on disk, which the file system charges extra for.
struct figures {
  series hexportBig, hexportBigOver, hexportBigWarned, hexportBigNested, hexportNs, hexportNsNested,
      wc, mawk, hexportSmall, hexportSmallOver, trueSmall, hexportOne;
};

void report(const figures& f, const fileFacts& big, const fileFacts& one, size_t modules,
            double smallMiB, int rounds) {
  std::time_t t = std::time(nullptr);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&t));
  utsname u;
  uname(&u);
  std::printf("# hexport benchmark, %s\n\n", date);
  std::printf(
      "Machine: %s, %ld CPUs, Linux %s. Files in the page cache; %d rounds, "
      "medians.\n\n",
      cpuName().c_str(), sysconf(_SC_NPROCESSORS_ONLN), u.release, rounds);
  std::printf(
      "Large module: %.1f MiB, %lu lines. Small modules: %zu, %.1f MiB in all.\n"
      "Each command's standard output goes to /dev/null. hexport writes its headers\n"
      "into the work directory, once afresh (the old ones removed beforehand) and\n"
      "once over the headers of that run, synced to disk beforehand (untimed).\n\n",
      big.mib, big.lines, modules, smallMiB);
  // Turns the seconds of a whole pass into microseconds per module: 0.5 s over 200 modules is 0.5
  // * 5000 = 2500 us.
  double per = 1e6 / static_cast<double>(modules);
  std::printf("| Measurement | Median |\n|---|---|\n");
  std::printf("| hexport, large module | %.3f s (%.0f MiB/s) |\n", f.hexportBig.median(),
              big.mib / f.hexportBig.median());
  std::printf("| hexport, large module, header overwritten | %.3f s |\n",
              f.hexportBigOver.median());
  std::printf("| hexport -W, large module (warnings to /dev/null) | %.3f s |\n",
              f.hexportBigWarned.median());
  std::printf("| processor time of hexport, and of hexport -W, large module | %.3f s, %.3f s |\n",
              f.hexportBig.cpuMedian(), f.hexportBigWarned.cpuMedian());
  std::printf("| hexport -N, large module | %.3f s |\n", f.hexportBigNested.median());
  std::printf("| hexport, and hexport -N, C++ module in namespaces (ns.cpp) | %.3f s, %.3f s |\n",
              f.hexportNs.median(), f.hexportNsNested.median());
  std::printf("| wc -l, large module | %.3f s |\n", f.wc.median());
  std::printf("| mawk '{print $1}', large module | %.3f s |\n", f.mawk.median());
  std::printf("| hexport, one process per small module | %.1f us per module |\n",
              f.hexportSmall.median() * per);
  std::printf("| hexport, small modules, headers overwritten | %.1f us per module |\n",
              f.hexportSmallOver.median() * per);
  std::printf("| /bin/true, as often | %.1f us per run |\n", f.trueSmall.median() * per);
  std::printf("| peak RSS of hexport, %.0f MiB module | %ld KiB |\n", one.mib,
              f.hexportOne.peakKiB);
  std::printf("| peak RSS of hexport, large module | %ld KiB |\n\n", f.hexportBig.peakKiB);

  double toWc = f.hexportBig.median() / f.wc.median();
  double toWcOver = f.hexportBigOver.median() / f.wc.median();
  double mawkBy = f.mawk.median() / f.hexportBig.median();
  double mawkByOver = f.mawk.median() / f.hexportBigOver.median();
  // Both passes start one process per small module, so the number of modules cancels out.
  double start = f.hexportSmall.median() / f.trueSmall.median();
  double startOver = f.hexportSmallOver.median() / f.trueSmall.median();
  // Near 1 when memory does not grow with the size of the module.
  double rss =
      static_cast<double>(f.hexportBig.peakKiB) / static_cast<double>(f.hexportOne.peakKiB);
  // Judged on the larger of the two: the time seen, and the processor time,
  // which the file system's write-back does not blur.
  double warnedWall = f.hexportBigWarned.median() / f.hexportBig.median();
  double warnedCpu = f.hexportBigWarned.cpuMedian() / f.hexportBig.cpuMedian();
  // With 1.10 by the clock and 1.25 in processor time the ratio is 1.25, which misses the target
  // of 1.2.
  double warned = std::max(warnedWall, warnedCpu);
  // -N is judged the same way, on both modules.
  double nestedBig = std::max(f.hexportBigNested.median() / f.hexportBig.median(),
                              f.hexportBigNested.cpuMedian() / f.hexportBig.cpuMedian());
  double nestedNs = std::max(f.hexportNsNested.median() / f.hexportNs.median(),
                             f.hexportNsNested.cpuMedian() / f.hexportNs.cpuMedian());
  std::printf("| Ratio | Measured | Target | | Headers overwritten |\n|---|---|---|---|---|\n");
  // The verdicts compare the unrounded ratio, so 4.004 prints as 4.00 and is still MISSED. The
  // overwritten column is shown but not judged.
  std::printf("| hexport / wc -l | %.2f | at most 4 (aim 3) | %s | %.2f |\n", toWc,
              verdict(toWc <= 4).c_str(), toWcOver);
  std::printf("| mawk / hexport | %.1f | at least 10 | %s | %.1f |\n", mawkBy,
              verdict(mawkBy >= 10).c_str(), mawkByOver);
  std::printf("| start-up / true | %.2f | at most 1.5 | %s | %.2f |\n", start,
              verdict(start <= 1.5).c_str(), startOver);
  std::printf("| peak RSS large / %.0f MiB | %.3f | at most 1.10 | %s | |\n", one.mib, rss,
              verdict(rss <= 1.10).c_str());
  std::printf(
      "| hexport -W / hexport (time %.2f, processor time %.2f) | %.2f | at most 1.2 | %s | |\n",
      warnedWall, warnedCpu, warned, verdict(warned <= 1.2).c_str());
  std::printf("| hexport -N / hexport, large module | %.2f | at most 1.3 | %s | |\n", nestedBig,
              verdict(nestedBig <= 1.3).c_str());
  std::printf("| hexport -N / hexport, ns.cpp | %.2f | at most 1.3 | %s | |\n\n", nestedNs,
              verdict(nestedNs <= 1.3).c_str());
  std::printf(
      "The last column adds what the file system charges for truncating a header\n"
      "already on disk before hexport writes it anew.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: benchtime HEXPORT DIR ROUNDS\n", stderr);
    return 2;
  }
  std::string hexport = argv[1];
  // Text that is no number counts as 0 and is raised to 1, so that each median has a sample.
  int rounds = std::max(1, std::atoi(argv[3]));
  // From here on relative names start at DIR, and that includes HEXPORT when it is given as a
  // relative path with a slash.
  if (chdir(argv[2]) != 0) die(std::string(argv[2]) + ": " + std::strerror(errno));

  command big({hexport, "big.c"}), bigWarned({hexport, "big.c", "-W"}),
      bigNested({hexport, "big.c", "-N"}), ns({hexport, "ns.cpp"}),
      nsNested({hexport, "ns.cpp", "-N"}), wc({"wc", "-l", "big.c"}),
      mawk({"mawk", "{print $1}", "big.c"}), one({hexport, "one.c"});
  std::vector<command> modules, trues;
  std::vector<std::string> headers;
  double smallMiB = 0;
  for (const std::string& m : smallModules(".")) {
    modules.emplace_back(std::vector<std::string>{hexport, m});
    // One /bin/true for each module, so that both lists cost the same number of process starts.
    trues.emplace_back(std::vector<std::string>{"/bin/true"});
    headers.push_back(m.substr(0, m.size() - 1) + "h");
    smallMiB += facts(m).mib;
  }

  spawner s;
  // One untimed pass puts every file in the page cache.
  for (const command* c : {&big, &bigNested, &ns, &nsNested, &wc, &mawk, &one}) s.run(*c);
  // Apart from the list above because it needs the quiet redirection.
  s.run(bigWarned, true);
  s.runAll(modules);

  figures f;
  for (int r = 0; r < rounds; ++r) {
    // Removing the header first makes hexport create it anew. The result is not checked, since a
    // header that is not there serves as well.
    unlink("big.h");
    f.hexportBig.add(s.run(big));
    unlink("big.h");
    f.hexportBigWarned.add(s.run(bigWarned, true));
    unlink("big.h");
    f.hexportBigNested.add(s.run(bigNested));
    unlink("ns.h");
    f.hexportNs.add(s.run(ns));
    unlink("ns.h");
    f.hexportNsNested.add(s.run(nsNested));
    // big.h is there again from the -N run above. Writing it to disk now keeps that pending work
    // out of the time of the next run.
    sync();
    f.hexportBigOver.add(s.run(big));
    f.wc.add(s.run(wc));
    f.mawk.add(s.run(mawk));
    for (const std::string& h : headers) unlink(h.c_str());
    f.hexportSmall.add(s.runAll(modules));
    // The pass just timed left its headers behind; they are synced here and then overwritten by
    // the same pass.
    sync();
    f.hexportSmallOver.add(s.runAll(modules));
    f.trueSmall.add(s.runAll(trues));
  }
  // Tracing slows a run, so the peaks are taken outside the timed rounds. The largest of three
  // counts.
  for (int r = 0; r < 3; ++r) {
    f.hexportOne.peakKiB = std::max(f.hexportOne.peakKiB, s.peakKiB(one));
    f.hexportBig.peakKiB = std::max(f.hexportBig.peakKiB, s.peakKiB(big));
  }
  report(f, facts("big.c"), facts("one.c"), modules.size(), smallMiB, rounds);
  return 0;
}
