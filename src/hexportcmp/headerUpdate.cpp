/*
 * Puts a newly written file in the place of an old one only when their bytes differ, and otherwise
 * removes the new one. The command line yields two names; update::run compares the files, then
 * keeps or replaces, and the status travels back as the return value. Results go to standard
 * output and failures to standard error. The comparison must finish, with both descriptors closed,
 * before a name is touched.
 */
#include "hexportcmp/headerUpdate.h"

#include "hexportcmp/compareFiles.h"
#include "host/fileIdentity.h"
#include "host/fileReplace.h"
#include "host/hostFile.h"
#include "host/systemError.h"
#include "streams/byteOutput.h"

namespace {

// notRegularFile is tested first because it is this program's own reason and is given its own
// words; other values are passed on as system error numbers.
std::string reasonText(int reason) {
  return reason == notRegularFile ? "not a regular file" : systemErrorText(reason);
}

std::string inQuotes(const std::string& name) { return "\"" + name + "\""; }

// False means the write failed. Callers writing to standard error ignore that, since the status
// already tells of the failure.
bool writeLine(byteOutput& stream, const std::string& text) {
  std::string line = text + "\r\n";
  return stream.writeAll(line.data(), line.size());
}

// A file opened for reading, closed when it goes out of scope.
class inputFile {
 public:
  explicit inputFile(const std::string& name);
  ~inputFile() {
    if (fd_ >= 0) closeFile(fd_);
  }
  // A copy would hold the same descriptor and close it a second time.
  inputFile(const inputFile&) = delete;
  inputFile& operator=(const inputFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  bool missing() const { return isMissingFile(error_); }
  int fd() const { return fd_; }
  int error() const { return error_; }
  // Meaningful only when both files are open, since the identity is filled in after a successful
  // open.
  bool sameFileAs(const inputFile& other) const { return id_ == other.id_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  fileIdentity id_;
};

// Only regular files are compared.
inputFile::inputFile(const std::string& name) {
  fd_ = openRegularFile(name, error_);
  if (fd_ >= 0 && !identityOf(fd_, id_)) {
    // The error is saved before closeFile, which may itself change the last system error.
    error_ = lastSystemError();
    closeFile(fd_);
    fd_ = -1;
  }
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

// A nonzero status from compare ends the run with both names untouched.
int update::run(const std::string& name, const std::string& temp) {
  bool same = false;
  if (int status = compare(name, temp, same)) return status;
  return same ? keep(name, temp) : replace(name, temp);
}

// Gives 0 with `same` set, or the status of a failure. Both files are
// closed again before either name is changed.
int update::compare(const std::string& name, const std::string& temp, bool& same) {
  // TEMP is opened first, so without a usable TEMP the run fails before NAME is looked at.
  inputFile tempFile(temp);
  if (!tempFile.isOpen()) return fail("temporary file " + inQuotes(temp), tempFile.error());
  inputFile nameFile(name);
  if (!nameFile.isOpen() && !nameFile.missing())
    return fail("header file " + inQuotes(name), nameFile.error());
  // A missing NAME is no failure: same stays false, so run goes on to replace and TEMP becomes the
  // new header.
  if (!nameFile.isOpen()) return 0;
  // Removing TEMP as "unchanged" would then remove NAME too.
  if (nameFile.sameFileAs(tempFile)) {
    writeLine(err_,
              "hexportcmp: " + inQuotes(name) + " and " + inQuotes(temp) + " are the same file");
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
  // If the removal fails, the status is 1, but NAME still holds the right bytes.
  if (!removeFile(temp)) return fail("cannot remove " + inQuotes(temp), lastSystemError());
  return report(name + " is unchanged");
}

// One step: a reader sees the old header or the new one, never a part.
int update::replace(const std::string& name, const std::string& temp) {
  if (!replaceFile(temp, name))
    return fail("cannot rename " + inQuotes(temp) + " to " + inQuotes(name), lastSystemError());
  return report(name + " was updated");
}

// The files are already settled when this runs, so a failed print gives status 1 although the
// update or removal has been done.
int update::report(const std::string& text) {
  if (!writeLine(out_, text)) return fail("error on print", lastSystemError());
  return 0;
}

}  // namespace

namespace {

// The project's version, as CMakeLists.txt gives it.
const char* const versionLine = "hexportcmp 1.0.0";
// The nullptr at the end stops the loop in answerQuestion, so it must stay last.
const char* const usageLines[] = {
    "Usage: hexportcmp NAME TEMP",
    "Puts TEMP in the place of NAME when their bytes differ, and removes TEMP when they",
    "are equal, so that NAME keeps its timestamp; hexport -C runs it.",
    "Exit status: 0 done, 1 failed with nothing lost, 2 usage.", nullptr};

// --help and --version alone: with two names, even those two are names.
int answerQuestion(const std::string& question, byteOutput& standardOutput,
                   byteOutput& standardError) {
  // Turns false at the first line that cannot be written, and the remaining lines are then
  // skipped.
  bool written = true;
  if (question == "--version") written = writeLine(standardOutput, versionLine);
  else
    for (const char* const* line = usageLines; *line && written; ++line)
      written = writeLine(standardOutput, *line);
  if (written) return 0;
  writeLine(standardError, "hexportcmp: error on print: " + systemErrorText(lastSystemError()));
  return 1;
}

}  // namespace

int runHexportcmp(const std::vector<std::string>& argv, byteOutput& standardOutput,
                  byteOutput& standardError) {
  if (argv.size() == 2 && (argv[1] == "--help" || argv[1] == "--version"))
    return answerQuestion(argv[1], standardOutput, standardError);
  // The program's name counts as argv[0], so two names make three entries; a single name gives two
  // and ends here with status 2.
  if (argv.size() != 3) {
    writeLine(standardError, "Usage: hexportcmp NAME TEMP");
    return 2;
  }
  return update(standardOutput, standardError).run(argv[1], argv[2]);
}
