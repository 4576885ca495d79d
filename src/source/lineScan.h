// Passing over source lines in bulk: most lines of a module are dropped
// unseen, so the reader finds the next line worth a look 64 bytes at a
// time instead of taking every line on its own.
#pragma once

#include <cstddef>
#include <string_view>

struct scanResult {
  size_t stop;          // where the first line not passed over starts
  unsigned long lines;  // how many lines were passed over
};

// From `from`, a line start in block, passes over whole lines that are at
// most `limit` bytes long with their line feed and whose text after the
// leading blanks and tabs begins with neither a nor b (neither empty). The
// bytes up to `end` hold no NUL and no 0x1A. It may stop earlier, but never
// passes over the line that holds the byte before `end`.
scanResult passPlainLines(const char* block, size_t from, size_t end, std::string_view a,
                          std::string_view b, size_t limit);

// The same for four leads.
scanResult passPlainLines(const char* block, size_t from, size_t end,
                          const std::string_view (&leads)[4], size_t limit);

// Tests check the baseline instructions too, on processors that have wider
// ones.
void useBaselineScan(bool baseline);
