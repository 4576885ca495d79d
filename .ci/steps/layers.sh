#!/usr/bin/env bash
# The includes of src/ point down the layer order written in HACKING.md,
# and close no circle (.ci/layers.py). Then the check must bite: on small
# trees made here, each with one fault, it must fail and name that fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
layers() { python3 "$root/.ci/layers.py" "$@"; }
layers

work=$(mktemp -d "${TMPDIR:-/tmp}/hexport-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "layers.sh: $*" >&2; exit 1; }

# tree NAME FILE=INCLUDE...: a tree in $work/NAME/src; each FILE=INCLUDE
# adds the line #include "INCLUDE" to FILE, and FILE= makes FILE alone.
tree() {
  local dir=$work/$1/src entry file target
  shift
  for entry; do
    file=${entry%%=*}
    target=${entry#*=}
    mkdir -p "$dir/$(dirname "$file")"
    if [ -n "$target" ]; then
      printf '#include "%s"\n' "$target" >>"$dir/$file"
    else
      : >>"$dir/$file"
    fi
  done
}

# bites NAME FINDING: the check fails on tree NAME and says FINDING.
bites() {
  local status=0
  layers --src "$work/$1/src" 2>"$work/$1.err" || status=$?
  [ "$status" = 1 ] || fail "$1: the check ended with status $status, not 1"
  grep -qF -- "$2" "$work/$1.err" || { cat "$work/$1.err" >&2; fail "$1: no finding \"$2\""; }
}

tree good source/text.h= source/text.cpp=source/text.h streams/byteOutput.h= \
  setup/setup.cpp=source/text.h setup/setup.cpp=streams/byteOutput.h \
  hexportcmp/main.cpp=streams/byteOutput.h run.cpp=setup/setup.h setup/setup.h=
layers --src "$work/good/src" >/dev/null || fail "a tree that keeps the order fails"

tree up source/text.h=setup/setup.h setup/setup.h=
bites up 'src/source/text.h:1: #include "setup/setup.h" points up the layer order'

tree sideways hexportcmp/main.cpp=diagnostics/diagnostics.h diagnostics/diagnostics.h=
bites sideways 'src/hexportcmp/main.cpp:1: #include "diagnostics/diagnostics.h" sideways'

tree into-program run.cpp=hexportcmp/compareFiles.h hexportcmp/compareFiles.h=
bites into-program 'src/run.cpp:1: #include "hexportcmp/compareFiles.h" sideways into the program folder'

tree headers source/a.h=source/b.h source/b.h=source/a.h
bites headers 'circle of includes: src/source/a.h:1 includes "source/b.h", src/source/b.h:1 includes "source/a.h"'

# No file includes itself, yet each unit uses the other.
tree units source/a.h= source/b.h= source/a.cpp=source/b.h source/b.cpp=source/a.h
bites units 'circle of includes: src/source/a.cpp:1 includes "source/b.h", src/source/b.cpp:1 includes "source/a.h"'

tree unnamed lexer/lexer.h=
bites unnamed 'src/lexer/: a room the layer order does not name'

tree missing source/text.cpp=source/gone.h
bites missing 'src/source/text.cpp:1: #include "source/gone.h" names no file of src/'

echo "layers: the check fails on each of 7 broken trees"
