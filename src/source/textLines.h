// The lines of a text held whole in memory, by number, as the line reader
// numbers them: each ends at a line feed, a carriage return right before it
// belongs to the line end, and the last line may lack an end. No table of
// every line is kept: the line feeds are counted a block at a time, as far
// into the text as a question needs, and a line is found in its block.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class textLines {
 public:
  explicit textLines(std::string_view text) : text_(text) {}

  std::string_view text() const { return text_; }
  // Counts the whole text: for the rare question only.
  unsigned long count() const;
  // For lines 1 to count(); 0 or beyond gives the end of the text.
  size_t start(unsigned long line) const;
  // Where its line end (CR LF, LF or none) begins.
  size_t contentEnd(unsigned long line) const;
  std::string_view content(unsigned long line) const;
  std::string_view lineEnd(unsigned long line) const;
  // The line with its line end.
  std::string_view whole(unsigned long line) const;
  // The line end a line put before or after this one gets: its own, or the
  // text's first one when it has none, or a line feed.
  std::string_view breakFor(unsigned long line) const;
  // Where a 1-based column begins, as the line reader counts columns (it
  // drops every 0x1A byte): right after the byte before it, so a 0x1A
  // there is never cut by an edit; the content's end past the last.
  size_t offsetOf(unsigned long line, size_t column) const;
  // The line that holds the byte at offset (the last for the text's end).
  unsigned long lineOf(size_t offset) const;
  // The line feeds before offset.
  unsigned long breaksBefore(size_t offset) const;
  // Counts the blocks that end by offset now: a reader that goes through
  // the text in order calls it with what it has been handed, so that the
  // count is made while those bytes are near, not in a pass of its own.
  void countThrough(size_t offset) const;

 private:
  // Counts blocks on until block `upTo` has its entry, or the text ends.
  void countTo(size_t upTo) const;
  size_t blocks() const;

  // From the line last found, the lines that follow are found by walking on.
  size_t walkedOn(unsigned long line) const;
  // Where the content of the line that starts at from ends, and where
  // the line end that begins at end ends.
  size_t endFrom(size_t from) const;
  size_t pastEnd(size_t end) const;

  std::string_view text_;
  mutable unsigned long lastLine_ = 1;
  mutable size_t lastStart_ = 0;
  // The last offset breaksBefore was asked about, and its answer.
  mutable size_t lastAsked_ = 0;
  mutable unsigned long lastFeeds_ = 0;
  // The line feeds before the start of each block counted so far.
  mutable std::vector<unsigned long> before_{0};
};

// How many line feeds bytes holds.
size_t lineFeeds(std::string_view bytes);
