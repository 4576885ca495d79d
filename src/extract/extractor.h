// Export extraction: the dispatcher that offers each remaining source line
// to the two export handlers, and the handlers themselves.
#pragma once

#include <string>

#include "source/text.h"

class headerWriter;
class lineReader;
class warningCheck;
struct runValues;

// What an EXPORT line is, chosen by its word 2.
enum class exportForm { definition, markerOnly, declaration };

// How a handler left its piece, for the warning check.
struct pieceEnd {
  bool inputEnded = false;  // input ended before the piece did
  size_t closed = 0;        // of a declaration: bytes of its last line before the added ";"
};

class extractor {
 public:
  // check is null without -W.
  extractor(lineReader& in, headerWriter& header, const runValues& vals, warningCheck* check);

  // Runs until end of input. With handedOver, the current line is the
  // first one offered.
  void dispatch(bool handedOver);

  void exportBlock();
  void exportLine();
  void lineMarker();

 private:
  pieceEnd exportDefinition();
  pieceEnd exportMarkerOnly();
  pieceEnd exportDeclaration();
  void exportDirective();
  void exportInclude();
  bool takePieceLine(exportForm form);

  lineReader& in_;
  headerWriter& header_;
  const runValues& vals_;
  warningCheck* check_;
  // One counter for block depth and for brace and parenthesis balance;
  // each handler sets it before it reads it.
  long b = 0;
  // The declaration's head, split at "=" and then at ";"; the list keeps
  // its room from one declaration to the next.
  pieceList out_;
  std::string scratch_;
};

bool keyword(std::string_view w);
// The run of lower-case letters that word 2 of an EXPORT line begins with.
std::string_view leadingWord(std::string_view second);
