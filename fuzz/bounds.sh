#!/usr/bin/env bash
# Runs that never find the line they wait for: each one must end at end of
# input, in time linear in its size. Prints the seconds of one run at the
# stated size and at twice that size.
#   fuzz/bounds.sh [path/to/hexport]      (default: build/hexport, a release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hexport=$(realpath "${1:-$root/build/hexport}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# name, first line, repeated line, count
cases=(
  "nested-ifndef-export||#ifndef EXPORT|100000"
  "definition-never-balanced|EXPORT struct s {|    int a;|1000000"
  "only-export-lines||EXPORT|1000000"
  "declaration-never-balanced|EXPORT int f(|    int a,|1000000"
  "directive-always-continued|EXPORT|#define X \\|1000000"
  "comment-never-closed|/* m.c|   m.c|1000000"
)

repeat() {
  LINE=$1 awk -v n="$2" 'BEGIN { for (i = 0; i < n; i++) print ENVIRON["LINE"] }'
}

seconds() {
  local start end
  start=$(date +%s%N)
  "$hexport" m.c >/dev/null 2>&1 || { echo "bounds.sh: hexport failed on $1" >&2; exit 1; }
  end=$(date +%s%N)
  local ms=$(((end - start) / 1000000))
  printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

printf '%-28s %9s %8s %10s %8s\n' case lines seconds "2x lines" seconds
for c in "${cases[@]}"; do
  IFS='|' read -r name first line count <<<"$c"
  row=("$name")
  for n in "$count" $((count * 2)); do
    { [ -z "$first" ] || printf '%s\n' "$first"; repeat "$line" "$n"; } > m.c
    row+=("$n" "$(seconds "$name")")
  done
  printf '%-28s %9s %8s %10s %8s\n' "${row[@]}"
done
