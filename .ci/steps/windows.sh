#!/usr/bin/env bash
# The Windows build: cross-built with MinGW-w64 the way README says, linked
# against no DLL but Windows' own, with the UTF-8 code page manifest, packed
# as a ZIP; then run under Wine: every golden case that is not POSIX-only,
# through the runner of the native build/ tree that .ci/run built (BUILD_DIR
# to use another), and compare mode end to end. One wineserver, in a prefix
# of its own, serves every Wine process of the step and is stopped at its
# end.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
build=$repo/${BUILD_DIR:-build}
win=$repo/build-windows
scratch=$(mktemp -d)
server=
stop() {
  if [ -n "$server" ]; then { wineserver -k && wineserver -w; } 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap stop EXIT

fail() { echo "windows.sh: $*" >&2; exit 1; }

echo "-- cross build"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null &&
  cmake --build build-windows -j4 >/dev/null

echo "-- executables"
for exe in hexport.exe hexportcmp.exe hexportfix.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$win/$exe" | awk '/DLL Name:/ { print $3 }')
  for dll in $dlls; do
    case ${dll,,} in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
      *) fail "$exe needs $dll" ;;
    esac
  done
  grep -aq '<activeCodePage[^<]*>UTF-8</activeCodePage>' "$win/$exe" || fail "$exe has no UTF-8 manifest"
done

echo "-- zip"
(cd build-windows && cpack -G ZIP -B "$scratch/zip" >/dev/null)
top=hexport-1.0.0-win64
wanted="$top/README.md
$top/bin/hexport.exe
$top/bin/hexportcmp.exe
$top/bin/hexportfix.exe
$top/doc/hexport.txt
$top/doc/hexportcmp.txt
$top/doc/hexportfix.txt"
found=$(cmake -E tar tf "$scratch/zip/$top.zip" | grep -v '/$' | sort)
[ "$found" = "$wanted" ] || fail "zip holds:
$found"

echo "-- wine"
export TMPDIR=$scratch/tmp WINEPREFIX=$scratch/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
mkdir -p "$TMPDIR" "$WINEPREFIX"
wineserver -p
server=started
# The first process lays out the prefix and starts Wine's own services. They
# outlive it, so they get none of the streams a test later reads to its end.
wine cmd /c exit </dev/null >/dev/null 2>&1
HEXPORT_WINE=$win/hexport.exe "$build/tests/golden_tests" --gtest_brief=1
bash tests/wine/endToEnd.sh "$win"
