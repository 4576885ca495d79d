#include "source/byteMarks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "source/text.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define HEXPORT_SSSE3 __attribute__((target("ssse3")))
#define HEXPORT_AVX2 __attribute__((target("avx2")))
#define HEXPORT_COUNT __attribute__((target("avx2,popcnt")))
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

// The AVX2 loop: each step takes 32 bytes, gathers their marks through the
// nibble tables, the "ic" pairs (across the steps' edges too) and the
// count of one pair of brackets.
struct wideMarks {
  __m256i tables[4];
  __m256i held[2];
  unsigned pairs = 0;
  unsigned carry = 0;  // the step before ended with "i"
  int count = 0;
};

// The bytes of v that are c, a bit each.
HEXPORT_AVX2 inline unsigned bytesOf(__m256i v, char c) {
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))));
}

HEXPORT_AVX2 inline void startWide(wideMarks& w) {
  for (int t = 0; t < 4; ++t)
    w.tables[t] = _mm256_load_si256(
        reinterpret_cast<const __m256i*>(t % 2 ? byNibble.high[t / 2] : byNibble.low[t / 2]));
  w.held[0] = w.held[1] = _mm256_setzero_si256();
}

// pairsAt has a bit for each byte that a "c" there may pair with the byte
// before it: not where the two halves of a step are not neighbours.
HEXPORT_AVX2 inline void marks32(wideMarks& w, __m256i v, unsigned pairsAt = ~0u) {
  __m256i nibble = _mm256_set1_epi8(0x0f);
  __m256i lo = _mm256_and_si256(v, nibble);
  __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
  w.held[0] = _mm256_or_si256(w.held[0], _mm256_and_si256(_mm256_shuffle_epi8(w.tables[0], lo),
                                                          _mm256_shuffle_epi8(w.tables[1], hi)));
  w.held[1] = _mm256_or_si256(w.held[1], _mm256_and_si256(_mm256_shuffle_epi8(w.tables[2], lo),
                                                          _mm256_shuffle_epi8(w.tables[3], hi)));
  unsigned i = bytesOf(v, 'i');
  w.pairs |= (i << 1 | w.carry) & bytesOf(v, 'c') & pairsAt;
  w.carry = i >> 31;
}

// Of the bytes that fresh has a bit for.
HEXPORT_COUNT inline void count32(wideMarks& w, __m256i v, char open, char close,
                                  unsigned fresh = ~0u) {
  w.count +=
      __builtin_popcount(bytesOf(v, open) & fresh) - __builtin_popcount(bytesOf(v, close) & fresh);
}

// Both halves' marks as one number: the bytes of each ORed together.
HEXPORT_AVX2 inline unsigned wideHeld(const wideMarks& w) {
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

// The bytes of the last step, those of it that are fresh (not counted
// yet) and where a pair may end.
struct lastStep {
  __m256i bytes;
  unsigned fresh = ~0u;
  unsigned pairsAt = ~0u;
};

// A line of 16 to 31 bytes: its first sixteen and its last sixteen, which
// overlap. In the second half only the bytes past the first are fresh, and
// its first byte pairs with none: the byte before it stands in the first
// half, which saw that pair.
HEXPORT_AVX2 inline lastStep halves(std::string_view s) {
  size_t size = s.size();
  __m256i v = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s.data() + size - 16),
                                  reinterpret_cast<const __m128i*>(s.data()));
  unsigned fresh = 0xffffu | ((0xffffu << (32 - size)) & 0xffffu) << 16;
  return {v, fresh, ~(1u << 16)};
}

// The bytes left after the last whole step. A line of 32 bytes or more
// gives its last 32, of which only those not counted yet are fresh; no
// pair can cross into them unseen, so no "i" carries over. A line under
// 16 bytes gives its bytes followed by NULs, which have no mark and are no
// "c" and no bracket.
HEXPORT_AVX2 inline lastStep lastBytes(wideMarks& w, std::string_view s, size_t at) {
  if (s.size() >= 32) {
    size_t from = s.size() - 32;
    w.carry = 0;
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.data() + from)),
            ~0u << (at - from)};
  }
  if (s.size() >= 16) return halves(s);
  char rest[32] = {};
  std::memcpy(rest, s.data() + at, s.size() - at);
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rest))};
}

HEXPORT_COUNT countedMarks marksAndCountAvx2(std::string_view s, char open, char close) {
  wideMarks w;
  startWide(w);
  size_t at = 0;
  for (; at + 32 <= s.size(); at += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.data() + at));
    marks32(w, v);
    count32(w, v, open, close);
  }
  if (at < s.size()) {
    lastStep rest = lastBytes(w, s, at);
    marks32(w, rest.bytes, rest.pairsAt);
    count32(w, rest.bytes, open, close, rest.fresh);
  }
  return {wideHeld(w), w.count};
}

HEXPORT_AVX2 unsigned marksAvx2(std::string_view s) {
  wideMarks w;
  startWide(w);
  size_t at = 0;
  for (; at + 32 <= s.size(); at += 32)
    marks32(w, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.data() + at)));
  if (at < s.size()) {
    lastStep rest = lastBytes(w, s, at);
    marks32(w, rest.bytes, rest.pairsAt);
  }
  return wideHeld(w);
}

const bool hasSsse3 = __builtin_cpu_supports("ssse3");
const bool hasAvx2 = __builtin_cpu_supports("avx2");
const bool hasPopcnt = __builtin_cpu_supports("popcnt");
const bool wideCount = hasAvx2 && hasPopcnt;
#endif

}  // namespace

unsigned marksOf(std::string_view line) {
#if defined(HEXPORT_SSSE3)
  if (!baselineOnly) {
    if (hasAvx2) return marksAvx2(line);
    if (hasSsse3) return marksSsse3(line);
  }
#endif
  return marksByByte(line);
}

namespace {

// Apart, so that the wide path is no more than a test and a jump.
__attribute__((noinline)) countedMarks marksThenCount(std::string_view line, char open,
                                                      char close) {
  return {marksOf(line), txt::bracecount(line, open, close)};
}

}  // namespace

countedMarks marksAndCount(std::string_view line, char open, char close) {
#if defined(HEXPORT_SSSE3)
  if (wideCount && !baselineOnly) return marksAndCountAvx2(line, open, close);
#endif
  return marksThenCount(line, open, close);
}

void useBaselineMarks(bool baseline) { baselineOnly = baseline; }
