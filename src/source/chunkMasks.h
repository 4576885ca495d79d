// The 64-byte chunks that the bulk passes over source lines read: a mask
// of the chunk's bytes of one kind (bit i for byte i), with the widest
// instructions the processor has, and the first line in a chunk led by
// one of a few words. For lineScan.cpp and quietScan.cpp only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace chunks {

constexpr size_t chunk = 64;

using mask = std::uint64_t;  // one bit for each byte of a chunk, byte i in bit i

#if defined(__SSE2__)
#define HEXPORT_SIMD 1

inline mask bits16(__m128i bytes, int i) {
  return static_cast<mask>(static_cast<std::uint32_t>(_mm_movemask_epi8(bytes))) << (16 * i);
}

inline __m128i equal16(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

inline __m128i at16(const char* p, int i) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
}

struct sse2 {
  static mask lineFeeds(const char* p) {
    mask m = 0;
    for (int i = 0; i < 4; ++i) m |= bits16(equal16(at16(p, i), '\n'), i);
    return m;
  }
  static bool holdsLead(const char* p, char a, char b) {
    __m128i any = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
      __m128i v = at16(p, i);
      any = _mm_or_si128(any, _mm_or_si128(equal16(v, a), equal16(v, b)));
    }
    return _mm_movemask_epi8(any) != 0;
  }
  static mask either(const char* p, char a, char b) {
    mask m = 0;
    for (int i = 0; i < 4; ++i) {
      __m128i v = at16(p, i);
      m |= bits16(_mm_or_si128(equal16(v, a), equal16(v, b)), i);
    }
    return m;
  }
  static mask equal(const char* p, char c) {
    mask m = 0;
    for (int i = 0; i < 4; ++i) m |= bits16(equal16(at16(p, i), c), i);
    return m;
  }
  // Byte i is a and byte i + 1 is b (reading one byte past the chunk).
  static mask pair(const char* p, char a, char b) {
    mask m = 0;
    for (int i = 0; i < 4; ++i)
      m |= bits16(_mm_and_si128(equal16(at16(p, i), a), equal16(at16(p + 1, i), b)), i);
    return m;
  }
  // The bytes that change how the next ones read in code, the quotes,
  // "/" and "#", and the braces.
  static mask codeMarks(const char* p) {
    mask m = 0;
    for (int i = 0; i < 4; ++i) {
      __m128i v = at16(p, i);
      __m128i marks = _mm_or_si128(_mm_or_si128(equal16(v, '"'), equal16(v, '\'')),
                                   _mm_or_si128(equal16(v, '/'), equal16(v, '#')));
      m |= bits16(_mm_or_si128(marks, _mm_or_si128(equal16(v, '{'), equal16(v, '}'))), i);
    }
    return m;
  }
  static mask braces(const char* p) { return either(p, '{', '}'); }
  // "na" as in namespace, "x" as in extern (reading one byte past the
  // chunk).
  static mask headWords(const char* p) {
    mask m = 0;
    for (int i = 0; i < 4; ++i) {
      __m128i v = at16(p, i);
      __m128i na = _mm_and_si128(equal16(v, 'n'), equal16(at16(p + 1, i), 'a'));
      m |= bits16(_mm_or_si128(na, equal16(v, 'x')), i);
    }
    return m;
  }
  // Without the instruction the builtin is a library call.
  static unsigned long count(mask m) {
    m = m - ((m >> 1) & 0x5555555555555555ULL);
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<unsigned long>((m * 0x0101010101010101ULL) >> 56);
  }
};
#endif

#if defined(HEXPORT_SIMD) && defined(__x86_64__)
#define HEXPORT_AVX2 __attribute__((target("avx2,popcnt")))

inline HEXPORT_AVX2 mask bits32(__m256i bytes, int i) {
  return static_cast<mask>(static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes))) << (32 * i);
}

inline HEXPORT_AVX2 __m256i equal32(__m256i v, char c) {
  return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

inline HEXPORT_AVX2 __m256i at32(const char* p, int i) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
}

