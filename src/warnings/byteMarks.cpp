#include "warnings/byteMarks.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define HEXPORT_SSSE3 __attribute__((target("ssse3")))
#define HEXPORT_AVX2 __attribute__((target("avx2")))
#endif

namespace {

// The marks of single bytes; "ic" is a pair and found apart.
constexpr unsigned markOf(unsigned char c) {
  switch (c) {
    case '/': return byteMark::slash;
    case '"':
    case '\'': return byteMark::quote;
    case '(': return byteMark::openParen;
    case '=': return byteMark::equals;
    case ';': return byteMark::semicolon;
    case '{': return byteMark::openBrace;
    case ':': return byteMark::colon;
    case ',': return byteMark::comma;
    case ')': return byteMark::closeParen;
    case '[': return byteMark::openBracket;
    case ']': return byteMark::closeBracket;
    case '}': return byteMark::closeBrace;
    case '#': return byteMark::hash;
    case 'X': return byteMark::upperX;
    default: return 0;
  }
}

struct byteTable {
  std::uint16_t of[256] = {};
};

constexpr byteTable makeByteTable() {
  byteTable t;
  for (int c = 0; c < 256; ++c)
    t.of[c] = static_cast<std::uint16_t>(markOf(static_cast<unsigned char>(c)));
  return t;
}

constexpr byteTable byByte = makeByteTable();

unsigned marksByByte(std::string_view s) {
  unsigned held = 0;
  char before = '\0';
  for (char c : s) {
    held |= byByte.of[static_cast<unsigned char>(c)];
    if (before == 'i' && c == 'c') held |= byteMark::ic;
    before = c;
  }
  return held;
}

bool baselineOnly = false;

#if defined(HEXPORT_SSSE3)
// For a byte's low and its high four bits, the marks of every byte with
// those bits; a byte has a mark when both halves do. The marks of the low
// eight bits and of the next eight each have a pair of tables.
struct nibbleTables {
  alignas(32) unsigned char low[2][32] = {};
  alignas(32) unsigned char high[2][32] = {};
};

constexpr nibbleTables makeNibbleTables() {
  nibbleTables t;
  for (int c = 0; c < 256; ++c) {
    unsigned m = markOf(static_cast<unsigned char>(c));
    for (int lane = 0; lane < 2; ++lane) {
      auto bits = static_cast<unsigned char>(m >> (8 * lane));
      // Twice over, for the two halves of a 32-byte register.
      for (int half = 0; half < 32; half += 16) {
        t.low[lane][half + (c & 15)] =
            static_cast<unsigned char>(t.low[lane][half + (c & 15)] | bits);
        t.high[lane][half + (c >> 4)] =
            static_cast<unsigned char>(t.high[lane][half + (c >> 4)] | bits);
      }
    }
  }
  return t;
}

constexpr nibbleTables byNibble = makeNibbleTables();

// That holds only while each mark's bytes are all pairs of the low and
// high halves they use; the marks above are chosen so.
constexpr bool nibblesExact() {
  for (int c = 0; c < 256; ++c) {
    unsigned m = 0;
    for (int lane = 0; lane < 2; ++lane)
      m |= static_cast<unsigned>(byNibble.low[lane][c & 15] & byNibble.high[lane][c >> 4])
           << (8 * lane);
    if (m != markOf(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
static_assert(nibblesExact(), "a mark whose bytes the nibble tables cannot tell apart");

struct wideState {
  __m128i low0, high0, low1, high1;
  __m128i held0, held1;
  unsigned pairs = 0;
};

// The sixteen bytes at p, the byte before them being "i" or not.
HEXPORT_SSSE3 void marks16(wideState& w, const char* p, bool iBefore) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i nibble = _mm_set1_epi8(0x0f);
  __m128i lo = _mm_and_si128(v, nibble);
  __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
  w.held0 = _mm_or_si128(
      w.held0, _mm_and_si128(_mm_shuffle_epi8(w.low0, lo), _mm_shuffle_epi8(w.high0, hi)));
  w.held1 = _mm_or_si128(
      w.held1, _mm_and_si128(_mm_shuffle_epi8(w.low1, lo), _mm_shuffle_epi8(w.high1, hi)));
  unsigned i = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('i'))));
  unsigned c = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('c'))));
  w.pairs |= ((i << 1) | unsigned(iBefore)) & c;
}

// Both halves' marks as one number: the bytes of each half ORed together.
HEXPORT_SSSE3 unsigned heldMarks(const wideState& w) {
  __m128i v =
      _mm_or_si128(_mm_unpacklo_epi8(w.held0, w.held1), _mm_unpackhi_epi8(w.held0, w.held1));
  v = _mm_or_si128(v, _mm_srli_si128(v, 8));
  v = _mm_or_si128(v, _mm_srli_si128(v, 4));
  v = _mm_or_si128(v, _mm_srli_si128(v, 2));
  return (static_cast<unsigned>(_mm_cvtsi128_si32(v)) & 0xffff) | (w.pairs ? byteMark::ic : 0u);
}

