#include "source/textLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// Small enough that finding a line within its block stays cheap, large
// enough that the counts of a 256 MiB text fit in two megabytes.
constexpr size_t blockSize = 1024;

}  // namespace

#if defined(__SSE2__)
namespace {

// Each lane counts the line feeds in its byte (a compare gives -1 for
// one), and the lanes are summed before any can overflow: at most 255
// steps, two compares a lane each for the wide form.
size_t lineFeedsSse2(const char* p, size_t n) {
  const __m128i lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  size_t total = 0;
  while (n >= 16) {
    size_t steps = std::min<size_t>(n / 16, 255);
    __m128i lanes = zero;
    for (size_t i = 0; i < steps; ++i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf));
    }
    __m128i sums = _mm_sad_epu8(lanes, zero);
    total += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    p += 16 * steps;
    n -= 16 * steps;
  }
  for (; n > 0; --n) total += *p++ == '\n';
  return total;
}

#if defined(__x86_64__)
#define HEXPORT_AVX2 __attribute__((target("avx2")))

HEXPORT_AVX2 size_t lineFeedsAvx2(const char* p, size_t n) {
  const __m256i lf = _mm256_set1_epi8('\n'), zero = _mm256_setzero_si256();
  size_t total = 0;
  while (n >= 64) {
    size_t steps = std::min<size_t>(n / 64, 127);
    __m256i lanes = zero;
    for (size_t i = 0; i < steps; ++i) {
      const __m256i* at = reinterpret_cast<const __m256i*>(p + 64 * i);
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(at), lf));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), lf));
    }
    __m256i sums = _mm256_sad_epu8(lanes, zero);
    total += static_cast<size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    p += 64 * steps;
    n -= 64 * steps;
  }
  return total + lineFeedsSse2(p, n);
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

// The whole module is counted once a run, the check's blocks as it goes,
// so this is the one pass over it that hexportfix adds.
size_t lineFeeds(std::string_view bytes) {
#if defined(__x86_64__)
  if (hasAvx2) return lineFeedsAvx2(bytes.data(), bytes.size());
#endif
  return lineFeedsSse2(bytes.data(), bytes.size());
}
#else
// Eight bytes at a time: a byte of x is zero where the byte was a line
// feed; the lanes count them, and are summed before any can overflow.
size_t lineFeeds(std::string_view bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, low7 = ones * 0x7f, lf = ones * '\n';
  constexpr std::uint64_t pairs = 0x00ff00ff00ff00ffULL;
  const char* p = bytes.data();
  size_t n = bytes.size(), total = 0;
  while (n >= 8) {
    size_t words = std::min<size_t>(n / 8, 255);
    std::uint64_t lanes = 0;
    for (size_t i = 0; i < words; ++i) {
      std::uint64_t w;
      std::memcpy(&w, p + 8 * i, 8);
      std::uint64_t x = w ^ lf;
      lanes += ~(((x & low7) + low7) | x) >> 7 & ones;
    }
    std::uint64_t sums = (lanes & pairs) + (lanes >> 8 & pairs);
    total += static_cast<size_t>((sums * 0x0001000100010001ULL) >> 48);
    p += 8 * words;
    n -= 8 * words;
  }
  for (; n > 0; --n) total += *p++ == '\n';
  return total;
}
#endif

size_t textLines::blocks() const { return (text_.size() + blockSize - 1) / blockSize; }

void textLines::countTo(size_t upTo) const {
  upTo = std::min(upTo, blocks());
  if (before_.size() == 1) before_.reserve(blocks() + 1);
  while (before_.size() <= upTo) {
    size_t from = (before_.size() - 1) * blockSize;
    before_.push_back(before_.back() + lineFeeds(text_.substr(from, blockSize)));
  }
}

void textLines::countThrough(size_t offset) const {
  countTo(std::min(offset, text_.size()) / blockSize);
}

// The questions come in runs about one place (a fix, a hunk): the count
// goes on from the last answer when that is nearer than the block's start.
unsigned long textLines::breaksBefore(size_t offset) const {
  offset = std::min(offset, text_.size());
  size_t block = offset / blockSize;
  countTo(block);
  size_t from = block * blockSize;
  unsigned long feeds;
  if (lastAsked_ <= offset && lastAsked_ >= from)
    feeds = lastFeeds_ + lineFeeds(text_.substr(lastAsked_, offset - lastAsked_));
  else if (lastAsked_ > offset && lastAsked_ - offset < offset - from)
    feeds = lastFeeds_ - lineFeeds(text_.substr(offset, lastAsked_ - offset));
  else feeds = before_[block] + lineFeeds(text_.substr(from, offset - from));
  lastAsked_ = offset;
  lastFeeds_ = feeds;
  return feeds;
}

