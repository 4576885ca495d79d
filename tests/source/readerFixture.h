// A line reader over bytes in memory, with its diagnostics captured.
#pragma once

#include <string>

#include "diagnostics/diagnostics.h"
#include "source/lineReader.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"

struct readerFixture {
  explicit readerFixture(std::string data) : source(std::move(data)), input(source) {}
  std::string source;
  memoryInput input;
  stringOutput err;
  diagnostics diag{"hx", err};
  lineReader in{"", input, diag};
};
