/*
 * Passes over lines in bulk by testing whole 64-byte chunks and stopping at the start of the first
 * line that needs a closer look. Both passPlainLines overloads wrap their leads in a leadSet and
 * go through passLed, which picks the instruction set at run time for the one loop, pass. That
 * loop remembers only the last chunk with a line feed, from which the start of the line under way
 * follows.
 */
#include "source/lineScan.h"

#include "source/chunkMasks.h"

namespace {

using namespace chunks;

// A stop at byte `at` of the chunk at base: the start of its line.
template <typename simd>
scanResult stopAt(size_t base, mask feeds, int at, size_t lineStart, unsigned long lines) {
  // Bit i is set where a line starts at byte i, up to the lead. With feeds at 9 and 30 and a lead
  // at 14, the starts are 10 and 31, only 10 is kept, and one line is added.
  mask startsBefore = feeds << 1 & upTo(at);
  return {startsBefore ? base + highest(startsBefore) : lineStart,
          lines + simd::count(feeds & below(at))};
}

template <typename simd, size_t n>
scanResult pass(const char* block, size_t from, size_t end, const leadSet<n>& l, size_t limit) {
  unsigned long lines = 0;
  // The last chunk that held a line feed, and its line feeds: the line under
  // way starts after the last of them, worked out only when needed.
  size_t lastBase = from;
  mask lastFeeds = 0;
  auto lineStart = [&] { return lastFeeds ? lastBase + highest(lastFeeds) + 1 : from; };
  // Four leads read two bytes past the chunk.
  constexpr size_t beyond = n == 4 ? 2 : 0;
  // The strict bound keeps the byte before end out of each chunk, so the line holding it is not
  // counted as passed.
  for (size_t base = from; base + chunk + beyond < end; base += chunk) {
    mask feeds = simd::lineFeeds(block + base);
    // lastBase is at or before the line's start, so the cheap first test cannot hide a long line.
    if (base + chunk - lastBase > limit && runsPastLimit(base, feeds, lineStart(), limit))
      return {lineStart(), lines};
    if (holdsAnyLead<simd>(block + base, l)) {
      int at = firstLead<simd>(block, base, end, lineStart(), feeds, l);
      if (at < 64) return stopAt<simd>(base, feeds, at, lineStart(), lines);
    }
    lines += simd::count(feeds);
    if (feeds) lastBase = base, lastFeeds = feeds;
  }
  return {lineStart(), lines};
}

#if defined(HEXPORT_AVX2)
// flatten inlines pass and its helpers here, under the AVX2 target that pass itself does not
// carry.
template <size_t n>
HEXPORT_AVX2 __attribute__((flatten)) scanResult passAvx2(const char* block, size_t from,
                                                          size_t end, const leadSet<n>& l,
                                                          size_t limit) {
  return pass<avx2>(block, from, end, l, limit);
}
#endif

bool baselineOnly = false;

}  // namespace

bool chunks::wideChunks() {
#if defined(HEXPORT_AVX2)
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has && !baselineOnly;
#else
  return false;
#endif
}

void useBaselineScan(bool baseline) { baselineOnly = baseline; }

namespace {

template <size_t n>
scanResult passLed(const char* block, size_t from, size_t end, const leadSet<n>& l, size_t limit) {
#if defined(HEXPORT_AVX2)
  if (wideChunks()) return passAvx2(block, from, end, l, limit);
#endif
#if defined(HEXPORT_SIMD)
  return pass<sse2>(block, from, end, l, limit);
#else
  return pass<portable>(block, from, end, l, limit);
#endif
}

}  // namespace

scanResult passPlainLines(const char* block, size_t from, size_t end, std::string_view a,
                          std::string_view b, size_t limit) {
  return passLed(block, from, end, leadSet<2>{{a, b}}, limit);
}

scanResult passPlainLines(const char* block, size_t from, size_t end,
                          const std::string_view (&leads)[4], size_t limit) {
  return passLed(block, from, end, leadSet<4>{{leads[0], leads[1], leads[2], leads[3]}}, limit);
}
