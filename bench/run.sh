#!/usr/bin/env bash
# Builds a release hexport in build-bench/, writes the benchmark's modules
# into a temporary directory, and times hexport there against wc -l, mawk
# and /bin/true, hexport -W and -N against hexport (-N also on a C++ module
# of the same size with every piece inside namespaces). The report goes to
# standard output.
#
#   bench/run.sh [--size MiB] [--modules N] [--rounds N] [--build DIR]
#
# --build uses the binaries of an existing build folder instead.
set -euo pipefail

usage() { echo "usage: bench/run.sh [--size MiB] [--modules N] [--rounds N] [--build DIR]"; }

size=256
modules=2000
rounds=9
build=
while [ $# -gt 0 ]; do
  case $1 in
    --size) size=${2:?}; shift 2 ;;
    --modules) modules=${2:?}; shift 2 ;;
    --rounds) rounds=${2:?}; shift 2 ;;
    --build) build=$(realpath "${2:?}"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
needs cmake mawk wc
release_build "$build" hexport benchgen benchtime

work=$(mktemp -d "${TMPDIR:-/tmp}/hexport-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "writing the modules in $work" >&2
"$build/bench/benchgen" large "$work/big.c" "$size"
"$build/bench/benchgen" large "$work/ns.cpp" "$size" --namespaces
"$build/bench/benchgen" large "$work/one.c" 1
"$build/bench/benchgen" small "$work" "$modules"
echo "timing, $rounds rounds" >&2
"$build/bench/benchtime" "$build/hexport" "$work" "$rounds"
