#include "source/lineScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

constexpr size_t chunk = 64;

using mask = std::uint64_t;  // one bit for each byte of a chunk, byte i in bit i

#if defined(__SSE2__)
#define HEXPORT_SIMD 1

mask bits16(__m128i bytes, int i) {
  return static_cast<mask>(static_cast<std::uint32_t>(_mm_movemask_epi8(bytes))) << (16 * i);
}

__m128i equal16(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

__m128i at16(const char* p, int i) {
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

HEXPORT_AVX2 mask bits32(__m256i bytes, int i) {
  return static_cast<mask>(static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes))) << (32 * i);
}

HEXPORT_AVX2 __m256i equal32(__m256i v, char c) {
  return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

HEXPORT_AVX2 __m256i at32(const char* p, int i) {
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
  static unsigned long count(mask m) { return static_cast<unsigned long>(__builtin_popcountll(m)); }
};
#endif

int lowest(mask m) { return __builtin_ctzll(m); }
int highest(mask m) { return 63 - __builtin_clzll(m); }
mask below(int bit) { return (mask(1) << bit) - 1; }
mask upTo(int bit) { return ~mask(0) >> (63 - bit); }

bool allBlank(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != ' ' && p[i] != '\t') return false;
  return true;
}

// Whether the bytes from i on begin with p; when the end cuts p short, the
// bytes before it decide.
bool ledBy(const char* block, size_t i, size_t end, std::string_view p) {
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
  for (size_t base = from; base + chunk + beyond < end; base += chunk) {
    mask feeds = simd::lineFeeds(block + base);
    // Only a line that began more than `limit` bytes back can be too long.
    if (base + chunk - lastBase > limit) {
      size_t start = lineStart();
      if (base + (feeds ? lowest(feeds) + 1 : chunk) - start > limit) return {start, lines};
    }
    if (holdsAnyLead<simd>(block + base, l)) {
      size_t start = lineStart();
      int at = firstLead<simd>(block, base, end, start, feeds, l);
      if (at < 64) {
        mask startsBefore = feeds << 1 & upTo(at);
        return {startsBefore ? base + highest(startsBefore) : start,
                lines + simd::count(feeds & below(at))};
      }
    }
    lines += simd::count(feeds);
    if (feeds) lastBase = base, lastFeeds = feeds;
  }
  return {lineStart(), lines};
}

// The first "}" of the chunk at which more braces closed than depth and
// the chunk's "{" before it opened, or 64.
int firstOverdrawn(mask opens, mask closes, long depth) {
  for (mask braces = opens | closes; braces; braces &= braces - 1) {
    int at = lowest(braces);
    depth += (opens >> at) & 1 ? 1 : -1;
    if (depth < 0) return at;
  }
  return 64;
}

// What the lines of the chunk so far hold of the line under way at its
// end, for the pairs that a line must not hold.
struct lineCarry {
  bool brace = false, other = false, slash = false, quote = false;
};

// Bit i set from each bit of x up to the next line feed, or to the chunk's
// end: the borrow of a subtraction runs up to the next set bit of feeds.
mask toLineEnd(mask x, mask feeds) { return (feeds - x) ^ feeds; }

// Whether a line holds bytes of both kinds.
mask sharedLines(mask x, mask y, mask feeds) {
  return (x & toLineEnd(y, feeds)) | (y & toLineEnd(x, feeds));
}

