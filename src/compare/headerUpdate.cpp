#include "compare/headerUpdate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compare/compareFiles.h"
#include "output/byteOutput.h"

namespace {

constexpr int notRegular = -1;

std::string reasonText(int reason) {
  return reason == notRegular ? "not a regular file" : std::strerror(reason);
}

std::string inQuotes(const std::string& name) { return "\"" + name + "\""; }

bool writeLine(byteOutput& stream, const std::string& text) {
  std::string line = text + "\r\n";
  return stream.writeAll(line.data(), line.size());
}

// A file opened for reading, closed when it goes out of scope.
class inputFile {
 public:
  explicit inputFile(const std::string& name);
  ~inputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  inputFile(const inputFile&) = delete;
  inputFile& operator=(const inputFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  bool missing() const { return error_ == ENOENT; }
  int fd() const { return fd_; }
  int error() const { return error_; }
  bool sameFileAs(const inputFile& other) const {
    return st_.st_dev == other.st_.st_dev && st_.st_ino == other.st_.st_ino;
  }

 private:
  void refuse(int error);

  int fd_ = -1;
  int error_ = 0;
  struct stat st_ = {};
};

// Only regular files are compared; O_NONBLOCK keeps a FIFO of that name
// from hanging the open.
inputFile::inputFile(const std::string& name) {
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) error_ = errno;
  else if (fstat(fd_, &st_) != 0) refuse(errno);
  else if (S_ISDIR(st_.st_mode)) refuse(EISDIR);
  else if (!S_ISREG(st_.st_mode)) refuse(notRegular);
}

void inputFile::refuse(int error) {
  ::close(fd_);
  fd_ = -1;
  error_ = error;
}

class update {
 public:
  update(byteOutput& standardOutput, byteOutput& standardError)
      : out_(standardOutput), err_(standardError) {}
  int run(const std::string& name, const std::string& temp);

 private:
  int compare(const std::string& name, const std::string& temp, bool& same);
  int fail(const std::string& message, int reason);
  int keep(const std::string& name, const std::string& temp);
  int replace(const std::string& name, const std::string& temp);
  int report(const std::string& line);

  byteOutput& out_;
  byteOutput& err_;
};

int update::fail(const std::string& message, int reason) {
  writeLine(err_, "hexportcmp: " + message + ": " + reasonText(reason));
  return 1;
}

int update::run(const std::string& name, const std::string& temp) {
  bool same = false;
  if (int status = compare(name, temp, same)) return status;
  return same ? keep(name, temp) : replace(name, temp);
}

// Gives 0 with `same` set, or the status of a failure. Both files are
// closed again before either name is changed.
int update::compare(const std::string& name, const std::string& temp, bool& same) {
  inputFile tempFile(temp);
  if (!tempFile.isOpen()) return fail("temporary file " + inQuotes(temp), tempFile.error());
  inputFile nameFile(name);
  if (!nameFile.isOpen() && !nameFile.missing())
    return fail("header file " + inQuotes(name), nameFile.error());
  if (!nameFile.isOpen()) return 0;
  // Removing TEMP as "unchanged" would then remove NAME too.
  if (nameFile.sameFileAs(tempFile)) {
    writeLine(err_, "hexportcmp: " + inQuotes(name) + " and " + inQuotes(temp) +
                        " are the same file");
    return 1;
  }
  compareResult r = compareFiles(nameFile.fd(), tempFile.fd());
  if (r.outcome == comparison::readFailed)
    return fail("error reading file " + inQuotes(r.failedFd == tempFile.fd() ? temp : name),
                r.error);
  same = r.outcome == comparison::equal;
  return 0;
}

// Leaving NAME alone keeps its timestamp, so nothing that depends on it is
// rebuilt.
int update::keep(const std::string& name, const std::string& temp) {
  if (::unlink(temp.c_str()) != 0) return fail("cannot remove " + inQuotes(temp), errno);
  return report(name + " is unchanged");
}

// rename swaps the file in one step: a reader sees the old header or the
// new one, never a part.
int update::replace(const std::string& name, const std::string& temp) {
  if (std::rename(temp.c_str(), name.c_str()) != 0)
    return fail("cannot rename " + inQuotes(temp) + " to " + inQuotes(name), errno);
  return report(name + " was updated");
}

int update::report(const std::string& text) {
  if (!writeLine(out_, text)) return fail("error on print", errno);
  return 0;
}

}  // namespace

int runHexportcmp(const std::vector<std::string>& argv, byteOutput& standardOutput,
                  byteOutput& standardError) {
  if (argv.size() != 3) {
    writeLine(standardError, "Usage: hexportcmp NAME TEMP");
    return 2;
  }
  return update(standardOutput, standardError).run(argv[1], argv[2]);
}
