// In-process micro-benchmarks of the hot paths, over one generated module
// held in memory: taking lines, splitting words, and the whole run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "moduleText.h"
#include "run.h"
#include "source/lineReader.h"
#include "source/lineScan.h"
#include "source/quietScan.h"
#include "streams/byteInput.h"
#include "streams/byteOutput.h"

namespace {

const std::string& sample() {
  static const std::string text = [] {
    std::string t;
    moduleText(1, textStyle{}).module(t, "sample.c", 16 << 20);
    return t;
  }();
  return text;
}

// Every line taken with nextLine, or, with bulk, only the lines the
// dispatcher could accept, the others passed over with nextLineLedBy.
template <typename perLine>
void overLines(benchmark::State& state, perLine each, bool bulk = false) {
  const std::string& text = sample();
  stringOutput errors;
  for (auto _ : state) {
    memoryInput input(text);
    diagnostics diag("hexport", errors);
    lineReader in("-", input, diag);
    while (bulk ? in.nextLineLedBy("#ifndef", "EXPORT") : in.nextLine()) each(in);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void takeLines(benchmark::State& state) {
  overLines(state, [](lineReader& in) { benchmark::DoNotOptimize(in.lineText().data()); });
}
BENCHMARK(takeLines);

void passLines(benchmark::State& state) {
  overLines(
      state, [](lineReader& in) { benchmark::DoNotOptimize(in.word(1).size()); }, true);
}
BENCHMARK(passLines);

// What the dispatcher asks of every line.
void firstWords(benchmark::State& state) {
  overLines(state, [](lineReader& in) {
    benchmark::DoNotOptimize(in.word(1).size());
    benchmark::DoNotOptimize(in.word(2).size());
  });
}
BENCHMARK(firstWords);

void everyWord(benchmark::State& state) {
  overLines(state, [](lineReader& in) {
    for (long n = 1; !in.word(n).empty(); ++n) benchmark::DoNotOptimize(n);
  });
}
BENCHMARK(everyWord);

// The bulk passes alone over the module, each stop stepped over by one
// line: the plain one, and the one that reads comments and literals (-N).
template <typename passOnce>
void overChunks(benchmark::State& state, passOnce pass) {
  const std::string& text = sample();
  for (auto _ : state) {
    size_t at = 0;
    while (at + 128 < text.size()) {
      at = pass(text.data(), at, text.size()).stop;
      at = text.find('\n', at) + 1;
    }
    benchmark::DoNotOptimize(at);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void plainPass(benchmark::State& state) {
  overChunks(state, [](const char* block, size_t from, size_t end) {
    return passPlainLines(block, from, end, "#ifndef", "EXPORT", lineReader::lineLimit - 1);
  });
}
BENCHMARK(plainPass);

void quietPass(benchmark::State& state) {
  braceBudget budget;
  overChunks(state, [&](const char* block, size_t from, size_t end) {
    budget.plain = 1000;
    return passQuietLines(block, from, end, "#ifndef", "EXPORT", lineReader::lineLimit - 1,
                          budget);
  });
}
BENCHMARK(quietPass);

// The whole tool on standard input; the header then goes to standard output.
void wholeRun(benchmark::State& state, std::vector<std::string> args) {
  const std::string& text = sample();
  for (auto _ : state) {
    memoryInput input(text);
    stringOutput out, errors;
    int status = runHexport(args, {input, out, errors}, environment{});
    if (status != 0) state.SkipWithError("hexport failed");
    benchmark::DoNotOptimize(out.bytes().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(wholeRun, plain, std::vector<std::string>{"hexport", "-"});
BENCHMARK_CAPTURE(wholeRun, lineMarkers, std::vector<std::string>{"hexport", "-", "-L"});
BENCHMARK_CAPTURE(wholeRun, namespaces, std::vector<std::string>{"hexport", "-", "-N"});

}  // namespace

BENCHMARK_MAIN();
