// Export extraction: the dispatcher that offers each remaining source line
// to the two export handlers, and the handlers themselves.
#pragma once

#include <string>

#include "extract/pieceWatch.h"
#include "source/text.h"

class headerWriter;
class lineReader;
struct runValues;

class extractor {
 public:
  // watch is null without -W.
  extractor(lineReader& in, headerWriter& header, const runValues& vals, pieceWatch* watch);

  // Runs until end of input. With handedOver, the current line is the
  // first one offered.
  void dispatch(bool handedOver);

  void exportBlock();
  void exportLine();
  void lineMarker();

 private:
  bool offerNext();
  pieceEnd exportDefinition();
  pieceEnd exportMarkerOnly();
  pieceEnd exportDeclaration();
  void exportDirective();
  void exportInclude();
  bool takePieceLine(exportForm form);

  lineReader& in_;
  headerWriter& header_;
  const runValues& vals_;
  pieceWatch* watch_;
  // One counter for block depth and for brace and parenthesis balance;
  // each handler sets it before it reads it.
  long b = 0;
  // The declaration's head, split at "=" and then at ";"; the list keeps
  // its room from one declaration to the next.
  txt::pieceList out_;
  std::string scratch_;
};

bool keyword(std::string_view w);
// The run of lower-case letters that word 2 of an EXPORT line begins with.
std::string_view leadingWord(std::string_view second);
