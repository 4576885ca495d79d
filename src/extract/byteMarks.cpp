#include "extract/byteMarks.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define HEXPORT_SSSE3 __attribute__((target("ssse3")))
#endif

namespace {

constexpr unsigned markOf(unsigned char c) {
  switch (c) {
    case '/': return byteMark::slash;
    case '"': case '\'': return byteMark::quote;
    case '(': return byteMark::openParen;
    case '=': return byteMark::equals;
    case ';': return byteMark::semicolon;
    case '{': return byteMark::openBrace;
    case ':': return byteMark::colon;
    case ',': return byteMark::comma;
    default: return 0;
  }
}

struct byteTable {
  unsigned char of[256] = {};
};

constexpr byteTable makeByteTable() {
  byteTable t;
  for (int c = 0; c < 256; ++c) t.of[c] = static_cast<unsigned char>(markOf(static_cast<unsigned char>(c)));
  return t;
}

constexpr byteTable byByte = makeByteTable();

unsigned marksByByte(std::string_view s) {
  unsigned char held = 0;
  for (char c : s) held |= byByte.of[static_cast<unsigned char>(c)];
  return held;
}

bool baselineOnly = false;

#if defined(HEXPORT_SSSE3)
// For a byte's low and its high four bits, the marks of every byte with
// those bits; a byte has a mark when both halves do.
struct nibbleTables {
  alignas(16) unsigned char low[16] = {};
  alignas(16) unsigned char high[16] = {};
};

constexpr nibbleTables makeNibbleTables() {
  nibbleTables t;
  for (int c = 0; c < 256; ++c) {
    t.low[c & 15] = static_cast<unsigned char>(t.low[c & 15] | markOf(static_cast<unsigned char>(c)));
    t.high[c >> 4] = static_cast<unsigned char>(t.high[c >> 4] | markOf(static_cast<unsigned char>(c)));
  }
  return t;
}

constexpr nibbleTables byNibble = makeNibbleTables();

// That holds only while each mark's bytes are all pairs of the low and
// high halves they use; the marks above are chosen so.
constexpr bool nibblesExact() {
  for (int c = 0; c < 256; ++c)
    if ((byNibble.low[c & 15] & byNibble.high[c >> 4]) != markOf(static_cast<unsigned char>(c))) return false;
  return true;
}
static_assert(nibblesExact(), "a mark whose bytes the nibble tables cannot tell apart");

HEXPORT_SSSE3 __m128i marks16(__m128i v, __m128i low, __m128i high) {
  __m128i nibble = _mm_set1_epi8(0x0f);
  __m128i lo = _mm_and_si128(v, nibble);
  __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
  return _mm_and_si128(_mm_shuffle_epi8(low, lo), _mm_shuffle_epi8(high, hi));
}

// Sixteen bytes at a step; the rest of the line in a copy padded with NULs,
// which have no mark.
HEXPORT_SSSE3 unsigned marksSsse3(std::string_view s) {
  __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(byNibble.low));
  __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(byNibble.high));
  __m128i held = _mm_setzero_si128();
  size_t at = 0;
  for (; at + 16 <= s.size(); at += 16)
    held = _mm_or_si128(held, marks16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at)), low, high));
  if (at < s.size()) {
    alignas(16) char rest[16] = {};
    std::memcpy(rest, s.data() + at, s.size() - at);
    held = _mm_or_si128(held, marks16(_mm_load_si128(reinterpret_cast<const __m128i*>(rest)), low, high));
  }
  held = _mm_or_si128(held, _mm_srli_si128(held, 8));
  held = _mm_or_si128(held, _mm_srli_si128(held, 4));
  held = _mm_or_si128(held, _mm_srli_si128(held, 2));
  held = _mm_or_si128(held, _mm_srli_si128(held, 1));
  return static_cast<unsigned>(_mm_cvtsi128_si32(held)) & 0xff;
}

bool hasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has && !baselineOnly;
}
#endif

}  // namespace

unsigned marksOf(std::string_view line) {
#if defined(HEXPORT_SSSE3)
  if (hasSsse3()) return marksSsse3(line);
#endif
  return marksByByte(line);
}

void useBaselineMarks(bool baseline) { baselineOnly = baseline; }
