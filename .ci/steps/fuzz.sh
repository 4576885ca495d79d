#!/usr/bin/env bash
# The fuzz targets for a bounded time, side by side, from the committed
# seeds and the golden fixtures. Any finding (crash, sanitizer report, broken
# rule, hang, leak) fails the step; its input is kept in build-fuzz/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
seconds=${FUZZ_SECONDS:-60}
# A fixed seed, so that runs differ less; FUZZ_SEED=0 lets libFuzzer pick
# one, for longer campaigns. A finding is kept for replay either way.
seed=${FUZZ_SEED:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DHEXPORT_FUZZ=ON -DHEXPORT_TESTS=OFF \
  -DHEXPORT_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_run fuzz_text fuzz_fix -j4

# Golden sources become run seeds (first byte: name x.c, with -L; second:
# standard input in one block); golden source names and first lines become
# text seeds for every pattern.
mkdir -p "$work/fuzz_run" "$work/fuzz_text" "$work/fuzz_fix" "$build/findings"
cp "$root"/fuzz/corpus/fuzz_run/* "$work/fuzz_run/"
cp "$root"/fuzz/corpus/fuzz_text/* "$work/fuzz_text/"
n=0
for f in "$root"/tests/golden/cases/*/files/* "$root"/tests/golden/cases/*/stdin; do
  [ -f "$f" ] || continue
  n=$((n + 1))
  { printf '\012\000'; cat "$f"; } > "$work/fuzz_run/golden$n"
  { printf "\\$(printf %03o $((n % 2)))"; cat "$f"; } > "$work/fuzz_fix/golden$n"
  { printf "\\$(printf %03o $((n % 34)))\\000"; head -n 1 "$f" | tr -d '\000'; } > "$work/fuzz_text/golden$n"
done
for f in "$root"/tests/golden/cases/*/args; do
  n=$((n + 1))
  { printf "\\$(printf %03o $((n % 8)))\\000"; head -n 1 "$f"; } > "$work/fuzz_text/name$n"
done

# Each target runs a fixed count of inputs, within the time at most.
run() {
  local target=$1 runs=$2
  shift 2
  "$build/fuzz/$target" -runs="$runs" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "$@" \
    "$work/$target" > "$work/$target.log" 2>&1
}
for f in "$root"/tests/hexportfix/cases/*; do
  { printf '\000'; cat "$f"; } > "$work/fuzz_fix/$(basename "$f")"
done
run_status=0 text_status=0 fix_status=0
run fuzz_run "${FUZZ_RUNS_RUN:-50000}" -max_len=8192 -dict="$root/fuzz/fuzz_run.dict" & run_pid=$!
run fuzz_text "${FUZZ_RUNS_TEXT:-600000}" & text_pid=$!
run fuzz_fix "${FUZZ_RUNS_FIX:-20000}" -max_len=8192 -dict="$root/fuzz/fuzz_run.dict" & fix_pid=$!
wait $run_pid || run_status=$?
wait $text_pid || text_status=$?
wait $fix_pid || fix_status=$?

# The scanners take wider paths where the processor has them; say which ran.
wide=no
grep -qw avx2 /proc/cpuinfo 2>/dev/null && wide=yes
echo "fuzz: processor with avx2: $wide"
for target in fuzz_run fuzz_text fuzz_fix; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  echo "fuzz: $target ran ${execs:-?} inputs (at most ${seconds} s)"
done
if [ $run_status -ne 0 ] || [ $text_status -ne 0 ] || [ $fix_status -ne 0 ]; then
  for target in fuzz_run fuzz_text fuzz_fix; do
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|INITED)|NEW_FUNC' "$work/$target.log" | tail -n 60
  done
  echo "fuzz: findings kept in $build/findings:" >&2
  ls -l "$build/findings" >&2
  # CI keeps no files, so each finding is printed, to be replayed from the log.
  for f in "$build"/findings/*; do
    [ -f "$f" ] || continue
    echo "fuzz: $(basename "$f") as base64:" >&2
    base64 -w 76 "$f" >&2
  done
  exit 1
fi
echo "fuzz: no findings"
