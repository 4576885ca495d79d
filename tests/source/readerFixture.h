// A line reader over bytes in memory, with its diagnostics captured.
#pragma once

#include <string>

#include "output/byteOutput.h"
#include "output/diagnostics.h"
#include "source/byteInput.h"
#include "source/lineReader.h"

struct readerFixture {
  explicit readerFixture(std::string data) : source(std::move(data)), input(source) {}
  std::string source;
  memoryInput input;
  stringOutput err;
  diagnostics diag{"hx", err};
  lineReader in{"", input, diag};
};
