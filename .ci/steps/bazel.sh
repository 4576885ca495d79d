#!/usr/bin/env bash
# Bazel: examples/project as a package of a small workspace that has this
# repository as @hexport (built from source there), with Debian's Bazel,
# offline. The package lies in a dotted folder, whose dots hexport must never
# see. Checks: the program runs, a build with nothing changed runs nothing, a
# body-only change reruns only that module's steps, a deleted header is
# written again, after bazel clean every action comes from the disk cache,
# the header's bytes are those of the CMake step but for the #line name, and
# a warning and a compile error inside a header made with -L name the real
# source from the workspace, where Bazel runs its compilers (those two names
# are checked once hexport has --source-name). Uses build/ for the CMake
# step's header (BUILD_DIR to use another).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
hexport=$repo/${BUILD_DIR:-build}/hexport
work=$(mktemp -d "${TMPDIR:-/tmp}/hexport-bazel.XXXXXX")
ws=$work/x.y-1.2/ws
pkg=walk.er-1.0
bz() { (cd "$ws" && bazel --nohome_rc "$@"); }
finish() {
  [ ! -e "$ws/.bazelrc" ] || bz shutdown >/dev/null 2>&1 || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

fail() { echo "bazel.sh: $*" >&2; exit 1; }

mkdir -p "$ws"
tar -C "$repo" --exclude=./.git --exclude='./build*' --exclude='./bazel-*' -cf - . |
  (mkdir "$work/x.y-1.2/hexport" && tar -C "$work/x.y-1.2/hexport" -xf -)
cp -r "$repo/examples/project" "$ws/$pkg"

# Bazel's own WORKSPACE suffix asks for these four, and Debian has no
# versions this Bazel can use: stubs that hand on the native rules, which
# are all a C build loads of them.
stub() {
  local repo=$1 dir=$2 rule
  shift 2
  mkdir -p "$ws/stubs/$repo/$dir"
  echo "workspace(name = \"$repo\")" >"$ws/stubs/$repo/WORKSPACE"
  : >"$ws/stubs/$repo/BUILD"
  : >"$ws/stubs/$repo/$dir/BUILD"
  for rule; do echo "$rule = native.$rule"; done >"$ws/stubs/$repo/$dir/defs.bzl"
}
stub rules_cc cc cc_binary cc_library cc_test cc_toolchain cc_toolchain_suite cc_proto_library objc_library
stub rules_java java java_binary java_import java_library java_proto_library java_runtime java_toolchain
stub rules_proto proto proto_library proto_lang_toolchain
mkdir -p "$ws/stubs/remote_coverage_tools"
echo 'workspace(name = "remote_coverage_tools")' >"$ws/stubs/remote_coverage_tools/WORKSPACE"
printf 'filegroup(name = "%s")\n' coverage_report_generator lcov_merger >"$ws/stubs/remote_coverage_tools/BUILD"

cat >"$ws/WORKSPACE" <<WS
workspace(name = "walker")

local_repository(name = "hexport", path = "$work/x.y-1.2/hexport")

local_repository(name = "rules_cc", path = "stubs/rules_cc")
local_repository(name = "rules_java", path = "stubs/rules_java")
local_repository(name = "rules_proto", path = "stubs/rules_proto")
local_repository(name = "remote_coverage_tools", path = "stubs/remote_coverage_tools")
WS
# Debian's /etc/bazel/bazelrc turns --sandbox_debug on, which keeps every
# sandbox. Everything Bazel keeps stays under $work.
cat >"$ws/.bazelrc" <<RC
startup --output_user_root=$work/root
build --nosandbox_debug
build --jobs=8 --local_cpu_resources=8
build --disk_cache=$work/cache
RC

first='end 3,4
distance 25
effort 17'
second='end 4,4
distance 32
effort 20'

# The spawns a build ran, one "mnemonic output cache-hit" line each, from
# its execution log.
spawns() {
  python3 - "$1" <<'PY'
import json, sys
text = open(sys.argv[1]).read()
decoder, at = json.JSONDecoder(), 0
while True:
    while at < len(text) and text[at].isspace():
        at += 1
    if at == len(text):
        break
    spawn, at = decoder.raw_decode(text, at)
    outputs = [o["path"] if isinstance(o, dict) else o for o in spawn.get("listedOutputs", [])]
    print(spawn.get("mnemonic"), outputs[0] if outputs else "-", spawn.get("remoteCacheHit", False))
PY
}
# Builds the targets given, writing the spawns to $work/spawns.
build() {
  bz build --execution_log_json_file="$work/exec.json" "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "build of $* failed"; }
  spawns "$work/exec.json" >"$work/spawns"
}
walker() {
  local got
  got=$("$ws/bazel-bin/$pkg/walker")
  [ "$got" = "$1" ] || fail "$2: walker printed
$got"
}
idle() {
  build "//$pkg:walker"
  [ ! -s "$work/spawns" ] || { cat "$work/spawns"; fail "$1: a build with nothing changed ran something"; }
}
gen=$ws/bazel-bin/$pkg/_hexport

build "//$pkg:walker" @hexport//:hexportcmp
walker "$first" "first build"
for m in shape table walk route; do
  head -n1 "$gen/modules_${m}_h/$m.h" | grep -qx "#ifndef ${m^^}_H"$'\r' ||
    fail "$m.h: guard is $(head -n1 "$gen/modules_${m}_h/$m.h")"
done
[ -x "$ws/bazel-bin/external/hexport/hexportcmp" ] || fail "no hexportcmp was built"
idle "first build"

# A body change: table.h keeps its bytes, so only table.c's steps run (and
# the link).
sed -i 's/^    1, 1,$/    2, 1,/' "$ws/$pkg/table.c"
build "//$pkg:walker"
ran=$(awk '$1 != "CppLink" { print $1, $2 }' "$work/spawns" | sed 's|^\([^ ]*\) .*/\([^/]*\)$|\1 \2|' | sort | tr '\n' ' ')
[ "$ran" = "CppCompile table.pic.d HexportHeader table.h " ] || { cat "$work/spawns"; fail "a body change in table.c ran: $ran"; }
walker "$second" "after a body change"
idle "after a body change"

# A deleted header is written again.
rm -f "$gen/modules_table_h/table.h"
build "//$pkg:walker"
[ -e "$gen/modules_table_h/table.h" ] || fail "a deleted table.h was not written again"
walker "$second" "after deleting table.h"
idle "after deleting table.h"

# Hermetic steps: after bazel clean, every action comes from the cache.
bz clean >/dev/null 2>&1
build "//$pkg:walker"
[ -s "$work/spawns" ] || fail "a build after bazel clean ran no action"
! grep -v ' True$' "$work/spawns" || fail "after bazel clean, the actions above did not come from the disk cache"
walker "$second" "from the cache"
echo "bazel.sh: the build, a body change, a deleted header and the disk cache ok"

# Whether this hexport names markers and warnings after --source-name.
mkdir "$work/probe"
printf '#define EXPORT\nEXPORT int x;\n' >"$work/probe/x.c"
if (cd "$work/probe" && "$hexport" x.c "--source-name=$work/real/x.c" -L >/dev/null) &&
   grep -qF "\"$work/real/x.c\"" "$work/probe/x.h"; then
  real_names=1
else
  real_names=0
  echo "bazel.sh: hexport lacks --source-name: the names in warnings and compile errors are not checked"
fi
# A name Bazel's output gives for the source $2: from the workspace, where
# the compilers run, it must reach the source itself.
real() {
  [ "${1##*/}" = "${2##*/}" ] || fail "$3: names $1 for $2"
  [ "$real_names" = 1 ] || return 0
  [ "$1" = "$2" ] || fail "$3: names $1, not $2"
  [ -f "$ws/$1" ] || fail "$3: names $1, which does not exist in the workspace"
}

# A warning, a compile error inside a header made with -L, and a header
# with markers to hold against the CMake step's.
cat >"$ws/$pkg/entry.c" <<'C'
/* entry.c: a head split after its type */
#define EXPORT
EXPORT int
main(void)
{
    return 0;
}
C
cat >"$ws/$pkg/bad.c" <<'C'
/* bad.c: a type that stays here */
#define EXPORT
typedef int hidden;

EXPORT inline hidden twice(hidden v)
{
    return 2 * v;
}
C
printf '#include "bad.h"\nint use(void) { return twice(1); }\n' >"$ws/$pkg/usebad.c"
cat >>"$ws/$pkg/BUILD.bazel" <<'B'

load("@hexport//bazel:defs.bzl", "hexport_header")

hexport_header(name = "entry_h", src = "entry.c", warnings = True)

hexport_header(name = "bad_h", src = "bad.c", line_markers = True)

cc_library(name = "usebad", srcs = ["usebad.c"], deps = [":bad_h"])

hexport_header(name = "marked_h", src = "route.c", line_markers = True)

hexport_header(name = "prebuilt_h", src = "walk.c", hexport = "hexport-prebuilt")
B
# A prebuilt hexport in place of the one built from source.
cp "$hexport" "$ws/$pkg/hexport-prebuilt"

build "//$pkg:entry_h"
line=$(grep -a ':3:[0-9]*: warning: .*\[split-head\]' "$work/log" | head -n1) || true
[ -n "$line" ] || { cat "$work/log"; fail "Bazel's output lacks hexport's warning"; }
real "${line%%:3:*}" "$pkg/entry.c" "the warning"
echo "bazel.sh: Bazel's output shows hexport's warning"

! bz build "//$pkg:usebad" >"$work/log" 2>&1 || { cat "$work/log"; fail "a unit that includes bad.h compiled"; }
line=$(grep -aE '^[^ ]*bad\.c:5:[0-9]+: error: ' "$work/log" | head -n1) || true
[ -n "$line" ] || { cat "$work/log"; fail "no compile error at bad.c:5"; }
real "${line%%:5:*}" "$pkg/bad.c" "the compile error"
echo "bazel.sh: a compile error in a header names the source"

build "//$pkg:marked_h"
mkdir "$work/cmake"
ln -s "$ws/$pkg/route.c" "$work/cmake/route.c"
(cd "$work/cmake" && PATH="${hexport%/*}:$PATH" SHELL=/bin/sh "$hexport" route.c -C "--source-name=$ws/$pkg/route.c" -L >/dev/null)
unnamed() { sed 's/^#line \([0-9]*\) ".*"\r$/#line \1/' "$1"; }
grep -q '^#line ' "$gen/marked_h/route.h" || fail "line_markers gave no #line marker"
cmp -s <(unnamed "$gen/marked_h/route.h") <(unnamed "$work/cmake/route.h") ||
  fail "route.h differs from the CMake step's beyond the #line names"
grep -a '^#line ' "$gen/marked_h/route.h" | head -n1 | grep -qF "\"$([ "$real_names" = 1 ] && echo "$pkg/")route.c\"" ||
  fail "the #line marker names $(grep -a '^#line ' "$gen/marked_h/route.h" | head -n1)"
echo "bazel.sh: the header is the CMake step's but for the #line name"

build "//$pkg:prebuilt_h"
grep -q HexportHeader "$work/spawns" || fail "the prebuilt hexport did not run"
cmp -s "$gen/prebuilt_h/walk.h" "$gen/modules_walk_h/walk.h" || fail "the prebuilt hexport wrote another walk.h"
echo "bazel.sh: a prebuilt hexport writes the same header"
