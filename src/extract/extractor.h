// Export extraction: the dispatcher that offers each remaining source line
// to the two export handlers, and the handlers themselves.
#pragma once

#include <string>

#include "source/text.h"

class headerWriter;
class lineReader;
struct runValues;

class extractor {
 public:
  extractor(lineReader& in, headerWriter& header, const runValues& vals);

  // Runs until end of input. With handedOver, the current line is the
  // first one offered.
  void dispatch(bool handedOver);

  void exportBlock();
  void exportLine();
  void lineMarker();

 private:
  void exportDefinition();
  void exportMarkerOnly();
  void exportDeclaration();
  void exportDirective();
  void exportInclude();

  lineReader& in_;
  headerWriter& header_;
  const runValues& vals_;
  // One counter for block depth and for brace and parenthesis balance;
  // each handler sets it before it reads it.
  long b = 0;
  // The declaration's head, split at "=" and then at ";"; the list keeps
  // its room from one declaration to the next.
  pieceList out_;
  std::string scratch_;
};

bool keyword(std::string_view w);
