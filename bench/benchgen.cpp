// Writes the benchmark's modules:
//   benchgen large FILE MIB [--crlf] [--odd] [--namespaces] [--seed N]
//       one module of at least MIB MiB, ending at the end of a piece
//   benchgen small DIR COUNT [--crlf] [--odd] [--seed N]
//       COUNT modules DIR/m0000.c ... of 2 to 20 KiB each
// The same arguments give the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "moduleText.h"

namespace {

// amount is the least size in MiB for large and the number of modules for small; parse refuses 0.
struct arguments {
  std::string mode, path;
  unsigned long amount = 0;
  textStyle style;
  std::uint64_t seed = 20261222;
};

[[noreturn]] void usage() {
  std::fputs(
      "usage: benchgen large FILE MIB | small DIR COUNT [--crlf] [--odd] [--namespaces] "
      "[--seed N]\n",
      stderr);
  std::exit(2);
}

arguments parse(int argc, char** argv) {
  if (argc < 4) usage();
  arguments a;
  a.mode = argv[1];
  a.path = argv[2];
  // Text that does not start with a number gives 0 here, which the check at the end turns into the
  // usage message.
  a.amount = std::strtoul(argv[3], nullptr, 10);
  for (int i = 4; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--crlf")) a.style.crlf = true;
    else if (!std::strcmp(argv[i], "--namespaces")) a.style.namespaces = true;
    else if (!std::strcmp(argv[i], "--odd")) a.style.odd = true;
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
      a.seed = std::strtoull(argv[++i], nullptr, 10);
    else usage();
  }
  if ((a.mode != "large" && a.mode != "small") || a.amount == 0) usage();
  return a;
}

void put(std::FILE* f, std::string& text, const std::string& path) {
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    std::perror(path.c_str());
    std::exit(1);
  }
  text.clear();
}

std::FILE* create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return f;
}

// fclose writes out what stdio still buffers, so a full disk may show only here, after each fwrite
// has succeeded.
void finish(std::FILE* f, const std::string& path) {
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void large(const arguments& a) {
  moduleText gen(a.seed, a.style);
  std::FILE* f = create(a.path);
  std::string text;
  gen.leadingComment(text, baseName(a.path));
  // An amount of 3 gives 3 << 20 = 3145728 bytes. written counts what put has taken and
  // text.size() what still waits, so only their sum says how far the module is.
  size_t target = a.amount << 20, written = 0;
  while (written + text.size() < target) {
    gen.unit(text);
    // Writing out at each full MiB keeps memory near one MiB plus one piece, however large the
    // module.
    if (text.size() >= (1u << 20)) {
      written += text.size();
      put(f, text, a.path);
    }
  }
  gen.closeNesting(text);
  if (a.style.odd) text += "EXPORT int last_line_without_line_feed;";
  put(f, text, a.path);
  finish(f, a.path);
}

void small(const arguments& a) {
  for (unsigned long i = 0; i < a.amount; ++i) {
    // A generator of its own for each module: its text depends on seed + i and its name, not on
    // COUNT, so a larger COUNT leaves the earlier modules as they were.
    moduleText gen(a.seed + i, a.style);
    char name[32];
    // Up to 9999 the name has seven characters, as in m0042.c, which is the length benchtime looks
    // for.
    std::snprintf(name, sizeof name, "m%04lu.c", i);
    std::string text;
    gen.module(text, name, 2048 + gen.below(17 * 1024));
    std::string path = a.path + "/" + name;
    std::FILE* f = create(path);
    put(f, text, path);
    finish(f, path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  arguments a = parse(argc, argv);
  if (a.mode == "large") large(a);
  else small(a);
  return 0;
}