// The bytes of the chunk whose lines may change the nesting (lineMatters
// then decides, line by line): "nam" as in namespace, R" as in a raw
// string, "/*" and "*/", a backslash at a line's end, and a line that
// holds a brace beside a quote, a slash, "#" or a backslash, or a slash
// beside a quote. Outside code: "*/", or a quote. Reads two bytes past
// the chunk. braces are the chunk's "{" and "}".
template <typename simd>
mask nestingStops(const char* p, mask feeds, mask braces, nestMode mode, lineCarry& carry) {
  mask stars = simd::equal(p, '*'), slashes = simd::equal(p, '/');
  // The mask of the bytes one or two on: shifted, the bytes past the chunk
  // put in on top.
  auto next = [&](mask m, char c) { return m >> 1 | mask(p[64] == c) << 63; };
  mask starsAfter = stars & next(slashes, '/');
  if (mode == nestMode::comment) return starsAfter;
  mask doubles = simd::equal(p, '"');
  if (mode == nestMode::rawString) return doubles;
  mask quotes = doubles | simd::equal(p, '\'');
  mask backslashes = simd::equal(p, '\\');
  mask others = quotes | slashes | backslashes | simd::equal(p, '#');
  // "nam" as in namespace, "ern" as in extern.
  auto twoOn = [&](mask m, char c) {
    return m >> 2 | mask(p[64] == c) << 62 | mask(p[65] == c) << 63;
  };
  mask ns = simd::equal(p, 'n');
  mask names = (ns & next(simd::equal(p, 'a'), 'a') & twoOn(simd::equal(p, 'm'), 'm')) |
               (simd::equal(p, 'e') & next(simd::equal(p, 'r'), 'r') & twoOn(ns, 'n'));
  mask raws = simd::equal(p, 'R') & next(doubles, '"');
  mask opens = slashes & next(stars, '*');
  // Before a line feed, or before a carriage return and a line feed, or
  // where the chunk's end hides which.
  mask ends = feeds >> 1 | (simd::equal(p, '\r') & feeds >> 1) >> 1 | mask(3) << 62;
  mask stops = names | raws | opens | starsAfter | (backslashes & ends) |
               sharedLines(braces, others, feeds) | sharedLines(slashes, quotes, feeds);
  mask first = feeds ? upTo(lowest(feeds)) : ~mask(0);
  if ((carry.brace && (others & first)) || (carry.other && (braces & first)) ||
      (carry.slash && (quotes & first)) || (carry.quote && (slashes & first)))
    stops |= 1;
  mask last = feeds ? ~upTo(highest(feeds)) : ~mask(0);
  if (feeds) carry = {};
  carry.brace |= (braces & last) != 0;
  carry.other |= (others & last) != 0;
  carry.slash |= (slashes & last) != 0;
  carry.quote |= (quotes & last) != 0;
  return stops;
}

bool holdsPair(const char* s, size_t n, char a, char b) {
  for (size_t i = 0; i + 1 < n; ++i)
    if (s[i] == a && s[i + 1] == b) return true;
  return false;
}

// What lineMatters looks for in a line, a bit for each kind of byte.
enum : unsigned char { hard = 1, quote = 2, slash = 4, brace = 8, pairStart = 16 };

struct classTable {
  unsigned char of[256] = {};
  constexpr classTable() {
    of[static_cast<unsigned char>('#')] = of[static_cast<unsigned char>('\\')] = hard;
    of[static_cast<unsigned char>('"')] = of[static_cast<unsigned char>('\'')] = quote;
    of[static_cast<unsigned char>('/')] = slash;
    of[static_cast<unsigned char>('{')] = of[static_cast<unsigned char>('}')] = brace;
    of[static_cast<unsigned char>('n')] = of[static_cast<unsigned char>('R')] = pairStart;
  }
};
constexpr classTable classes;

// Whether the comments of a line without quotes all close on it: a "//"
// ends the line's code, a "/*" needs its "*/".
bool commentsClose(const char* s, size_t n) {
  for (size_t i = 0; i + 1 < n; ++i) {
    if (s[i] != '/') continue;
    if (s[i + 1] == '/') return true;
    if (s[i + 1] != '*') continue;
    size_t k = i + 2;
    while (k + 1 < n && !(s[k] == '*' && s[k + 1] == '/')) ++k;
    if (k + 1 >= n) return false;
    i = k + 1;
  }
  return true;
}

// Whether a line holding one of the stops (nestingStops) may change the
// nesting: the nesting reader must see it. A line it need not see holds no
// brace.
// A backslash as the line's last byte, before its line feed and any
// carriage return, continues a directive on the next line.
bool continues(const char* s, size_t n) {
  if (n > 0 && s[n - 1] == '\r') --n;
  return n > 0 && s[n - 1] == '\\';
}

bool isBraceByte(char c) { return c == '{' || c == '}'; }

// Whether a line holds no brace inside a literal or a comment, opens no
// comment and no literal that its end does not close, and is no
// directive: then counting every brace of its bytes is right, and it
// changes nothing else of the nesting. A quote right after a letter or a
// digit (1'000, L'x') is taken for a doubt.
bool plainBraces(const char* s, size_t n) {
  size_t i = 0;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < n && s[i] == '#') return false;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == '"' || c == '\'') {
      char before = i > 0 ? s[i - 1] : ' ';
      bool word = (before >= '0' && before <= '9') || (before >= 'A' && before <= 'Z') ||
                  (before >= 'a' && before <= 'z') || before == '_' || before == '.' ||
                  static_cast<unsigned char>(before) >= 0x80;
      if (c == '\'' && word) return false;
      for (++i; i < n && s[i] != c; ++i) {
        if (s[i] == '\\') ++i;
        else if (isBraceByte(s[i])) return false;
      }
      if (i >= n) return false;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      for (i += 2; i < n; ++i)
        if (isBraceByte(s[i])) return false;
      return true;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t k = i + 2;
      for (; k + 1 < n && !(s[k] == '*' && s[k + 1] == '/'); ++k)
        if (isBraceByte(s[k])) return false;
      if (k + 1 >= n) return false;
      i = k + 1;
    }
  }
  return true;
}