// Sixteen bytes at a step, the last step ending with the line, over bytes
// already seen: marks only gather, so seeing a byte twice changes nothing.
// Shorter lines go byte by byte.
HEXPORT_SSSE3 unsigned marksSsse3(std::string_view s) {
  if (s.size() < 16) return marksByByte(s);
  wideState w;
  w.low0 = _mm_load_si128(reinterpret_cast<const __m128i*>(byNibble.low[0]));
  w.high0 = _mm_load_si128(reinterpret_cast<const __m128i*>(byNibble.high[0]));
  w.low1 = _mm_load_si128(reinterpret_cast<const __m128i*>(byNibble.low[1]));
  w.high1 = _mm_load_si128(reinterpret_cast<const __m128i*>(byNibble.high[1]));
  w.held0 = w.held1 = _mm_setzero_si128();
  const char* p = s.data();
  size_t at = 0;
  for (; at + 16 <= s.size(); at += 16) marks16(w, p + at, at > 0 && p[at - 1] == 'i');
  if (at < s.size()) {
    at = s.size() - 16;
    marks16(w, p + at, p[at - 1] == 'i');
  }
  return heldMarks(w);
}

struct wideMarks {
  __m256i tables[4];
  __m256i held[2];
  unsigned pairs = 0;
};

// Thirty-two bytes; iBefore has a bit for each byte that follows an "i".
HEXPORT_AVX2 void marks32(wideMarks& w, __m256i v, unsigned iBefore) {
  __m256i nibble = _mm256_set1_epi8(0x0f);
  __m256i lo = _mm256_and_si256(v, nibble);
  __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
  w.held[0] = _mm256_or_si256(w.held[0], _mm256_and_si256(_mm256_shuffle_epi8(w.tables[0], lo),
                                                          _mm256_shuffle_epi8(w.tables[1], hi)));
  w.held[1] = _mm256_or_si256(w.held[1], _mm256_and_si256(_mm256_shuffle_epi8(w.tables[2], lo),
                                                          _mm256_shuffle_epi8(w.tables[3], hi)));
  unsigned c =
      static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('c'))));
  w.pairs |= iBefore & c;
}

HEXPORT_AVX2 unsigned iMask(__m256i v) {
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('i'))));
}

// Lines from 16 bytes up, 32 bytes at a step; the last step, or the only
// one of a line shorter than 32 bytes, is made of the line's first and last
// sixteen bytes, which may overlap: marks only gather, so seeing a byte
// twice changes nothing.
HEXPORT_AVX2 unsigned marksAvx2(std::string_view s) {
  wideMarks w;
  for (int t = 0; t < 4; ++t)
    w.tables[t] = _mm256_load_si256(
        reinterpret_cast<const __m256i*>(t % 2 ? byNibble.high[t / 2] : byNibble.low[t / 2]));
  w.held[0] = w.held[1] = _mm256_setzero_si256();
  const char* p = s.data();
  size_t at = 0;
  for (; at + 32 <= s.size(); at += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
    marks32(w, v, iMask(v) << 1 | unsigned(at > 0 && p[at - 1] == 'i'));
  }
  if (at < s.size()) {
    // Each half follows its own byte before.
    size_t low = at + 16 <= s.size() ? at : s.size() - 16;
    size_t high = s.size() - 16;
    __m256i v = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + high),
                                    reinterpret_cast<const __m128i*>(p + low));
    unsigned before = (iMask(v) << 1) & ~(1u << 16);
    before |= unsigned(low > 0 && p[low - 1] == 'i') | unsigned(high > 0 && p[high - 1] == 'i')
                                                           << 16;
    marks32(w, v, before);
  }
  __m128i held0 =
      _mm_or_si128(_mm256_castsi256_si128(w.held[0]), _mm256_extracti128_si256(w.held[0], 1));
  __m128i held1 =
      _mm_or_si128(_mm256_castsi256_si128(w.held[1]), _mm256_extracti128_si256(w.held[1], 1));
  __m128i v = _mm_or_si128(_mm_unpacklo_epi8(held0, held1), _mm_unpackhi_epi8(held0, held1));
  v = _mm_or_si128(v, _mm_srli_si128(v, 8));
  v = _mm_or_si128(v, _mm_srli_si128(v, 4));
  v = _mm_or_si128(v, _mm_srli_si128(v, 2));
  return (static_cast<unsigned>(_mm_cvtsi128_si32(v)) & 0xffff) | (w.pairs ? byteMark::ic : 0u);
}

const bool hasSsse3 = __builtin_cpu_supports("ssse3");
const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

unsigned marksOf(std::string_view line) {
#if defined(HEXPORT_SSSE3)
  if (!baselineOnly) {
    if (line.size() >= 16 && hasAvx2) return marksAvx2(line);
    if (hasSsse3) return marksSsse3(line);
  }
#endif
  return marksByByte(line);
}

void useBaselineMarks(bool baseline) { baselineOnly = baseline; }
