// What the export handlers show of the pieces they take, to whoever
// watches (the warnings): an interface, so that the handlers know nothing
// of the watcher and the watcher builds on the handlers.
#pragma once

#include <cstddef>

class lineReader;

// What an EXPORT line is, chosen by its word 2.
enum class exportForm { definition, markerOnly, declaration };

// Where a piece stands in the nesting of namespaces and linkage blocks,
// given before its lines when the nesting is followed (-N or -W).
struct pieceNesting {
  bool anonymous = false;        // inside an anonymous namespace
  bool spaceMissing = false;     // inside named namespaces that the header does not stand in
  bool cLinkageMissing = false;  // inside extern "C" while the header is not
};

// How a handler left its piece.
// Sixteen bytes, so that the handlers return it in registers.
struct pieceEnd {
  bool inputEnded = false;  // input ended before the piece did
  unsigned marks = 0;       // the byteMarks of its last line, unless input ended
  size_t closed = 0;        // of a declaration: bytes of its last line before the added ";"
};

class pieceWatch {
 public:
  // The current line as read, before a handler rewrites its words: each
  // EXPORT line, marked line of a block and "#ifndef EXPORT" line, so that
  // a warning can name the column where its problem shows.
  virtual void lineAsRead(const lineReader& in) = 0;
  // A line of the piece under way, before the handler takes the next;
  // count is the handler's balance after it (the parentheses of a
  // declaration, the braces of a definition), so that no watcher counts
  // them again, and marks its byteMarks, found in the same pass (none for
  // the lines of a marker-only piece).
  virtual void lineDone(exportForm form, const lineReader& in, long count, unsigned marks) = 0;
  // The handler is done; the current line is the piece's last, unless
  // input ended inside it.
  virtual void pieceEnds(exportForm form, pieceEnd end, const lineReader& in) = 0;
  // A line inside an #ifndef EXPORT block, as written; marked when it had
  // the EXPORT word.
  virtual void blockLine(const lineReader& in, bool marked, unsigned long opened) = 0;
  virtual void blockUnterminated(unsigned long opened) = 0;
  // Before the first line of the next EXPORT piece.
  virtual void pieceStands(const pieceNesting& where) = 0;
  // With -N: a brace that closed nothing, or the brace of a namespace
  // still open when input ended.
  virtual void nestingLost(unsigned long line, size_t column) = 0;
  // Whether the watcher waits to see the lines after the piece that ended
  // last. While it does, the dispatcher shows it each line it takes before
  // the handlers are offered it, and drops none unseen.
  virtual bool waitsForLines() const = 0;
  virtual void lineAfterPiece(const lineReader& in) = 0;
  // Whether the watcher holds nothing of the lines so far, between pieces:
  // a watcher made afresh would go on from the next line as this one does.
  virtual bool idle() const { return false; }

 protected:
  ~pieceWatch() = default;
};

// Told by the dispatcher of each place between two lines where neither it
// nor its watcher holds anything of the lines before (line: the last line
// taken), so that a run begun afresh after that line goes on as this one
// does. The lines before a place are never needed again after it; a
// caller that knows how the rest goes can end the run there.
class idlePlaces {
 public:
  // True ends the run at the place, as if input ended, but with nothing
  // that the end of input tells.
  virtual bool stopsAt(unsigned long line) = 0;

 protected:
  ~idlePlaces() = default;
};
