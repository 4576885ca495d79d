#!/usr/bin/env bash
# Build-system integration: examples/project built against the tool installed
# from build/ (BUILD_DIR to use another) with CMake and Ninja, CMake and make,
# hexport.mk, and Meson and Ninja, and once with this repository added by
# add_subdirectory. Each build must print the right results, run nothing when
# run again, recompile only the changed module after a change that leaves its
# header's text alone, recompile the module's dependants after one that does
# not, write a deleted header again, and show hexport's warnings in its
# output. Warnings, and compile errors inside a header made with -L, must
# name the real source, a file that exists from the directory where the
# compilers run (checked once hexport has --source-name). Everything lives
# under a dotted directory, which hexport must never see.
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
# What follows the name, which the builds give as the path to the source.
warned=${warning#entry.c}
[ "$warned" != "$warning" ] || fail "hexport -W names no entry.c: $warning"

# Whether this hexport names markers and warnings after --source-name. Until
# it does, the builds' names are only checked to end in the source's own.
printf '#define EXPORT\nEXPORT int x;\n' >"$work/probe/x.c"
if (cd "$work/probe" && "$prefix/bin/hexport" x.c "--source-name=$work/real/x.c" -L >/dev/null) &&
   grep -qF "\"$work/real/x.c\"" "$work/probe/x.h"; then
  real_names=1
else
  real_names=0
  echo "integration.sh: hexport lacks --source-name: the names in warnings and compile errors are not checked"
fi
# $1 is the name a build gave for the source $3, $2 the directory its
# compilers run in: from there the name must reach the source itself, not
# the link beside the header.
real() {
  local given=$1 from=$2 source=$3 where
  [ "${given##*/}" = "${source##*/}" ] || fail "$4: names $given for $source"
  [ "$real_names" = 1 ] || return 0
  case $given in /*) where=$given ;; *) where=$from/$given ;; esac
  [ -e "$where" ] || fail "$4: names $given, which does not exist from $from"
  [ "$(realpath -s "$where")" = "$(realpath -s "$source")" ] || fail "$4: names $given, not the source $source"
}
# Adds the piece as $2/$3 with the command $4, builds it with the rest of
# the arguments (compilers run in $5) and checks that the build's output
# shows the warning beside the compiler's, naming the source. $1 names the
# build.
warns() {
  local name=$1 src=$2 file=$3 add=$4 from=$5 line
  shift 5
  mkdir -p "$(dirname "$src/$file")"
  echo "$entry" >"$src/$file"
  $add "$src"
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: build with a warning failed"; }
  line=$(grep -aF -- "$warned" "$work/log" | head -n1) || true
  [ -n "$line" ] && [ "$line" != "$warned" ] || { cat "$work/log"; fail "$name: the build's output lacks the warning $warning"; }
  real "${line%"$warned"}" "$from" "$src/$file" "$name: the warning"
  echo "integration.sh: $name shows hexport's warning"
}
cmake_entry() {
  printf '%s\n' 'add_library(entry OBJECT entry.c)' \
    'hexport_headers(TARGET entry SOURCES entry.c WARNINGS)' >>"$1/CMakeLists.txt"
}
meson_entry() {
  printf '%s\n' "static_library('entry', 'entry.c', hexport.process('entry.c', extra_args: ['-W']))" >>"$1/meson.build"
}

# A piece that compiles in its module and nowhere else: the compiler's error
# inside the header, made with -L, must name the module.
bad='/* bad.c: a type that stays here */
#define EXPORT
typedef int hidden;

EXPORT inline hidden twice(hidden v)
{
    return 2 * v;
}'
# Adds bad.c and a unit that includes its header to $2 with the command $3,
# builds them with the rest of the arguments (compilers in $4), which must
# fail at line 5 of bad.c. $1 names the build.
broken() {
  local name=$1 src=$2 add=$3 from=$4 line
  shift 4
  echo "$bad" >"$src/bad.c"
  printf '#include "bad.h"\nint use(void) { return twice(1); }\n' >"$src/usebad.c"
  $add "$src"
  ! "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: a unit that includes bad.h compiled"; }
  line=$(grep -aE '^[^ ]*bad\.c:5:[0-9]+: error: ' "$work/log" | head -n1) || true
  [ -n "$line" ] || { cat "$work/log"; fail "$name: no compile error at bad.c:5"; }
  real "${line%%:5:*}" "$from" "$src/bad.c" "$name: the compile error"
  echo "integration.sh: $name: a compile error in a header names the source"
}
cmake_bad() {
  printf '%s\n' 'add_library(bad OBJECT EXCLUDE_FROM_ALL bad.c usebad.c)' \
    'hexport_headers(TARGET bad SOURCES bad.c LINE_MARKERS)' >>"$1/CMakeLists.txt"
}
meson_bad() {
  printf '%s\n' "static_library('bad', 'bad.c', 'usebad.c', hexport.process('bad.c', extra_args: ['-L'])," \
    "  build_by_default: false)" >>"$1/meson.build"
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

  # A deleted header is written again, and what includes it recompiled.
  rm "$gen/table.h"
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$name: build after deleting table.h failed"; }
  [ -e "$gen/table.h" ] || fail "$name: a deleted table.h was not written again"
  output "$out/walker" "$second" "$name after deleting table.h"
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
ninja_top=$top/ninja.1
cp -r "$repo/examples/project" "$ninja_top"
cmake -S "$ninja_top" -B "$ninja_top/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cycle "CMake with Ninja" "$ninja_top" "$ninja_top/build" "$ninja_top/build/hexport-headers/walker" \
  ninja -C "$ninja_top/build" -d explain
warns "CMake with Ninja" "$ninja_top" entry.c cmake_entry "$ninja_top/build" ninja -C "$ninja_top/build"
broken "CMake with Ninja" "$ninja_top" cmake_bad "$ninja_top/build" ninja -C "$ninja_top/build" bad

quiet=make_quiet
make_top=$top/make.1
cp -r "$repo/examples/project" "$make_top"
cmake -S "$make_top" -B "$make_top/build" -G "Unix Makefiles" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cycle "CMake with make" "$make_top" "$make_top/build" "$make_top/build/hexport-headers/walker" \
  make -C "$make_top/build"
warns "CMake with make" "$make_top" entry.c cmake_entry "$make_top/build" make -C "$make_top/build"
# make learns of the new target only once it has run CMake again.
broken "CMake with make" "$make_top" cmake_bad "$make_top/build" \
  sh -c 'make -C "$1" && make -C "$1" bad' sh "$make_top/build"

# hexport.mk as installed, tools named by path. The warning's module lies in
# a folder of its own, so that the path make uses differs from its name.
mk_top=$top/mk.1
mk=(make -C "$mk_top" HEXPORT="$prefix/bin/hexport" HEXPORT_MK="$prefix/share/hexport/hexport.mk")
cp -r "$repo/examples/project" "$mk_top"
cycle "hexport.mk" "$mk_top" "$mk_top" "$mk_top/gen" "${mk[@]}"
warns "hexport.mk" "$mk_top" parts/entry.c : "$mk_top" \
  "${mk[@]}" HEXPORT_SOURCES="shape.c table.c walk.c route.c parts/entry.c" HEXPORT_FLAGS=-W gen/entry.h
broken "hexport.mk" "$mk_top" : "$mk_top" "${mk[@]}" HEXPORT_SOURCES=bad.c HEXPORT_FLAGS=-L gen/bad.h usebad.o

# Meson, told where hexport-header is by a native file, which also holds
# when the build reconfigures itself; hexport is the one beside it.
quiet=meson_quiet
meson_top=$top/meson.1
cp -r "$repo/examples/project" "$meson_top"
printf '[binaries]\nhexport-header = '"'%s'"'\n' "$prefix/bin/hexport-header" >"$top/native.ini"
meson setup --native-file "$top/native.ini" "$meson_top/build" "$meson_top" >/dev/null
cycle "Meson with Ninja" "$meson_top" "$meson_top/build" "$meson_top/build/walker.p" \
  ninja -C "$meson_top/build" -d explain
warns "Meson with Ninja" "$meson_top" entry.c meson_entry "$meson_top/build" ninja -C "$meson_top/build"
broken "Meson with Ninja" "$meson_top" meson_bad "$meson_top/build" ninja -C "$meson_top/build" libbad.a

# add_subdirectory: this build's own hexport and hexportcmp, nothing
# installed. A second target asks for #line markers and namespaces; on CMake
# 3.23 and later its header is installed from its file set, and compiled
# alone from 3.24.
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
hexport_headers(TARGET marked SOURCES project/table.c LINE_MARKERS NAMESPACES)
if(NOT CMAKE_VERSION VERSION_LESS 3.23)
  set_target_properties(marked PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
  install(TARGETS marked ARCHIVE DESTINATION lib FILE_SET HEADERS DESTINATION include)
endif()
EOF
cmake -S "$vendor" -B "$vendor/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C "$vendor/build" >"$work/log" 2>&1 || { cat "$work/log"; fail "add_subdirectory: build failed"; }
output "$vendor/build/project/walker" "$first" "add_subdirectory"
guards "$vendor/build/project/hexport-headers/walker"
marked=$vendor/build/hexport-headers/marked/table.h
marker=$(grep -a '^#line 4 ' "$marked") || fail "add_subdirectory: LINE_MARKERS gave no #line marker"
marker=${marker#'#line 4 "'}
real "${marker%\"$'\r'}" "$vendor/build" "$vendor/project/table.c" "add_subdirectory: the #line marker"
ninja -C "$vendor/build" -d explain >"$work/log" 2>&1
ninja_quiet <"$work/log" || { cat "$work/log"; fail "add_subdirectory: a build with nothing changed ran something"; }
if ninja -C "$vendor/build" -t targets all | grep -q '^all_verify_interface_header_sets:'; then
  ninja -C "$vendor/build" all_verify_interface_header_sets >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "add_subdirectory: a header of the file set does not compile alone"; }
  grep -q 'table\.h\.c' "$work/log" || { cat "$work/log"; fail "add_subdirectory: table.h was not compiled alone"; }
fi
if grep -q FILE_SET "$vendor/build/cmake_install.cmake"; then
  cmake --install "$vendor/build" --prefix "$vendor/installed" >/dev/null
  cmp -s "$marked" "$vendor/installed/include/table.h" || fail "add_subdirectory: the file set did not install table.h"
fi
echo "integration.sh: add_subdirectory ok"
