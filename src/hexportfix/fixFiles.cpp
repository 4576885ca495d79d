#include "hexportfix/fixFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "diff/unifiedDiff.h"
#include "hexportfix/fixModule.h"
#include "host/fileIdentity.h"
#include "host/fileMap.h"
#include "host/hostFile.h"
#include "host/safeWrite.h"
#include "host/systemError.h"
#include "source/textEdits.h"
#include "source/textLines.h"
#include "streams/byteOutput.h"
#include "warnings/warningKinds.h"

namespace {

const char* const usage = "Usage: hexportfix [--dry-run] FILE...";
const char* const help =
    "Usage: hexportfix [--dry-run] FILE...\r\n"
    "Fixes the marks that hexport FILE -W warns of, where the kind of warning\r\n"
    "has a fix, and reports every fix and every warning left on standard error.\r\n"
    "  --dry-run  write no file; print a unified diff of the changes instead\r\n"
    "  --help     show this text\r\n"
    "  --version  show the version\r\n"
    "Exit status: 0 no warning left, 1 some left, 2 usage error or a file not done.\r\n";
const char* const version = "hexportfix 1.0\r\n";

// Each line of standard error leaves in one write, ended by CR LF as all
// of the tools' lines are.
void say(byteOutput& err, const std::string& line) {
  std::string stored = line + "\r\n";
  err.writeAll(stored.data(), stored.size());
}

// A file's bytes: mapped where the host can, else read straight into a
// buffer sized to the file (and not cleared first), so that the file is
// held once and copied nowhere else.
struct wholeFile {
  fileMap mapped;
  std::unique_ptr<char[]> bytes;
  size_t size = 0, room = 0;
  std::string_view text() const {
    return bytes ? std::string_view(bytes.get(), size) : mapped.bytes();
  }
  void grow(size_t to) {
    std::unique_ptr<char[]> more(new char[to]);
    if (size > 0) std::memcpy(more.get(), bytes.get(), size);
    bytes = std::move(more);
    room = to;
  }
  bool read(int fd);
};

bool wholeFile::read(int fd) {
  long long known = 0;
  grow(fileSize(fd, known) && known > 0 ? static_cast<size_t>(known) + 1 : 1 << 16);
  for (;;) {
    if (size == room) grow(2 * room);
    long got = readFromFile(fd, bytes.get() + size, std::min<size_t>(room - size, 1 << 30));
    if (got < 0) return false;
    if (got == 0) return true;
    // A NUL byte makes the module binary, which the check refuses: what
    // follows is not needed, and a device of endless zeros ends there.
    bool nul = std::memchr(bytes.get() + size, '\0', static_cast<size_t>(got)) != nullptr;
    size += static_cast<size_t>(got);
    if (nul) return true;
  }
}

bool readWhole(const std::string& name, wholeFile& file) {
  int fd = openForReading(name);
  if (fd < 0) return false;
  if (!file.mapped.map(fd) && !file.read(fd)) {
    int error = lastSystemError();
    closeFile(fd);
    errno = error;
    return false;
  }
  return closeFile(fd);
}

std::string placed(const std::string& file, const fixReport& r) {
  std::string line = file;
  if (r.line) line += ":" + std::to_string(r.line) + ":" + std::to_string(r.column);
  line += r.fixed ? ": note: fixed: " : ": warning: ";
  line += r.kind->text;
  line += " [";
  line += r.kind->name;
  line += "]";
  return line;
}

// A file's report leaves in blocks of whole lines, as hexport -W's warnings
// do, and not in a write for each of its thousands of lines.
void sayAll(byteOutput& err, const std::string& file, const std::vector<fixReport>& report) {
  constexpr size_t blockSize = 16 * 1024;
  std::string block;
  for (const fixReport& r : report) {
    block += placed(file, r);
    block += "\r\n";
    if (block.size() < blockSize) continue;
    err.writeAll(block.data(), block.size());
    block.clear();
  }
  if (!block.empty()) err.writeAll(block.data(), block.size());
}

struct fixRun {
  byteOutput& out;
  byteOutput& err;
  std::string invocation;
  bool dryRun = false;
  int status = 0;

  void failed(const std::string& file, const std::string& why) {
    say(err, invocation + ": " + file + ": " + why);
    status = 2;
  }

  void fixFile(const std::string& file);
};

void fixRun::fixFile(const std::string& file) {
  wholeFile read;
  if (!readWhole(file, read)) {
    failed(file, "cannot read: " + systemErrorText(lastSystemError()));
    return;
  }
  std::string_view text = read.text();
  textLines lines(text);
  fixOutcome o = fixModule(file, lines);
  if (o.failed) {
    failed(file, "left as it was: " + o.failure);
    return;
  }
  if (changesText(text, o)) {
    if (dryRun) {
      std::string diff = unifiedDiff("a/" + file, "b/" + file, lines, o.edits);
      if (!out.writeAll(diff.data(), diff.size())) {
        failed(file, "cannot write the diff: " + systemErrorText(lastSystemError()));
        return;
      }
    } else if (!writeFileSafely(file, editedPieces(text, o.edits))) {
      failed(file, "cannot write, left as it was: " + systemErrorText(lastSystemError()));
      return;
    }
  }
  sayAll(err, file, o.report);
  if (o.warningsLeft) status = std::max(status, 1);
}

// A file named twice, by one name or by two that lead to it, is done once.
bool seenBefore(const std::string& file, std::vector<fileIdentity>& seen,
                std::vector<std::string>& names) {
  fileIdentity id;
  if (!identityOf(file, id)) {
    if (std::find(names.begin(), names.end(), file) != names.end()) return true;
    names.push_back(file);
    return false;
  }
  if (std::find(seen.begin(), seen.end(), id) != seen.end()) return true;
  seen.push_back(id);
  return false;
}

}  // namespace

int runHexportfix(const std::vector<std::string>& argv, byteOutput& standardOutput,
                  byteOutput& standardError) {
  fixRun run{standardOutput, standardError, argv.empty() ? "hexportfix" : argv[0]};
  std::vector<std::string> files;
  bool options = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (options && a == "--") options = false;
    else if (options && a == "--dry-run") run.dryRun = true;
    else if (options && a == "--help")
      return standardOutput.writeAll(help, std::strlen(help)) ? 0 : 2;
    else if (options && a == "--version")
      return standardOutput.writeAll(version, std::strlen(version)) ? 0 : 2;
    else if (options && a.size() > 1 && a[0] == '-') {
      say(standardError, "Unknown option \"" + a + "\"");
      say(standardError, usage);
      return 2;
    } else files.push_back(a);
  }
  if (files.empty()) {
    say(standardError, usage);
    return 2;
  }
  std::vector<fileIdentity> seen;
  std::vector<std::string> names;
  for (const std::string& file : files)
    if (!seenBefore(file, seen, names)) run.fixFile(file);
  return run.status;
}
