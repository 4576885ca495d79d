// Export extraction: the dispatcher that offers each remaining source line
// to the two export handlers, and the handlers themselves.
#pragma once

#include <memory>
#include <string>

#include "code/nesting.h"
#include "extract/pieceWatch.h"
#include "source/text.h"

class headerWriter;
class lineReader;
struct runValues;

class extractor {
 public:
  // watch is null without -W.
  extractor(lineReader& in, headerWriter& header, const runValues& vals, pieceWatch* watch);

  // Runs until end of input, or until places stops it (then it gives
  // true). With handedOver, the current line is the first one offered.
  bool dispatch(bool handedOver, idlePlaces* places = nullptr);

  void exportBlock();
  void exportLine();
  void lineMarker();

 private:
  bool offerNext();
  bool idle() const;
  pieceEnd exportDefinition();
  pieceEnd exportMarkerOnly();
  pieceEnd exportDeclaration();
  void exportDirective();
  void exportInclude();
  bool takePieceLine(exportForm form);
  long countLine(char open, char close);

  // The nesting (nesting.cpp), followed with -N or -W.
  bool takeDispatched();
  void follow();
  bool wakes() const;
  void followBlockLine();
  void placePiece();
  void tellNesting();
  void closeOwnLevels();
  void endNesting();

  lineReader& in_;
  headerWriter& header_;
  const runValues& vals_;
  pieceWatch* watch_;
  // One counter for block depth and for brace and parenthesis balance;
  // each handler sets it before it reads it.
  long b = 0;
  // With a watcher: the byteMarks of the line counted last.
  unsigned marks_ = 0;
  // The declaration's head, split at "=" and then at ";"; the list keeps
  // its room from one declaration to the next.
  txt::pieceList out_;
  std::string scratch_;
  // Where the module stands, and where the header stands: the levels that
  // exported #ifndef EXPORT blocks opened and those it opened itself (-N).
  std::unique_ptr<nestingReader> moduleNest_, headerNest_;
  bool strayTold_ = false;
  bool dormant_ = false;  // -W without -N: the nesting not yet followed
};

// For tests: with the nesting followed, every line is taken on its own and
// scanned in full, none passed over in bulk or counted by a quick look;
// the header and the warnings must be the same.
void followEveryLine(bool every);

bool keyword(std::string_view w);
// The run of lower-case letters that word 2 of an EXPORT line begins with.
std::string_view leadingWord(std::string_view second);
