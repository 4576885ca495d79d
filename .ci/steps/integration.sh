#!/usr/bin/env bash
# Build-system integration: examples/project built against the tool installed
# from build/ (BUILD_DIR to use another) with CMake and Ninja, CMake and make,
# hexport.mk, and Meson and Ninja, and once with this repository added by
# add_subdirectory. Each build must print the right results, run nothing when
# run again, recompile only the changed module after a change that leaves its
# header's text alone, recompile the module's dependants after one that does
# not, and show hexport's warnings in its output. Everything lives under a
# dotted directory, which hexport must never see.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$repo/${BUILD_DIR:-build}
work=$(mktemp -d "${TMPDIR:-/tmp}/hexport-integration.XXXXXX")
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
# A module piece that hexport -W warns about: the function's name is on the
# line after its mark, so the header gets no name.
entry='/* entry.c: a head split after its type */
#define EXPORT
EXPORT int
main(void)
{
    return 0;
}'
# The warning line as hexport writes it when run on its own (CR LF ended).
mkdir "$work/probe"
echo "$entry" >"$work/probe/entry.c"
warning=$(cd "$work/probe" && "$prefix/bin/hexport" entry.c -W 2>&1 >/dev/null | grep -a '\[split-head\]'$'\r''\?$' | head -n1) || true
[ -n "$warning" ] || fail "hexport -W gives no [split-head] warning for entry.c"
# Adds the piece to the project copy $2 with the command $3, builds it with
# the rest of the arguments and checks that the build's output shows the
# warning beside the compiler's. $1 names the build.
warns() {
  local name=$1 src=$2 add=$3
  shift 3
  echo "$entry" >"$src/entry.c"
  $add "$src"
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: build with a warning failed"; }
  grep -qxF -- "$warning" "$work/log" || { cat "$work/log"; fail "$name: the build's output lacks the warning $warning"; }
  echo "integration.sh: $name shows hexport's warning"
}
cmake_entry() {
  printf '%s\n' 'add_library(entry OBJECT entry.c)' \
    'hexport_headers(TARGET entry SOURCES entry.c WARNINGS)' >>"$1/CMakeLists.txt"
}
meson_entry() {
  printf '%s\n' "custom_target('entry.h', input: 'entry.c', output: 'entry.h', build_by_default: true," \
    "  command: ['/bin/sh', '-c', step, 'sh', '@OUTDIR@', meson.current_source_dir() / 'entry.c'," \
    "            'entry.c', 'entry.h', hexport, cmpdir, '-W'])" >>"$1/meson.build"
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
# Meson's own test and benchmark prerequisites always show in explain lines:
# judge by ninja's verdict and by the absence of any step it ran.
meson_quiet() {
  local log
  log=$(cat)
  grep -qx 'ninja: no work to do.' <<<"$log" && ! grep -Eq '^\[[0-9]+/[0-9]+\] ' <<<"$log"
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
warns "CMake with Ninja" "$top/ninja.1" cmake_entry ninja -C "$top/ninja.1/build"

quiet=make_quiet
cp -r "$repo/examples/project" "$top/make.1"
cmake -S "$top/make.1" -B "$top/make.1/build" -G "Unix Makefiles" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cycle "CMake with make" "$top/make.1" "$top/make.1/build" "$top/make.1/build/hexport-headers/walker" \
  make -C "$top/make.1/build"
warns "CMake with make" "$top/make.1" cmake_entry make -C "$top/make.1/build"

# hexport.mk as installed, tools named by path.
cp -r "$repo/examples/project" "$top/mk.1"
cycle "hexport.mk" "$top/mk.1" "$top/mk.1" "$top/mk.1/gen" \
  make -C "$top/mk.1" HEXPORT="$prefix/bin/hexport" HEXPORT_MK="$prefix/share/hexport/hexport.mk"
warns "hexport.mk" "$top/mk.1" : \
  make -C "$top/mk.1" HEXPORT="$prefix/bin/hexport" HEXPORT_MK="$prefix/share/hexport/hexport.mk" \
  HEXPORT_FLAGS=-W gen/entry.h

# Meson, told where hexport is by a native file, which also holds when the
# build reconfigures itself.
quiet=meson_quiet
cp -r "$repo/examples/project" "$top/meson.1"
printf '[binaries]\nhexport = '"'%s'"'\n' "$prefix/bin/hexport" >"$top/native.ini"
meson setup --native-file "$top/native.ini" "$top/meson.1/build" "$top/meson.1" >/dev/null
cycle "Meson with Ninja" "$top/meson.1" "$top/meson.1/build" "$top/meson.1/build" \
  ninja -C "$top/meson.1/build" -d explain
warns "Meson with Ninja" "$top/meson.1" meson_entry ninja -C "$top/meson.1/build"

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
