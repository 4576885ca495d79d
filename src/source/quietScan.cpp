#include "source/quietScan.h"

#include "source/chunkMasks.h"
#include "source/text.h"

namespace {

using namespace chunks;

// What the next byte of the text is read as. Only a block comment runs on
// past its line; a line comment and a literal end with it at the latest.
enum class reading : unsigned char { code, lineComment, blockComment, string, character };

// Where the reading stands between two chunks.
struct readingCarry {
  reading as = reading::code;
  int skip = 0;          // bytes of the next chunk that a "//", "/*" or "*/" already took
  bool escaped = false;  // inside a literal, the next chunk's first byte is escaped
};

// What the bytes of a chunk were read as.
struct chunkReading {
  mask code = 0;     // code outside comments and literals: its braces count
  mask comment = 0;  // inside a block comment, its "*/" included
  int stop = 64;     // a byte whose line the nesting reader must see
};

// Bits from `from` up to, not including, `to`; either may lie past the
// chunk.
mask span(int from, int to) {
  mask upper = to >= 64 ? ~mask(0) : below(to);
  return from >= 64 ? 0 : upper & ~below(from);
}

// The bytes that a backslash escapes, the first one's by carry: a
// backslash escaped itself escapes nothing. Sets carry for the next chunk.
mask escapedBy(mask backslashes, bool& carry) {
  mask escaped = carry;
  carry = false;
  for (mask b = backslashes & ~escaped; b; b &= b - 1) {
    int i = lowest(b);
    if ((escaped >> i) & 1) continue;
    if (i == 63) carry = true;
    else escaped |= mask(2) << i;
  }
  return escaped;
}

// The chunk's bytes where comments and literals end, each worked out when
// first needed.
template <typename simd>
class regionEnds {
 public:
  regionEnds(const char* p, mask feeds, bool escapeCarry)
      : p_(p), feeds_(feeds), escapeCarry_(escapeCarry) {}

  mask feeds() const { return feeds_; }
  mask commentEnds() {
    if (!haveStars_) stars_ = simd::pair(p_, '*', '/'), haveStars_ = true;
    return stars_;
  }
  // The quotes no backslash escapes.
  mask quotes(char quote) {
    if (!haveEscapes_)
      escaped_ = escapedBy(simd::equal(p_, '\\'), escapeCarry_), haveEscapes_ = true;
    return simd::equal(p_, quote) & ~escaped_;
  }
  // Whether a literal open at the chunk's end has its next byte escaped.
  bool escapeCarry() const { return haveEscapes_ && escapeCarry_; }

