#!/usr/bin/env bash
# The benchmark's tools still build and run, on small inputs: the
# micro-benchmarks for a moment each, bench/run.sh on a 2 MiB module and 50
# small ones, and bench/steps.sh on 20 modules, from the build/ tree that
# .ci/run built (BUILD_DIR to use another). The figures are not judged here:
# they mean something only on a quiet machine with the full sizes
# (bench/run.sh, bench/steps.sh, README.md).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
if [ -x "$build/bench/micro_bench" ]; then
  "$build/bench/micro_bench" --benchmark_min_time=0.01 >/dev/null
fi
bench/run.sh --build "$build" --size 2 --modules 50 --rounds 1 >/dev/null
bench/steps.sh --build "$build" --modules 20 --rounds 1 >/dev/null
