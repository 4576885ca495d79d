#!/usr/bin/env bash
# The example modules: generate their headers, compile a unit that includes
# them as C and as C++, then build and run a program linked from modules
# that use each other only through the generated headers.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
hexport=$root/build/hexport
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/*.c "$work"
cd "$work"

for lines in "" -L; do
  for module in pool.c strtab.c; do
    "$hexport" "$module" $lines >/dev/null
  done
  echo '#include "strtab.h"' > unit.c
  gcc -std=c99 -Wall -Wextra -Werror -pedantic -fsyntax-only -x c unit.c
  g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -x c++ unit.c
done

gcc -Wall -Wextra -Werror -c pool.c strtab.c main.c
gcc -o demo pool.o strtab.o main.o
expected='alpha=0
beta=1
alpha=0
gamma=2
beta=1
count=3 empty=0 at1=beta'
actual=$(./demo)
if [ "$actual" != "$expected" ]; then
  echo "examples: unexpected program output:" >&2
  echo "$actual" >&2
  exit 1
fi
echo "examples: headers compile as C and C++; the linked program runs"