// "extern" on a line, which may begin a linkage block's head.
bool mayLink(const char* s, size_t n) {
  for (const char* e = static_cast<const char*>(std::memchr(s, 'e', n)); e;
       e = static_cast<const char*>(std::memchr(e + 1, 'e', n - static_cast<size_t>(e + 1 - s))))
    if (s + n - e >= 6 && std::memcmp(e, "extern", 6) == 0) return true;
  return false;
}

bool lineMatters(const char* s, size_t n, nestMode mode) {
  if (mode == nestMode::comment) return holdsPair(s, n, '*', '/');
  if (mode == nestMode::rawString) return std::memchr(s, '"', n) != nullptr;
  if (continues(s, n)) return true;
  unsigned seen = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned c = classes.of[static_cast<unsigned char>(s[i])];
    // "namesp" may begin namespace, R" a raw string.
    if ((c & pairStart) && (s[i] == 'n' ? n - i >= 6 && std::memcmp(s + i, "namesp", 6) == 0
                                        : i + 1 < n && s[i + 1] == '"'))
      return true;
    seen |= c;
  }
  // extern "C" has a quote.
  if ((seen & quote) && mayLink(s, n)) return true;
  if (seen & brace) return (seen & (hard | quote | slash)) && !plainBraces(s, n);
  return (seen & slash) && ((seen & quote) ? !plainBraces(s, n) : !commentsClose(s, n));
}

// The bytes a short line may be read past its end, to the end of the
// longest pair it looks for.
constexpr size_t shortLineReach = 64 + 6;

// The same for a line shorter than 62 bytes that starts at p, read in one
// window of 64 bytes: most lines that hold a stop are such.
template <typename simd>
bool shortLineMatters(const char* p, size_t n, nestMode mode) {
  mask line = below(static_cast<int>(n));
  if (mode == nestMode::comment)
    return (simd::either(p, '*', '*') & simd::either(p + 1, '/', '/') & line) != 0;
  if (mode == nestMode::rawString) return (simd::either(p, '"', '"') & line) != 0;
  if (continues(p, n)) return true;
  mask names =
      simd::either(p, 'n', 'n') & simd::either(p + 1, 'a', 'a') & simd::either(p + 2, 'm', 'm');
  if (names) {
    names &= simd::either(p + 3, 'e', 'e') & simd::either(p + 4, 's', 's') &
             simd::either(p + 5, 'p', 'p');
  }
  mask raws = simd::either(p, 'R', 'R') & simd::either(p + 1, '"', '"');
  if ((names | raws) & line) return true;
  mask quotes = simd::either(p, '"', '\'') & line;
  // extern "C" has a quote.
  if (quotes && mayLink(p, n)) return true;
  mask slashes = simd::either(p, '/', '/') & line;
  mask others = simd::either(p, '#', '\\') & line;
  if ((quotes | slashes | others) && (simd::either(p, '{', '}') & line)) return !plainBraces(p, n);
  if (!slashes) return false;
  if (quotes) return !plainBraces(p, n);
  mask opens = slashes & simd::either(p + 1, '*', '*');
  if (!opens) return false;
  if (opens & (opens - 1)) return !commentsClose(p, n);
  // One "/*": it closes at a "*/" that starts past its "*".
  mask closes = simd::either(p, '*', '*') & simd::either(p + 1, '/', '/') & line;
  return (closes & ~upTo(lowest(opens) + 1)) == 0;
}

