#include "source/textLines.h"

#include <algorithm>
#include <cstring>

textLines::textLines(std::string_view text) : text_(text) {
  for (size_t at = 0; at < text.size();) {
    starts_.push_back(at);
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    at = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) + 1 : text.size();
  }
}

size_t textLines::start(unsigned long line) const {
  return line >= 1 && line <= count() ? starts_[line - 1] : text_.size();
}

size_t textLines::contentEnd(unsigned long line) const {
  size_t end = start(line + 1);
  if (line < 1 || line > count()) return text_.size();
  if (end > start(line) && text_[end - 1] == '\n') {
    --end;
    if (end > start(line) && text_[end - 1] == '\r') --end;
  }
  return end;
}

std::string_view textLines::content(unsigned long line) const {
  return text_.substr(start(line), contentEnd(line) - start(line));
}

std::string_view textLines::lineEnd(unsigned long line) const {
  return text_.substr(contentEnd(line), start(line + 1) - contentEnd(line));
}

std::string_view textLines::breakFor(unsigned long line) const {
  std::string_view own = lineEnd(line);
  if (!own.empty()) return own;
  return count() > 1 ? lineEnd(1) : std::string_view("\n");
}

size_t textLines::offsetOf(unsigned long line, size_t column) const {
  size_t at = start(line), end = contentEnd(line);
  for (size_t counted = 1; at < end; ++at) {
    if (text_[at] == '\x1a') continue;
    if (counted++ == column) return at;
  }
  return end;
}

unsigned long textLines::lineOf(size_t offset) const {
  auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return std::max<unsigned long>(1, static_cast<unsigned long>(after - starts_.begin()));
}
