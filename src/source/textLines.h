// The lines of a text held whole in memory, by number, as the line reader
// numbers them: each ends at a line feed, a carriage return right before it
// belongs to the line end, and the last line may lack an end.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class textLines {
 public:
  explicit textLines(std::string_view text);

  unsigned long count() const { return static_cast<unsigned long>(starts_.size()); }
  // For lines 1 to count(); 0 or beyond gives the end of the text.
  size_t start(unsigned long line) const;
  // Where its line end (CR LF, LF or none) begins.
  size_t contentEnd(unsigned long line) const;
  std::string_view content(unsigned long line) const;
  std::string_view lineEnd(unsigned long line) const;
  // The line end a line put before or after this one gets: its own, or the
  // text's first one when it has none, or a line feed.
  std::string_view breakFor(unsigned long line) const;
  // The byte at a 1-based column as the line reader counts it, which drops
  // every 0x1A byte; the content's end past the last.
  size_t offsetOf(unsigned long line, size_t column) const;
  // The line that holds the byte at offset (the last for the text's end).
  unsigned long lineOf(size_t offset) const;

 private:
  std::string_view text_;
  std::vector<size_t> starts_;
};
