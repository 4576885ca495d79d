// The copy of the module's leading comment into the header.
#pragma once

class headerWriter;
class lineReader;

// Takes the first lines of the source. Returns true when the line that
// ended the copy is current and goes on to the dispatcher unwritten.
bool copyLeadingComment(lineReader& in, headerWriter& header);