// Like pass, and it also stops at the first line that may change the
// nesting, and at the first "}" that may close more than the lines before
// opened. The braces of the line under way count only once a line feed
// ends it.
template <typename simd>
scanResult passQuiet(const char* block, size_t from, size_t end, std::string_view a,
                     std::string_view b, size_t limit, braceBudget& budget) {
  unsigned long lines = 0;
  size_t lastBase = from;
  mask lastFeeds = 0;
  auto lineStart = [&] { return lastFeeds ? lastBase + highest(lastFeeds) + 1 : from; };
  long openUnderWay = 0, closeUnderWay = 0;
  bool code = budget.mode == nestMode::code;
  lineCarry carry;
  for (size_t base = from; base + chunk + 2 <= end; base += chunk) {
    const char* p = block + base;
    mask feeds = simd::lineFeeds(p);
    if (base + chunk - lastBase > limit) {
      size_t start = lineStart();
      if (base + (feeds ? lowest(feeds) + 1 : chunk) - start > limit) return {start, lines};
    }
    mask opens = 0, closes = 0;
    int at = 64;
    if (code) {
      opens = simd::equal(p, '{');
      closes = simd::equal(p, '}');
      if (closeUnderWay > budget.plain) at = 0;
      else if (closeUnderWay + static_cast<long>(simd::count(closes)) > budget.plain)
        at = firstOverdrawn(opens, closes, budget.plain + openUnderWay - closeUnderWay);
    }
    if (simd::holdsLead(p, a[0], b[0]))
      at = std::min(at, firstLead<simd>(block, base, end, lineStart(), feeds, leadSet<2>{{a, b}}));
    // Lines with a stop before that: those that may change the nesting
    // stop the pass too.
    mask stops = nestingStops<simd>(p, feeds, opens | closes, budget.mode, carry);
    for (stops &= at < 64 ? below(at) : ~mask(0); stops;) {
      int bit = lowest(stops);
      mask before = feeds & below(bit);
      size_t start = before ? base + highest(before) + 1 : lineStart();
      mask feedsAfter = feeds & ~below(bit);
      const void* lf = feedsAfter ? block + base + lowest(feedsAfter)
                                  : std::memchr(block + base + bit, '\n', end - base - bit);
      if (!lf) {
        at = bit;
        break;
      }
      size_t stop = static_cast<size_t>(static_cast<const char*>(lf) - block);
      bool matters = stop - start < 62 && start + shortLineReach <= end
                         ? shortLineMatters<simd>(block + start, stop - start, budget.mode)
                         : lineMatters(block + start, stop - start, budget.mode);
      if (matters) {
        at = bit;
        break;
      }
      stops &= stop - base >= 63 ? 0 : ~upTo(static_cast<int>(stop - base));
    }
    if (at < 64) {
      mask startsBefore = feeds << 1 & upTo(at);
      if (!startsBefore) return {lineStart(), lines};
      mask ended = below(highest(startsBefore));
      budget.plain += openUnderWay - closeUnderWay + static_cast<long>(simd::count(opens & ended)) -
                      static_cast<long>(simd::count(closes & ended));
      return {base + highest(startsBefore), lines + simd::count(feeds & below(at))};
    }
    if (feeds) {
      mask ended = upTo(highest(feeds));
      budget.plain += openUnderWay - closeUnderWay + static_cast<long>(simd::count(opens & ended)) -
                      static_cast<long>(simd::count(closes & ended));
      openUnderWay = static_cast<long>(simd::count(opens & ~ended));
      closeUnderWay = static_cast<long>(simd::count(closes & ~ended));
      lastBase = base, lastFeeds = feeds;
    } else {
      openUnderWay += static_cast<long>(simd::count(opens));
      closeUnderWay += static_cast<long>(simd::count(closes));
    }
    lines += simd::count(feeds);
  }
  return {lineStart(), lines};
}

#if defined(HEXPORT_AVX2)
HEXPORT_AVX2 __attribute__((flatten)) scanResult passQuietAvx2(const char* block, size_t from,
                                                               size_t end, std::string_view a,
                                                               std::string_view b, size_t limit,
                                                               braceBudget& budget) {
  return passQuiet<avx2>(block, from, end, a, b, limit, budget);
}
#endif

#if defined(HEXPORT_AVX2)
template <size_t n>
HEXPORT_AVX2 __attribute__((flatten)) scanResult passAvx2(const char* block, size_t from,
                                                          size_t end, const leadSet<n>& l,
                                                          size_t limit) {
  return pass<avx2>(block, from, end, l, limit);
}

bool baselineOnly = false;

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has && !baselineOnly;
}
#endif

}  // namespace

void useBaselineScan(bool baseline) {
#if defined(HEXPORT_AVX2)
  baselineOnly = baseline;
#else
  (void)baseline;
#endif
}

namespace {

template <size_t n>
scanResult passLed(const char* block, size_t from, size_t end, const leadSet<n>& l, size_t limit) {
#if defined(HEXPORT_AVX2)
  if (hasAvx2()) return passAvx2(block, from, end, l, limit);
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

scanResult passQuietLines(const char* block, size_t from, size_t end, std::string_view a,
                          std::string_view b, size_t limit, braceBudget& budget) {
#if defined(HEXPORT_AVX2)
  if (hasAvx2()) return passQuietAvx2(block, from, end, a, b, limit, budget);
#endif
#if defined(HEXPORT_SIMD)
  return passQuiet<sse2>(block, from, end, a, b, limit, budget);
#else
  return passQuiet<portable>(block, from, end, a, b, limit, budget);
#endif
}
