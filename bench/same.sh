#!/usr/bin/env bash
# Checks that two hexport builds write the same bytes. Both run on the
# benchmark's generated modules (plain, with odd bytes, with CR LF, with a
# NUL or an over-long line in the middle, through standard input, with and
# without -L); headers, standard output, standard error and exit status
# must be identical.
#
#   bench/same.sh OLD_HEXPORT NEW_HEXPORT [--size MiB] [--modules N]
set -euo pipefail

usage() { echo "usage: bench/same.sh OLD_HEXPORT NEW_HEXPORT [--size MiB] [--modules N]"; }
[ $# -ge 2 ] || { usage >&2; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
size=64
modules=200
while [ $# -gt 0 ]; do
  case $1 in
    --size) size=${2:?}; shift 2 ;;
    --modules) modules=${2:?}; shift 2 ;;
    *) usage >&2; exit 2 ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
release_build "" benchgen
gen=$build/bench/benchgen

work=$(mktemp -d "${TMPDIR:-/tmp}/hexport-same.XXXXXX")
trap 'rm -rf "$work"' EXIT
in=$work/in
mkdir -p "$in/small"
"$gen" large "$in/plain.c" "$size"
"$gen" large "$in/odd.c" "$size" --odd --seed 5
"$gen" large "$in/crlf.c" "$size" --odd --crlf --seed 7
"$gen" small "$in/small" "$modules" --odd

# A module with the given bytes put in at the middle of odd.c, at a line start.
spliced() {
  local half=$(( $(stat -c %s "$in/odd.c") / 2 ))
  head -c "$half" "$in/odd.c" | sed '$d'
  printf '%b' "$1"
  tail -c +"$((half + 1))" "$in/odd.c"
}
spliced 'int x = 0;\0 /* here */\n' >"$in/nul.c"
spliced "$(printf '%*s' 2047 '' | tr ' ' x)\n" >"$in/long.c"
spliced "$(printf '%*s' 2046 '' | tr ' ' x)\r\n" >"$in/longcrlf.c"
spliced "$(printf '%*s' 2046 '' | tr ' ' x)\0\n" >"$in/longnul.c"

# run BINARY OUTDIR NAME ARGS... [< input]: one run in a fresh directory.
run() {
  local bin=$1 dir=$2/$3
  shift 3
  mkdir -p "$dir"
  local status=0
  (cd "$dir" && exec -a hexport "$bin" "$@" >stdout 2>stderr) || status=$?
  echo "$status" >"$dir/status"
}

for side in old new; do
  bin=${!side}
  out=$work/$side
  for f in plain odd crlf nul long longcrlf longnul; do
    run "$bin" "$out" "$f" "$in/$f.c"
    run "$bin" "$out" "$f-L" "$in/$f.c" -L
  done
  run "$bin" "$out" stdin - <"$in/odd.c"
  for m in "$in"/small/*.c; do
    run "$bin" "$out/small" "$(basename "$m")" "$m" -L
  done
done

if diff -r "$work/old" "$work/new" >/dev/null; then
  echo "same bytes: $(find "$work/new" -type f | wc -l) files, $(du -sh "$work/new" | cut -f1)"
else
  diff -rq "$work/old" "$work/new" | head -20
  echo "bench/same.sh: the outputs differ" >&2
  exit 1
fi