 private:
  const char* p_;
  mask feeds_;
  bool escapeCarry_;
  bool haveStars_ = false, haveEscapes_ = false;
  mask stars_ = 0, escaped_ = 0;
};

// Whether the "#" at i has only blanks before it on its line.
bool directiveAt(const char* block, size_t from, size_t i) {
  while (i > from && txt::isBlank(block[i - 1])) --i;
  return i == from || block[i - 1] == '\n';
}

// The byte at base + e, a quote, "/" or "#" read in code: where the
// reading goes on (from base) and as what, or -1 when the nesting reader
// must see the line. A quote after a name byte may open a raw string or
// be a digit separator, which the reader tells apart.
int codeEvent(const char* block, size_t from, size_t base, int e, reading& as) {
  size_t i = base + static_cast<size_t>(e);
  char c = block[i];
  if (c == '/') {
    if (block[i + 1] == '/') as = reading::lineComment;
    else if (block[i + 1] == '*') as = reading::blockComment;
    else return e + 1;
    return e + 2;
  }
  if (c == '#') return directiveAt(block, from, i) ? -1 : e + 1;
  char before = i > from ? block[i - 1] : ' ';
  if (txt::isNameByte(before) || (c == '\'' && (before == '.' || before == '\''))) return -1;
  as = c == '"' ? reading::string : reading::character;
  return e + 1;
}

// From `at` inside a comment or a literal to just past its end, or to 64
// and beyond when it runs on into the next chunk. A literal ends at its
// closing quote or with its line; a block comment past a "*/" whose star
// is not the opening one's.
template <typename simd>
int pastRegion(regionEnds<simd>& ends, int at, reading& as, chunkReading& r) {
  mask ahead;
  if (as == reading::lineComment) ahead = ends.feeds();
  else if (as == reading::blockComment) ahead = ends.commentEnds();
  else ahead = ends.quotes(as == reading::string ? '"' : '\'') | ends.feeds();
  ahead &= at >= 64 ? 0 : ~below(at);
  int end = !ahead ? 64 : lowest(ahead) + (as == reading::blockComment ? 2 : 1);
  if (as == reading::blockComment) r.comment |= span(at, end);
  if (ahead) as = reading::code;
  return end;
}

// Reads the chunk at base from where carry stands, up to the first byte
// whose line the nesting reader must see. Reads two bytes past the chunk.
template <typename simd>
chunkReading readChunk(const char* block, size_t from, size_t base, mask feeds, mask events,
                       readingCarry& carry) {
  const char* p = block + base;
  chunkReading r;
  int at = carry.skip;
  if (carry.as == reading::code && !(events & ~below(at))) {
    r.code = span(at, 64);
    carry.skip = 0;
    return r;
  }
  regionEnds<simd> ends(p, feeds, carry.escaped);
  if (carry.as != reading::code) at = pastRegion(ends, at, carry.as, r);
  while (at < 64) {
    mask ahead = events & ~below(at);
    int e = ahead ? lowest(ahead) : 64;
    r.code |= span(at, e);
    if (e == 64) break;
    at = codeEvent(block, from, base, e, carry.as);
    if (at < 0) {
      r.stop = e;
      return r;
    }
    if (carry.as != reading::code) at = pastRegion(ends, at, carry.as, r);
  }
  carry.skip = at > 64 ? at - 64 : 0;
  carry.escaped =
      ends.escapeCarry() && (carry.as == reading::string || carry.as == reading::character);
  return r;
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

// Whether "namespace" starts at i, or "extern" has its "x" there; where
// the end cuts the word short, the bytes before it decide.
bool headAt(const char* block, size_t end, size_t i) {
  if (block[i] != 'x') return ledBy(block, i, end, "namespace");
  return i > 0 && ledBy(block, i - 1, end, "extern");
}

// The first head word among the candidates of the chunk at base
// (simd::headWords), or 64.
int firstHead(const char* block, size_t base, size_t end, mask heads) {
  for (; heads; heads &= heads - 1)
    if (headAt(block, end, base + static_cast<size_t>(lowest(heads)))) return lowest(heads);
  return 64;
}

template <typename simd>
long countOf(mask m) {
  return static_cast<long>(simd::count(m));
}

// The pass, chunk by chunk. The braces of the line under way count only
// once a line feed ends it; the lines passed over are counted as in
// passPlainLines.
template <typename simd>
class quietPass {
 public:
  quietPass(const char* block, size_t from, size_t end, size_t limit, braceBudget& budget)
      : block_(block),
        from_(from),
        end_(end),
        limit_(limit),
        budget_(budget),
        lastBase_(from),
        lineMode_(budget.mode) {
    carry_.as = budget.mode == nestMode::comment ? reading::blockComment : reading::code;
  }

  scanResult run(std::string_view a, std::string_view b) {
    for (size_t base = from_; base + chunk + 2 <= end_; base += chunk) {
      mask feeds = simd::lineFeeds(block_ + base);
      if (base + chunk - lastBase_ > limit_ && runsPastLimit(base, feeds, lineStart(), limit_))
        return stopped(lineStart());
      const char* p = block_ + base;
      mask marks = simd::codeMarks(p);
      mask braces = marks ? simd::braces(p) : 0;
      chunkReading r = readChunk<simd>(block_, from_, base, feeds, marks & ~braces, carry_);
      mask opens = 0, closes = 0;
      if (braces & r.code) {
        opens = simd::equal(p, '{') & r.code;
        closes = braces & r.code & ~opens;
      }
      int at = std::min(r.stop, firstOverdraw(opens, closes));
      mask heads = simd::headWords(p) & r.code;
      if (heads) at = std::min(at, firstHead(block_, base, end_, heads));
      if (simd::holdsLead(p, a[0], b[0]))
        at = std::min(at,
                      firstLead<simd>(block_, base, end_, lineStart(), feeds, leadSet<2>{{a, b}}));
      if (at < 64) return stopIn(base, feeds, at, opens, closes, r);
      takeChunk(base, feeds, opens, closes, r);
    }
    return stopped(lineStart());
  }

 private:
  size_t lineStart() const { return lastFeeds_ ? lastBase_ + highest(lastFeeds_) + 1 : from_; }

  int firstOverdraw(mask opens, mask closes) const {
    if (closeUnderWay_ > budget_.plain) return 0;
    if (closeUnderWay_ + countOf<simd>(closes) <= budget_.plain) return 64;
    return firstOverdrawn(opens, closes, budget_.plain + openUnderWay_ - closeUnderWay_);
  }

  static nestMode modeAfter(mask comment, int feed) {
    return (comment >> feed) & 1 ? nestMode::comment : nestMode::code;
  }

  // The lines of the chunk before `ended` are done: their braces count.
  void takeLines(mask ended, mask opens, mask closes) {
    budget_.plain += openUnderWay_ - closeUnderWay_;
    if (opens | closes)
      budget_.plain += countOf<simd>(opens & ended) - countOf<simd>(closes & ended);
  }

  void takeChunk(size_t base, mask feeds, mask opens, mask closes, const chunkReading& r) {
    if (feeds) {
      mask ended = upTo(highest(feeds));
      takeLines(ended, opens, closes);
      openUnderWay_ = countOf<simd>(opens & ~ended);
      closeUnderWay_ = countOf<simd>(closes & ~ended);
      lastBase_ = base, lastFeeds_ = feeds;
      lineMode_ = modeAfter(r.comment, highest(feeds));
    } else {
      openUnderWay_ += countOf<simd>(opens);
      closeUnderWay_ += countOf<simd>(closes);
    }
    lines_ += simd::count(feeds);
  }

  // Stops at the line that holds byte `at` of the chunk at base, with the
  // braces of the lines before it counted.
  scanResult stopIn(size_t base, mask feeds, int at, mask opens, mask closes,
                    const chunkReading& r) {
    mask startsBefore = feeds << 1 & upTo(at);
    if (!startsBefore) return stopped(lineStart());
    int start = highest(startsBefore);
    takeLines(below(start), opens, closes);
    budget_.mode = modeAfter(r.comment, start - 1);
    return {base + static_cast<size_t>(start), lines_ + simd::count(feeds & below(at))};
  }

  scanResult stopped(size_t start) {
    budget_.mode = lineMode_;
    return {start, lines_};
  }

  const char* block_;
  size_t from_, end_, limit_;
  braceBudget& budget_;
  unsigned long lines_ = 0;
  // The last chunk that held a line feed, and its line feeds.
  size_t lastBase_;
  mask lastFeeds_ = 0;
  nestMode lineMode_;  // where the line under way started
  long openUnderWay_ = 0, closeUnderWay_ = 0;
  readingCarry carry_;
};

template <typename simd>
scanResult passQuiet(const char* block, size_t from, size_t end, std::string_view a,
                     std::string_view b, size_t limit, braceBudget& budget) {
  // Inside a raw string the nesting reader takes every line.
  if (budget.mode == nestMode::rawString) return {from, 0};
  return quietPass<simd>(block, from, end, limit, budget).run(a, b);
}

#if defined(HEXPORT_AVX2)
HEXPORT_AVX2 __attribute__((flatten)) scanResult passQuietAvx2(const char* block, size_t from,
                                                               size_t end, std::string_view a,
                                                               std::string_view b, size_t limit,
                                                               braceBudget& budget) {
  return passQuiet<avx2>(block, from, end, a, b, limit, budget);
}
#endif

// A line of at most 64 bytes at p, read with blanks after it, from inside
// a block comment or not.
template <typename simd>
plainLine readShortLine(const char* p, size_t n, bool inComment) {
  mask line = n >= chunk ? ~mask(0) : below(static_cast<int>(n));
  readingCarry carry;
  carry.as = inComment ? reading::blockComment : reading::code;
  mask marks = simd::codeMarks(p) & line;
  mask braces = marks ? simd::braces(p) & line : 0;
  chunkReading r = readChunk<simd>(p, 0, 0, 0, marks & ~braces, carry);
  plainLine facts;
  if (r.stop < 64) return facts;
  mask heads = simd::headWords(p) & line & r.code;
  if (heads && firstHead(p, 0, n, heads) < 64) return facts;
  facts.plain = true;
  facts.endsInComment = carry.as == reading::blockComment;
  braces &= r.code;
  if (braces) {
    mask opens = simd::equal(p, '{') & braces;
    facts.opens = countOf<simd>(opens);
    facts.closes = countOf<simd>(braces & ~opens);
  }
  return facts;
}

#if defined(HEXPORT_AVX2)
HEXPORT_AVX2 __attribute__((flatten)) plainLine readShortLineAvx2(const char* p, size_t n,
                                                                  bool inComment) {
  return readShortLine<avx2>(p, n, inComment);
}
#endif

plainLine readLongLine(std::string_view line) {
  plainLine facts;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"' || c == '\'' || c == '/' || c == '#') return {};
    if ((c == 'n' || c == 'x') && headAt(line.data(), line.size(), i)) return {};
    facts.opens += c == '{';
    facts.closes += c == '}';
  }
  facts.plain = true;
  return facts;
}

}  // namespace

plainLine readPlainLine(std::string_view line, bool inComment) {
  if (line.size() > chunk) return inComment ? plainLine{} : readLongLine(line);
  // Read in one chunk, from a copy: the bytes after the line may not be
  // there to read.
  char window[2 * chunk];
  std::memset(window, ' ', sizeof window);
  if (!line.empty()) std::memcpy(window, line.data(), line.size());
#if defined(HEXPORT_AVX2)
  if (wideChunks()) return readShortLineAvx2(window, line.size(), inComment);
#endif
#if defined(HEXPORT_SIMD)
  return readShortLine<sse2>(window, line.size(), inComment);
#else
  return readShortLine<portable>(window, line.size(), inComment);
#endif
}

scanResult passQuietLines(const char* block, size_t from, size_t end, std::string_view a,
                          std::string_view b, size_t limit, braceBudget& budget) {
#if defined(HEXPORT_AVX2)
  if (wideChunks()) return passQuietAvx2(block, from, end, a, b, limit, budget);
#endif
#if defined(HEXPORT_SIMD)
  return passQuiet<sse2>(block, from, end, a, b, limit, budget);
#else
  return passQuiet<portable>(block, from, end, a, b, limit, budget);
#endif
}
