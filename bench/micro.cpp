// In-process micro-benchmarks of the hot paths, over one generated module
// held in memory: taking lines, splitting words, and the whole run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "moduleText.h"
#include "run.h"
#include "source/lineReader.h"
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

}  // namespace

BENCHMARK_MAIN();
