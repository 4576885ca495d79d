#include "output/headerWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>

#include "output/diagnostics.h"

headerWriter::headerWriter(headerTarget target, bufferedOutput& standardOutput,
                           diagnostics& diag)
    : target_(std::move(target)), standardOutput_(standardOutput), diag_(diag) {}

void headerWriter::writeLine(std::string_view text) {
  if (!stream_) open();
  stream_->writeLine(text);
  checkWrite();
}

void headerWriter::writeLine(std::string_view head, std::string_view tail) {
  if (!stream_) open();
  stream_->writeLine(head, tail);
  checkWrite();
}

void headerWriter::checkWrite() {
  if (stream_->failed()) diag_.fatal("error on print", stream_->error());
}

void headerWriter::open() {
  if (!standardOutput_.flush()) diag_.fatal("error on print", standardOutput_.error());
  if (target_.outfile == "-") {
    stream_ = &standardOutput_;
    return;
  }
  refuseSourceAsOutput(target_.outfile);
  // In compare mode the compare tool later puts the header in place of
  // outname, which must not be the source either.
  if (target_.compare) refuseSourceAsOutput(target_.outname);
  int fd = ::open(target_.outfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) diag_.fatal(quoted("output file \"", target_.outfile), errno);
  try {
    file_.reset(new fdOutput(fd, true));
    fileStream_.reset(new bufferedOutput(*file_));
  } catch (const std::bad_alloc&) {
    diag_.allocationFailure(ENOMEM);
  }
  stream_ = fileStream_.get();
}

// Writing the header over the module it comes from would destroy it; hard
// and symbolic links to the source count as the source.
void headerWriter::refuseSourceAsOutput(const std::string& name) {
  if (target_.srcname.empty() || target_.srcname == "-") return;
  struct stat source, output;
  if (::stat(target_.srcname.c_str(), &source) != 0 || ::stat(name.c_str(), &output) != 0) return;
  if (source.st_dev == output.st_dev && source.st_ino == output.st_ino)
    diag_.fatal(quoted("output file \"", name, "\" is the source file"));
}

void headerWriter::finish() {
  if (!stream_) open();
  // Writing out the lines already written is part of writing them: a
  // failure there is a failed print, and the epilogue never follows.
  if (!stream_->flush()) diag_.fatal("error on print", stream_->error());
  writeLine("");
  if (target_.closesGuard) writeLine("#endif");
  closed_ = true;
  if (!stream_->close()) diag_.fatal(quoted("error on stream \"", target_.outfile), stream_->error());
}

void headerWriter::closeAfterFatal() {
  if (!stream_ || closed_) return;
  closed_ = true;
  stream_->close();
}
