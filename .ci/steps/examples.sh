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

# The C++ example: modules in namespaces and an extern "C" block, their
# headers written by hexport -N through hexport_headers(... NAMESPACES).
# Each header must compile alone, and the program that includes them all
# links against the modules and runs.
cmake --install "$root/build" --prefix "$work/prefix" >/dev/null
cp -r "$root/examples/cxx" "$work/cxx"
cmake -S "$work/cxx" -B "$work/cxx/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
ninja -C "$work/cxx/build" >"$work/cxx/build.log" || { cat "$work/cxx/build.log" >&2; exit 1; }
if grep -q "warning:" "$work/cxx/build.log"; then
  echo "examples: hexport warned on the C++ example:" >&2
  cat "$work/cxx/build.log" >&2
  exit 1
fi
for header in "$work"/cxx/build/hexport-headers/shapes/*.h; do
  g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -x c++ "$header"
done
grep -q '^namespace geo {' "$work/cxx/build/hexport-headers/shapes/geometry.h"
expected='area=6 distance2=25 twice=42
mm=50.8 label=mm { capi=20'
actual=$("$work/cxx/build/shapes")
if [ "$actual" != "$expected" ]; then
  echo "examples: unexpected output of the C++ example:" >&2
  echo "$actual" >&2
  exit 1
fi
# The headers of the golden cases for -N compile too (their one local
# include stands behind its guard).
for header in "$root"/tests/golden/cases/g-namespaces-*/expected/*.h; do
  g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -DPOOL_H -x c++ "$header"
done
echo "examples: the C++ headers written with -N compile alone; the linked program runs"
