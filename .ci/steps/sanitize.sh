#!/usr/bin/env bash
# The whole test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own. Any finding aborts
# the program that made it, so the test that ran it fails and so does this
# step.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-sanitize
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DHEXPORT_STATIC=OFF -DHEXPORT_BENCH=OFF >/dev/null
cmake --build "$build" -j4

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$build" --output-on-failure -j4
echo "sanitize: every test passed under AddressSanitizer and UndefinedBehaviorSanitizer"
