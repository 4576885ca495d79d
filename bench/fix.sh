#!/usr/bin/env bash
# What hexportfix costs against hexport -W on the large module: the check
# that -W runs once, against hexportfix --dry-run (two checks, the edits and
# their diff) and hexportfix writing the file anew. The commands alternate
# over the rounds; each figure is the median, wall and processor time (user
# and system), with the peak RSS of the last round. The report goes to
# standard output.
#
#   bench/fix.sh [--size MiB] [--rounds N] [--build DIR]
#
# --build uses the binaries of an existing build folder instead of a release
# build in build-bench/.
set -euo pipefail

usage() { echo "usage: bench/fix.sh [--size MiB] [--rounds N] [--build DIR]"; }

size=256
rounds=5
build=
while [ $# -gt 0 ]; do
  case $1 in
    --size) size=${2:?}; shift 2 ;;
    --rounds) rounds=${2:?}; shift 2 ;;
    --build) build=$(realpath "${2:?}"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
needs cmake awk cmp
[ -x /usr/bin/time ] || { echo "bench/fix.sh: /usr/bin/time is missing" >&2; exit 1; }
release_build "$build" hexport hexportfix benchgen

work=$(mktemp -d "${TMPDIR:-/tmp}/hexport-fix.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "writing the module in $work" >&2
"$build/bench/benchgen" large "$work/big.c" "$size"
cd "$work"

calc() { awk "BEGIN { print $1 }"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# timed NAME COMMAND...: appends the wall time to NAME.times and the
# processor time to NAME.cpu, and leaves the peak RSS in KiB in NAME.rss.
timed() {
  local name=$1
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$name.measure" "$@" >/dev/null 2>&1 || true
  read -r seconds user system rss < <(tail -n 1 "$name.measure")
  echo "$seconds" >>"$name.times"
  calc "$user + $system" >>"$name.cpu"
  echo "$rss" >"$name.rss"
}


echo "timing, $rounds rounds" >&2
"$build/hexport" big.c -W >/dev/null 2>&1 || true
cp big.c before.c
for ((r = 0; r < rounds; r++)); do
  timed w "$build/hexport" big.c -W
  timed dry "$build/hexportfix" --dry-run big.c
  cp big.c fixed.c
  timed write "$build/hexportfix" fixed.c
done
cmp -s big.c before.c || { echo "bench/fix.sh: --dry-run changed the module" >&2; exit 1; }
cmp -s big.c fixed.c && { echo "bench/fix.sh: nothing was fixed" >&2; exit 1; }
fixes=$("$build/hexportfix" --dry-run big.c 2>&1 >/dev/null | grep -c 'note: fixed' || true)

w=$(median <w.times)
dry=$(median <dry.times)
write=$(median <write.times)
ratio=$(calc "$dry / $w")
wCpu=$(median <w.cpu)
dryCpu=$(median <dry.cpu)
writeCpu=$(median <write.cpu)
cpuRatio=$(calc "$dryCpu / $wCpu")
verdict() { [ "$(calc "$1 <= 2")" = 1 ] && echo met || echo MISSED; }

cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')
echo "# hexportfix benchmark, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
echo "Machine: ${cpu:-unknown CPU}, $(nproc) CPUs, Linux $(uname -r). The large module"
echo "($size MiB, $fixes fixes); $rounds rounds, the commands alternating, medians."
echo
echo "| Command | Median | Processor time | Peak RSS |"
echo "|---|---|---|---|"
printf '| hexport big.c -W | %.2f s | %.2f s | %s KiB |\n' "$w" "$wCpu" "$(cat w.rss)"
printf '| hexportfix --dry-run big.c | %.2f s | %.2f s | %s KiB |\n' "$dry" "$dryCpu" "$(cat dry.rss)"
printf '| hexportfix big.c (file written anew) | %.2f s | %.2f s | %s KiB |\n' "$write" "$writeCpu" \
  "$(cat write.rss)"
echo
echo "| Ratio | Measured | Target | |"
echo "|---|---|---|---|"
printf '| hexportfix --dry-run / hexport -W, wall | %.2f | at most 2 | %s |\n' "$ratio" "$(verdict "$ratio")"
printf '| hexportfix --dry-run / hexport -W, processor | %.2f | at most 2 | %s |\n' "$cpuRatio" \
  "$(verdict "$cpuRatio")"
