#!/usr/bin/env bash
# What a header step of hexport_headers costs against hexport itself: a
# clean build of the headers of N generated modules with Ninja, one step at a
# time, once through hexport_headers (a CMake project that finds the tools
# installed from the build) and once by a plain build.ninja that runs
# hexport NAME -C on each module, nothing else. The two alternate over the
# rounds; each figure is the median. The report goes to standard output.
#
#   bench/steps.sh [--modules N] [--rounds N] [--build DIR]
#
# --build uses the binaries of an existing build folder instead of a release
# build in build-bench/.
set -euo pipefail

usage() { echo "usage: bench/steps.sh [--modules N] [--rounds N] [--build DIR]"; }

modules=500
rounds=9
build=
while [ $# -gt 0 ]; do
  case $1 in
    --modules) modules=${2:?}; shift 2 ;;
    --rounds) rounds=${2:?}; shift 2 ;;
    --build) build=$(realpath "${2:?}"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
needs cmake ninja awk
release_build "$build" hexport hexportcmp benchgen

work=$(mktemp -d "${TMPDIR:-/tmp}/hexport-steps.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
echo "writing the modules in $work" >&2
mkdir "$work/src" "$work/direct"
"$build/bench/benchgen" small "$work/src" "$modules"
# Letters for digits, so that every header gets a guard of its own.
for m in "$work"/src/m*.c; do
  mv "$m" "$work/src/$(basename "$m" | tr 0-9 a-j)"
done
cp "$work"/src/m*.c "$work/direct/"
names=$(cd "$work/src" && ls m*.c)

# Through hexport_headers.
steps=$work/steps
mkdir "$steps"
cat >"$steps/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(steps C)
find_package(hexport REQUIRED)
file(GLOB modules "$work/src/m*.c")
add_library(modules STATIC \${modules})
hexport_headers(TARGET modules SOURCES \${modules})
EOF
cmake -S "$steps" -B "$steps/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
headers=$steps/build/hexport-headers/modules
stamps=()
for m in $names; do stamps+=("hexport-headers/modules/${m%.c}.h.stamp"); done

# Directly: one edge per module, hexportcmp found on the PATH Ninja runs with.
{
  printf 'rule header\n  command = hexport $name -C >/dev/null\n'
  for m in $names; do printf 'build %s.h: header %s\n  name = %s\n' "${m%.c}" "$m" "$m"; done
} >"$work/direct/build.ninja"

# calc EXPRESSION: its value, worked out by awk.
calc() { awk "BEGIN { print $1 }"; }

# Seconds that a clean build of the headers takes; $1 is the folder to
# clean, the rest the build command.
timed() {
  local dir=$1
  shift
  rm -f "$dir"/*.h "$dir"/*.h.stamp
  sync
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  calc "$end - $start"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_steps() { ninja -C "$steps/build" -j1 "${stamps[@]}"; }
run_direct() { PATH="$prefix/bin:$PATH" SHELL=/bin/sh ninja -C "$work/direct" -j1; }

echo "timing, $rounds rounds" >&2
# One untimed pass each puts every file in the page cache.
timed "$headers" run_steps >/dev/null
timed "$work/direct" run_direct >/dev/null
a=() b=()
for ((r = 0; r < rounds; r++)); do
  a+=("$(timed "$headers" run_steps)")
  b+=("$(timed "$work/direct" run_direct)")
done
[ "$(ls "$headers"/*.h | wc -l)" = "$modules" ] || { echo "bench/steps.sh: headers missing" >&2; exit 1; }

through=$(printf '%s\n' "${a[@]}" | median)
direct=$(printf '%s\n' "${b[@]}" | median)
ratio=$(calc "$through / $direct")
met=$(calc "$ratio <= 1.5")
per() { calc "$1 * 1000 / $modules"; }

cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')
echo "# hexport header-step benchmark, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
echo "Machine: ${cpu:-unknown CPU}, $(nproc) CPUs, Linux $(uname -r). $modules generated modules"
echo "(2 to 20 KiB); a clean build of their headers only, ninja -j1; $rounds rounds, the"
echo "two builds alternating, medians."
echo
echo "| Build of the headers | Median | Per module |"
echo "|---|---|---|"
printf '| hexport_headers steps | %.3f s | %.2f ms |\n' "$through" "$(per "$through")"
printf '| hexport NAME -C on each module | %.3f s | %.2f ms |\n' "$direct" "$(per "$direct")"
echo
echo "| Ratio | Measured | Target | |"
echo "|---|---|---|---|"
printf '| hexport_headers / hexport -C | %.2f | at most 1.5 | %s |\n' "$ratio" "$([ "$met" = 1 ] && echo met || echo MISSED)"
