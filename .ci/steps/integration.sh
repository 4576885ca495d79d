#!/usr/bin/env bash
# Build-system integration: examples/project built against the tool installed
# from build/ (BUILD_DIR to use another) with CMake and Ninja, CMake and make,
# and hexport.mk, and once with this repository added by add_subdirectory.
# Each build must print the right results, run nothing when run again,
# recompile only the changed module after a change that leaves its header's
# text alone, and recompile the module's dependants after one that does not.
# Everything lives under a dotted directory, which hexport must never see.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$repo/${BUILD_DIR:-build}
work=$(mktemp -d /tmp/hexport-integration.XXXXXX)
trap 'rm -rf "$work"' EXIT
top=$work/x.y-1.2
prefix=$top/prefix
mkdir -p "$top"

fail() { echo "integration.sh: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
# Only the tools named by the builds may be used.
! command -v hexportcmp >/dev/null || fail "a hexportcmp on PATH would hide mistakes"

# A copy of the repository, as a project that vendors it would hold it.
tar -C "$repo" --exclude=./.git --exclude='./build*' -cf - . | (mkdir "$top/hexport" && tar -C "$top/hexport" -xf -)

first='end 3,4
distance 25
effort 17'
# After the first change: the fifth step is 2 instead of 1.
second='end 4,4
distance 32
effort 20'

# Object modification times, one "module time" line per object.
objects() {
  find "$1" -name '*.o' -printf '%f %T@\n' | sed 's/\.c\.o / /; s/\.o / /' | sort
}
# The modules whose objects differ between two objects() lists.
rebuilt() {
  comm -13 <(echo "$1") <(echo "$2") | cut -d' ' -f1 | sort | tr '\n' ' ' | sed 's/ $//'
}
output() {
  local got
  got=$("$1")
  [ "$got" = "$2" ] || fail "$3: $1 printed
$got"
}
guards() {
  local m
  for m in shape table walk route; do
    head -n1 "$1/$m.h" | grep -qx "#ifndef ${m^^}_H"$'\r' || fail "$1/$m.h: guard is $(head -n1 "$1/$m.h")"
  done
}
# A build with nothing changed: it must run nothing.
idle() {
  local before
  before=$(objects "$out")
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: build failed"; }
  $quiet <"$work/log" || { cat "$work/log"; fail "$name: a build with nothing changed ran something"; }
  [ "$(objects "$out")" = "$before" ] || fail "$name: a build with nothing changed rebuilt objects"
}
# Runs one kind of build through the whole cycle. $1 names it, $2 is the
# project copy, $3 the directory that holds the objects and the program, $4
# the generated headers; the rest is the build command. $quiet is a command
# that reads the build's output and succeeds when it shows that nothing ran.
cycle() {
  local name=$1 src=$2 out=$3 gen=$4
  shift 4
  local before after
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: build failed"; }
  output "$out/walker" "$first" "$name"
  guards "$gen"
  idle "$@"

  before=$(objects "$out")
  # A body change: the table's values, not its declaration.
  sed -i 's/^    1, 1,$/    2, 1,/' "$src/table.c"
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: build after a body change failed"; }
  after=$(objects "$out")
  [ "$(rebuilt "$before" "$after")" = table ] || fail "$name: a body change in table.c rebuilt: $(rebuilt "$before" "$after")"
  output "$out/walker" "$second" "$name after a body change"
  # table.h is now older than table.c, and still nothing may run.
  idle "$@"

  # An export change: the inline function's text in shape.h.
  before=$after
  sed -i 's|return v \* v;|return v * v; /* squared */|' "$src/shape.c"
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: build after an export change failed"; }
  after=$(objects "$out")
  [ "$(rebuilt "$before" "$after")" = "main route shape walk" ] ||
    fail "$name: an export change in shape.c rebuilt: $(rebuilt "$before" "$after")"
  grep -q 'squared' "$gen/shape.h" || fail "$name: shape.h lacks the change"
  idle "$@"
  echo "integration.sh: $name ok"
}

ninja_quiet() {
  local log
  log=$(cat)
  grep -qx 'ninja: no work to do.' <<<"$log" && ! grep -q 'ninja explain' <<<"$log"
}
# make prints nothing but its own remarks: no command, no progress line.
make_quiet() {
  ! grep -Ev "^make(\[[0-9]+\])?: (Entering|Leaving) directory|is up to date\.$|Nothing to be done|Built target "
}

quiet=ninja_quiet
cp -r "$repo/examples/project" "$top/ninja.1"
cmake -S "$top/ninja.1" -B "$top/ninja.1/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cycle "CMake with Ninja" "$top/ninja.1" "$top/ninja.1/build" "$top/ninja.1/build/hexport-headers/walker" \
  ninja -C "$top/ninja.1/build" -d explain

quiet=make_quiet
cp -r "$repo/examples/project" "$top/make.1"
cmake -S "$top/make.1" -B "$top/make.1/build" -G "Unix Makefiles" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cycle "CMake with make" "$top/make.1" "$top/make.1/build" "$top/make.1/build/hexport-headers/walker" \
  make -C "$top/make.1/build"

# hexport.mk as installed, tools named by path.
cp -r "$repo/examples/project" "$top/mk.1"
cycle "hexport.mk" "$top/mk.1" "$top/mk.1" "$top/mk.1/gen" \
  make -C "$top/mk.1" HEXPORT="$prefix/bin/hexport" HEXPORT_MK="$prefix/share/hexport/hexport.mk"

# add_subdirectory: this build's own hexport and hexportcmp, nothing
# installed; a second target asks for #line markers.
vendor=$top/vendor.1
mkdir -p "$vendor"
cp -r "$repo/examples/project" "$vendor/project"
cat >"$vendor/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(vendor LANGUAGES C CXX)
set(HEXPORT_TESTS OFF)
add_subdirectory("$top/hexport" hexport EXCLUDE_FROM_ALL)
add_subdirectory(project)
add_library(marked STATIC project/table.c)
hexport_headers(TARGET marked SOURCES project/table.c LINE_MARKERS)
EOF
cmake -S "$vendor" -B "$vendor/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C "$vendor/build" >"$work/log" 2>&1 || { cat "$work/log"; fail "add_subdirectory: build failed"; }
output "$vendor/build/project/walker" "$first" "add_subdirectory"
guards "$vendor/build/project/hexport-headers/walker"
grep -qx '#line 4 "table.c"'$'\r' "$vendor/build/hexport-headers/marked/table.h" || fail "add_subdirectory: LINE_MARKERS gave no #line marker"
ninja -C "$vendor/build" -d explain >"$work/log" 2>&1
ninja_quiet <"$work/log" || { cat "$work/log"; fail "add_subdirectory: a build with nothing changed ran something"; }
echo "integration.sh: add_subdirectory ok"