unsigned long textLines::count() const {
  return text_.empty() ? 0 : 1 + breaksBefore(text_.size() - 1);
}

// Line n starts past the (n-1)th line feed, when a byte follows it.
size_t textLines::start(unsigned long line) const {
  if (line < 1) return text_.size();
  if (line == 1) return 0;
  // Hunks and fixes ask for a line and then for those right after it.
  constexpr unsigned long nearby = 16;
  if (line >= lastLine_ && line - lastLine_ <= nearby) return walkedOn(line);
  unsigned long feeds = line - 1;
  while (before_.back() < feeds && before_.size() <= blocks()) countTo(before_.size());
  if (before_.back() < feeds) return text_.size();
  size_t block = static_cast<size_t>(std::lower_bound(before_.begin(), before_.end(), feeds) -
                                     before_.begin() - 1);
  const char* p = text_.data() + block * blockSize;
  const char* end = text_.data() + text_.size();
  unsigned long left = feeds - before_[block];
  // Whole 64-byte runs are counted, and only the last is walked.
  constexpr size_t run = 64;
  for (;;) {
    size_t in = lineFeeds(std::string_view(p, std::min<size_t>(run, static_cast<size_t>(end - p))));
    if (in >= left) break;
    left -= in;
    p += run;
  }
  for (;; --left) {
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))) + 1;
    if (left == 1) break;
  }
  size_t found = std::min(static_cast<size_t>(p - text_.data()), text_.size());
  if (found < text_.size()) lastLine_ = line, lastStart_ = found;
  return found;
}

size_t textLines::walkedOn(unsigned long line) const {
  const char* p = text_.data() + lastStart_;
  const char* end = text_.data() + text_.size();
  for (unsigned long n = lastLine_; n < line; ++n) {
    if (p == end) return text_.size();
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (!lf) return text_.size();
    p = static_cast<const char*>(lf) + 1;
    if (p == end) return text_.size();
    lastLine_ = n + 1;
    lastStart_ = static_cast<size_t>(p - text_.data());
  }
  return lastStart_;
}

size_t textLines::contentEnd(unsigned long line) const { return endFrom(start(line)); }

size_t textLines::endFrom(size_t from) const {
  if (from == text_.size()) return from;
  const void* lf = std::memchr(text_.data() + from, '\n', text_.size() - from);
  if (!lf) return text_.size();
  size_t end = static_cast<size_t>(static_cast<const char*>(lf) - text_.data());
  if (end > from && text_[end - 1] == '\r') --end;
  return end;
}

std::string_view textLines::content(unsigned long line) const {
  size_t from = start(line);
  return text_.substr(from, endFrom(from) - from);
}

std::string_view textLines::lineEnd(unsigned long line) const {
  size_t end = contentEnd(line);
  return text_.substr(end, pastEnd(end) - end);
}

size_t textLines::pastEnd(size_t end) const {
  if (end < text_.size() && text_[end] == '\r') ++end;
  if (end < text_.size() && text_[end] == '\n') ++end;
  return end;
}

std::string_view textLines::whole(unsigned long line) const {
  size_t from = start(line);
  return text_.substr(from, pastEnd(endFrom(from)) - from);
}

std::string_view textLines::breakFor(unsigned long line) const {
  std::string_view own = lineEnd(line);
  if (!own.empty()) return own;
  return count() > 1 ? lineEnd(1) : std::string_view("\n");
}

size_t textLines::offsetOf(unsigned long line, size_t column) const {
  size_t at = start(line), end = endFrom(at);
  // Right after the byte before the column: a 0x1A just before it stays on
  // the far side of any edit that ends there, and an edit that starts there
  // sees it and finds no byte it expects.
  for (size_t counted = 1; at < end; ++at) {
    if (counted == column) return at;
    if (text_[at] != '\x1a') ++counted;
  }
  return end;
}

// Line starts are 0 and each byte that follows a line feed.
unsigned long textLines::lineOf(size_t offset) const {
  if (text_.empty()) return 1;
  return 1 + breaksBefore(std::min(offset, text_.size() - 1));
}