struct avx2 {
  HEXPORT_AVX2 static mask lineFeeds(const char* p) {
    return bits32(equal32(at32(p, 0), '\n'), 0) | bits32(equal32(at32(p, 1), '\n'), 1);
  }
  HEXPORT_AVX2 static bool holdsLead(const char* p, char a, char b) {
    __m256i v = at32(p, 0), w = at32(p, 1);
    __m256i any = _mm256_or_si256(_mm256_or_si256(equal32(v, a), equal32(v, b)),
                                  _mm256_or_si256(equal32(w, a), equal32(w, b)));
    return !_mm256_testz_si256(any, any);
  }
  HEXPORT_AVX2 static mask either(const char* p, char a, char b) {
    mask m = 0;
    for (int i = 0; i < 2; ++i) {
      __m256i v = at32(p, i);
      m |= bits32(_mm256_or_si256(equal32(v, a), equal32(v, b)), i);
    }
    return m;
  }
  HEXPORT_AVX2 static mask equal(const char* p, char c) {
    return bits32(equal32(at32(p, 0), c), 0) | bits32(equal32(at32(p, 1), c), 1);
  }
  HEXPORT_AVX2 static mask pair(const char* p, char a, char b) {
    mask m = 0;
    for (int i = 0; i < 2; ++i)
      m |= bits32(_mm256_and_si256(equal32(at32(p, i), a), equal32(at32(p + 1, i), b)), i);
    return m;
  }
  // The bytes of a set whose low halves all differ, at once: a table
  // indexed by a byte's low half gives back the byte itself only for them
  // (a byte from 0x80 up looks up 0, and the table's other entries differ
  // from their index).
  HEXPORT_AVX2 static mask inSet(const char* p, __m256i own) {
    mask m = 0;
    for (int i = 0; i < 2; ++i) {
      __m256i v = at32(p, i);
      m |= bits32(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(own, v), v), i);
    }
    return m;
  }
  HEXPORT_AVX2 static mask codeMarks(const char* p) {
    return inSet(
        p, _mm256_setr_epi8(1, 2, '"', '#', 5, 6, 7, '\'', 9, 10, 11, '{', 13, '}', 15, '/', 1, 2,
                            '"', '#', 5, 6, 7, '\'', 9, 10, 11, '{', 13, '}', 15, '/'));
  }
  HEXPORT_AVX2 static mask braces(const char* p) {
    return inSet(p, _mm256_setr_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, '{', 13, '}', 15, 0, 1, 2,
                                     3, 4, 5, 6, 7, 8, 9, 10, 11, '{', 13, '}', 15, 0));
  }
  HEXPORT_AVX2 static mask headWords(const char* p) {
    mask m = 0;
    for (int i = 0; i < 2; ++i) {
      __m256i v = at32(p, i);
      __m256i na = _mm256_and_si256(equal32(v, 'n'), equal32(at32(p + 1, i), 'a'));
      m |= bits32(_mm256_or_si256(na, equal32(v, 'x')), i);
    }
    return m;
  }
  HEXPORT_AVX2 static unsigned long count(mask m) {
    return static_cast<unsigned long>(__builtin_popcountll(m));
  }
};
#endif

#if !defined(HEXPORT_SIMD)
struct portable {
  static mask lineFeeds(const char* p) { return either(p, '\n', '\n'); }
  static bool holdsLead(const char*, char, char) { return true; }
  static mask either(const char* p, char a, char b) {
    mask m = 0;
    for (size_t i = 0; i < chunk; ++i) m |= mask(p[i] == a || p[i] == b) << i;
    return m;
  }
  static mask equal(const char* p, char c) { return either(p, c, c); }
  static mask pair(const char* p, char a, char b) { return equal(p, a) & equal(p + 1, b); }
  static mask codeMarks(const char* p) {
    return either(p, '"', '\'') | either(p, '/', '#') | either(p, '{', '}');
  }
  static mask braces(const char* p) { return either(p, '{', '}'); }
  static mask headWords(const char* p) { return pair(p, 'n', 'a') | equal(p, 'x'); }
  static unsigned long count(mask m) { return static_cast<unsigned long>(__builtin_popcountll(m)); }
};
#endif

