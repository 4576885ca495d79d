#include "output/headerWriter.h"

#include <new>

#include "diagnostics/diagnostics.h"
#include "host/fileIdentity.h"
#include "host/hostFile.h"
#include "host/systemError.h"

headerWriter::headerWriter(headerTarget target, bufferedOutput& standardOutput, diagnostics& diag)
    : target_(std::move(target)), standardOutput_(standardOutput), diag_(diag) {}

void headerWriter::writeLine(std::string_view text) {
  if (target_.discard) return;
  if (!stream_) open();
  stream_->writeLine(text);
  checkWrite();
}

void headerWriter::writeLine(std::string_view head, std::string_view tail) {
  if (target_.discard) return;
  if (!stream_) open();
  stream_->writeLine(head, tail);
  checkWrite();
}

void headerWriter::checkWrite() {
  if (stream_->failed()) diag_.fatal("error on print", stream_->error());
}

void headerWriter::open() {
  if (!standardOutput_.flush()) diag_.fatal("error on print", standardOutput_.error());
  if (target_.check && (target_.outfile.empty() || target_.outfile == "-"))
    diag_.fatal(quoted("cannot check \"", target_.outfile, "\": no header file has that name"));
  if (target_.outfile == "-") {
    stream_ = &standardOutput_;
    return;
  }
  refuseSourceAsOutput(target_.outfile);
  // In compare mode the compare tool later puts the header in place of
  // outname, which must not be the source either.
  if (target_.compare) refuseSourceAsOutput(target_.outname);
  refuseForeignFile();
  if (target_.check) {
    openCheck();
    return;
  }
  int fd = createForWriting(target_.outfile);
  if (fd < 0) diag_.fatal(quoted("output file \"", target_.outfile), lastSystemError());
  try {
    file_.reset(new fdOutput(fd, true));
    fileStream_.reset(new bufferedOutput(*file_));
  } catch (const std::bad_alloc&) {
    diag_.allocationFailure(outOfMemoryError);
  }
  stream_ = fileStream_.get();
}

// Writing the header over the module it comes from would destroy it; hard
// and symbolic links to the source count as the source.
void headerWriter::refuseSourceAsOutput(const std::string& name) {
  if (target_.srcname.empty() || target_.srcname == "-") return;
  fileIdentity source, output;
  if (!identityOf(target_.srcname, source) || !identityOf(name, output)) return;
  if (source == output) diag_.fatal(quoted("output file \"", name, "\" is the source file"));
}

// A name without a dot is no header's: a file of that name belongs to
// somebody else (other/Makefile would replace ./Makefile). In compare mode
// not even the temporary file is written.
void headerWriter::refuseForeignFile() {
  const std::string& name = target_.outname;
  if (name == "-" || name.find('.') != std::string::npos) return;
  fileIdentity existing;
  if (identityOf(name, existing))
    diag_.fatal(quoted("output file \"", name,
                       "\" exists, and a name without \".\" is never written over"));
}

// The run goes on as it would, its lines compared instead of written.
void headerWriter::openCheck() {
  try {
    check_.reset(new headerCheck(target_.outfile, diag_));
    fileStream_.reset(new bufferedOutput(*check_));
  } catch (const std::bad_alloc&) {
    diag_.allocationFailure(outOfMemoryError);
  }
  stream_ = fileStream_.get();
}

void headerWriter::finish() {
  if (target_.discard) {
    closed_ = true;
    return;
  }
  if (!stream_) open();
  // Writing out the lines already written is part of writing them: a
  // failure there is a failed print, and the epilogue never follows.
  if (!stream_->flush()) diag_.fatal("error on print", stream_->error());
  writeLine("");
  if (target_.closesGuard) writeLine("#endif");
  closed_ = true;
  if (!stream_->close())
    diag_.fatal(quoted("error on stream \"", target_.outfile), stream_->error());
}

void headerWriter::closeAfterFatal() {
  if (!stream_ || closed_) return;
  closed_ = true;
  stream_->close();
}
