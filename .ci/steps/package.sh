#!/usr/bin/env bash
# The Debian package, the install tree and the manual pages, from the build/
# tree that .ci/run configured and built (BUILD_DIR to use another).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wanted="usr/bin/hexport
usr/bin/hexport-header
usr/bin/hexportcmp
usr/bin/hexportfix
usr/share/man/man1/hexport.1
usr/share/man/man1/hexportcmp.1
usr/share/man/man1/hexportfix.1"

fail() { echo "package.sh: $*" >&2; exit 1; }

echo "-- manual pages"
for page in man/hexport.1 man/hexportcmp.1 man/hexportfix.1; do
  warnings=$(groff -ww -man -z "$page" 2>&1) || fail "groff failed on $page"
  [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
done

echo "-- debian package"
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/hexport_*.deb)
# Exactly the three tools, Meson's step and the tools' pages in bin and man1; other parts of the
# project may add files elsewhere.
found=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' |
  grep -E '^usr/(bin|share/man/man1)/.' | sort)
[ "$found" = "$(sort <<<"$wanted")" ] || fail "package holds, in bin and man1:
$found"
dpkg-deb -f "$deb" Package | grep -qx hexport || fail "package name"

echo "-- install tree"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
while read -r file; do
  [ -f "$work/prefix/${file#usr/}" ] || fail "install lacks ${file#usr/}"
done <<<"$wanted"

# The installed pair works together: the second run keeps the header.
mkdir "$work/run"
printf '// m.c\nEXPORT int m;\n' >"$work/run/m.c"
(
  cd "$work/run"
  export PATH="$work/prefix/bin:$PATH"
  hexport m.c -C | tr -d '\r' | grep -qx 'm.h was updated' || fail "first -C run"
  hexport m.c -C | tr -d '\r' | grep -qx 'm.h is unchanged' || fail "second -C run"
  [ ! -e 'm.h$$' ] || fail 'm.h$$ left behind'
)
echo "package.sh: $(basename "$deb") ok"