inline int lowest(mask m) { return __builtin_ctzll(m); }
inline int highest(mask m) { return 63 - __builtin_clzll(m); }
inline mask below(int bit) { return (mask(1) << bit) - 1; }
inline mask upTo(int bit) { return ~mask(0) >> (63 - bit); }

inline bool allBlank(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != ' ' && p[i] != '\t') return false;
  return true;
}

// Whether the bytes from i on begin with p; when the end cuts p short, the
// bytes before it decide.
inline bool ledBy(const char* block, size_t i, size_t end, std::string_view p) {
  size_t n = std::min(p.size(), end - i);
  for (size_t k = 0; k < n; ++k)
    if (block[i + k] != p[k]) return false;
  return true;
}

// The first line in the chunk at base whose text after its leading blanks
// and tabs begins with a or b: where that text starts, or 64 when there is
// none. lineStart is where the line under way at the chunk's start began.
// Two leads, or four (a and b, then c and d).
template <size_t n>
struct leadSet {
  std::string_view word[n];
};

// Four leads: the last two begin with letters that most text is full of,
// so a chunk is searched for line starts only when it holds the first
// three bytes of one of them (reading two bytes past the chunk); each is
// at least three bytes long.
// Byte i of either word, at i: the two words' first three bytes mixed,
// which finds both at once and, rarely, a mix of them.
template <typename simd, size_t n>
bool holdsAnyLead(const char* p, const leadSet<n>& l) {
  if (simd::holdsLead(p, l.word[0][0], l.word[1][0])) return true;
  if constexpr (n == 4) {
    const std::string_view &c = l.word[2], &d = l.word[3];
    return (simd::either(p, c[0], d[0]) & simd::either(p + 1, c[1], d[1]) &
            simd::either(p + 2, c[2], d[2])) != 0;
  }
  return false;
}

template <typename simd, size_t n>
mask leadBytes(const char* p, const leadSet<n>& l) {
  mask m = simd::either(p, l.word[0][0], l.word[1][0]);
  if constexpr (n == 4) m |= simd::either(p, l.word[2][0], l.word[3][0]);
  return m;
}

template <size_t n>
bool ledByAny(const char* block, size_t i, size_t end, const leadSet<n>& l) {
  for (std::string_view w : l.word)
    if (ledBy(block, i, end, w)) return true;
  return false;
}

template <typename simd, size_t n>
int firstLead(const char* block, size_t base, size_t end, size_t lineStart, mask feeds,
              const leadSet<n>& l) {
  mask blanks = simd::either(block + base, ' ', '\t');
  mask starts = feeds << 1 | (lineStart == base);
  mask carry = lineStart < base && allBlank(block + lineStart, base - lineStart);
  // Adding a line start to the run of blanks it begins carries one bit past
  // the run, onto the line's first byte that is no blank.
  mask past = blanks + (starts & blanks) + carry;
  mask firsts = (past | starts) & ~blanks;
  for (mask leads = firsts & leadBytes<simd>(block + base, l); leads; leads &= leads - 1) {
    int at = lowest(leads);
    if (ledByAny(block, base + at, end, l)) return at;
  }
  return 64;
}

// Whether the line under way, begun at start, is longer than limit by the
// first line feed of the chunk at base. Only a line begun more than limit
// bytes before the chunk's end can be: the callers look only then.
inline bool runsPastLimit(size_t base, mask feeds, size_t start, size_t limit) {
  return base + (feeds ? lowest(feeds) + 1 : chunk) - start > limit;
}

// Whether the wide instructions are there and not turned off by a test.
bool wideChunks();

}  // namespace chunks
