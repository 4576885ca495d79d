#!/usr/bin/env bash
# hexportfix on a module that holds one piece of every kind of warning, each
# beside a neighbour that must not change, with LF and with CR LF line
# ends: the preprocessed tokens stay (up to inserted "extern"s and the
# directive that becomes one), the warnings without a fix remain, a second
# run changes nothing, --dry-run changes no file and its diff applied with
# patch -p1 gives the real run's bytes; then the exit statuses, a directory
# that takes no new file, and a symbolic link. Uses the build/ tree that
# .ci/run built (BUILD_DIR to use another).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/${BUILD_DIR:-build}
fix=$build/hexportfix
hexport=$build/hexport
work=$(mktemp -d)
trap 'chattr -i "$work/locked" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "hexportfix.sh: $*" >&2; exit 1; }

# Each piece that warns comes after a neighbour of the same shape that does
# not; the neighbours' lines are listed in keep.txt.
cat >module.c <<'EOF'
// module.c - one piece of each kind
int debug = 0; // off

EXPORT #define MAX 10
EXPORT int counted;
EXPORT static int count = 0;
EXPORT using namespace std;
EXPORT int Shape::area() const;
EXPORT int area(void);
EXPORT int f(void) {
EXPORT int f2(void);
EXPORT int
main(void)
EXPORT int g(void) // does x
EXPORT int cooperator = 3;
EXPORT int a = 1, b = 2;
EXPORT const char *version(void)
{ return "1"; }
EXPORT struct node *head;
EXPORT int h(int a /* ; */)
EXPORT int k(void); // EXPORT int l(void);
EXPORT int i(void); EXPORT int j(void);
EXPORT struct pair2 { int a; };
EXPORT struct pair { int a; }
;
EXPORT
int n;
EXPORT /*x*/ int y;
#define Y 1
EXPORT /* kept */
#define Z 1
#ifndef EXPORT
EXPORT int x;
EXPORT extern int z;
#endif
EXPORT
#ifdef HAVE_X
EXPORT struct open {
int a;
EOF
cat >keep.txt <<'EOF'
EXPORT int counted;
EXPORT int area(void);
EXPORT int f2(void);
EXPORT /* kept */
#define Z 1
EXPORT extern int z;
EXPORT int k(void); // EXPORT int l(void);
EXPORT struct pair2 { int a; };
EOF
# The kinds without a fix, in the order of their lines.
left="static not-a-declaration initializer-kept lost-declarators object-defined hidden-bracket open-conditional unterminated"
fixable="directive qualified-name head-brace split-head comment-swallows body-copied second-mark unclosed-definition block-object swallowed-line ignored-text comment-copied"

# One token a line: names, numbers, literals, and each other byte.
tokens() {
  # The module ends inside an #ifdef, which cpp reports but still reads.
  { cpp -P -DEXPORT= "$1" 2>/dev/null || true; } | tr -d '\r' | python3 -c '
import re, sys
for t in re.findall(r"[A-Za-z_]\w*|\d\w*|\"(?:\\.|[^\"\\])*\"|\S", sys.stdin.read()):
    print(t)'
}

# The fixed tokens are the original ones with "extern"s inserted; the
# directive that the mark kept from being one ("# define MAX 10" among the
# tokens) is one now, and leaves the tokens.
same_tokens() {
  python3 - "$1" "$2" <<'EOF'
import sys
old = open(sys.argv[1]).read().split()
new = open(sys.argv[2]).read().split()
d = ["#", "define", "MAX", "10"]
for i in range(len(old) - 3):
    if old[i:i + 4] == d:
        del old[i:i + 4]
        break
i = 0
for t in new:
    if i < len(old) and old[i] == t:
        i += 1
    elif t != "extern":
        sys.exit("token %r where %r stood" % (t, old[i] if i < len(old) else "the end"))
if i != len(old):
    sys.exit("tokens lost from %r on" % old[i])
EOF
}

kinds_of() { tr -d '\r' <"$1" | sed -n 's/.*: warning: .*\[\(.*\)\]$/\1/p' | tr '\n' ' ' | sed 's/ $//'; }
notes_of() { tr -d '\r' <"$1" | sed -n 's/.*: note: fixed: .*\[\(.*\)\]$/\1/p' | sort | tr '\n' ' ' | sed 's/ $//'; }

check_variant() {
  local name=$1 src=$2
  mkdir "$name" && cd "$name"
  cp "$src" m.c
  cp m.c original.c
  status=0
  "$fix" m.c 2>fix.err || status=$?
  [ $status -eq 1 ] || fail "$name: status $status, not 1 (warnings without a fix remain)"
  [ "$(kinds_of fix.err)" = "$left" ] || fail "$name: warnings left: $(kinds_of fix.err)"
  [ "$(notes_of fix.err)" = "$(echo $fixable | tr ' ' '\n' | sort | tr '\n' ' ' | sed 's/ $//')" ] ||
    fail "$name: fixes noted: $(notes_of fix.err)"
  grep -q $'\r$' fix.err || fail "$name: report lines do not end in CR LF"
  tr -d '\r' <fix.err | grep -Eqv '^m\.c:[1-9][0-9]*:[1-9][0-9]*: (note: fixed|warning): ' &&
    fail "$name: a report line of another form"
  tokens original.c >old.tok
  tokens m.c >new.tok
  same_tokens old.tok new.tok || fail "$name: the tokens changed"
  while IFS= read -r line; do
    grep -qxF -- "$line$3" m.c || fail "$name: neighbour changed: $line"
  done <../keep.txt
  if [ -n "$3" ]; then
    [ "$(grep -c $'[^\r]$' m.c || true)" -eq 0 ] || fail "$name: a line lost its CR LF"
  fi
  "$hexport" m.c -W >/dev/null 2>w.err || true
  for k in $fixable; do
    grep -q "\[$k\]" w.err && fail "$name: hexport -W still warns $k"
  done
  cp m.c once.c
  "$fix" m.c 2>again.err || true
  cmp -s m.c once.c || fail "$name: a second run changed the file"
  grep -q 'note: fixed' again.err && fail "$name: a second run fixed something"
  cp original.c d.c
  mkdir -p a b
  "$fix" --dry-run d.c >d.diff 2>/dev/null || true
  cmp -s d.c original.c || fail "$name: --dry-run changed the file"
  head -n 2 d.diff | grep -qx -- '--- a/d.c' || fail "$name: diff lacks --- a/d.c"
  cp original.c patched.c
  sed -e 's#^--- a/d\.c#--- a/patched.c#' -e 's#^+++ b/d\.c#+++ b/patched.c#' d.diff |
    patch -s -p1 >/dev/null || fail "$name: patch -p1 did not apply the diff"
  cmp -s patched.c m.c || cmp -s patched.c once.c || fail "$name: the patched file differs from the fixed one"
  cd ..
}

check_variant lf "$work/module.c" ""
sed 's/$/\r/' module.c >module-crlf.c
check_variant crlf "$work/module-crlf.c" $'\r'

# Exit statuses.
printf 'EXPORT int clean;\n' >clean.c
"$fix" clean.c 2>clean.err || fail "a clean file: status $?, not 0"
[ ! -s clean.err ] || fail "a clean file: something reported"
set +e
"$fix" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no file: not status 2"
"$fix" --frobnicate clean.c >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown option: not status 2"
"$fix" --help | grep -q '^Usage: hexportfix' || fail "--help"
"$fix" --version | grep -q '^hexportfix ' || fail "--version"
cp module.c other.c
"$fix" nosuch.c other.c 2>miss.err; [ $? -eq 2 ] || fail "a missing file: not status 2"
cmp -s other.c lf/m.c || fail "a missing file stopped the others"
printf 'EXPORT int f(void) {\nint b\0;\n' >nul.c
cp nul.c nul0.c
"$fix" nul.c 2>nul.err; [ $? -eq 2 ] || fail "a NUL byte: not status 2"
cmp -s nul.c nul0.c || fail "a file with a NUL byte changed"
grep -q 'file is binary' nul.err || fail "a NUL byte: not reported"
cp module.c full.c
"$fix" --dry-run full.c >/dev/full 2>/dev/null; [ $? -eq 2 ] || fail "a diff to a full disk: not status 2"
cmp -s full.c module.c || fail "a diff to a full disk changed the file"
"$fix" /dev/full >/dev/null 2>&1; [ $? -eq 2 ] || fail "a device of endless zeros: not status 2"
cp module.c twice.c
"$fix" twice.c ./twice.c 2>twice.err
[ "$(grep -c 'note: fixed: .*\[directive\]' twice.err)" -eq 1 ] || fail "a file named twice was done twice"
set -e

# A directory that takes no new file: the immutable flag stops root too;
# where the file system has none, a file size limit of 0 stops the write.
mkdir locked
cp module.c locked/m.c
set +e
if chattr +i locked 2>/dev/null; then
  "$fix" locked/m.c 2>locked.err; status=$?
  chattr -i locked
else
  (trap '' XFSZ; ulimit -f 0; "$fix" locked/m.c 2>locked.err); status=$?
fi
set -e
[ $status -eq 2 ] || fail "an unwritable directory: status $status, not 2"
cmp -s locked/m.c module.c || fail "an unwritable directory: the file changed"
[ "$(ls -A locked)" = "m.c" ] || fail "an unwritable directory: a temporary file was left: $(ls -A locked)"

# A symbolic link stays one; its target is rewritten, its bits kept.
mkdir real
cp module.c real/m.c
chmod 640 real/m.c
ln -s real/m.c link.c
"$fix" link.c 2>/dev/null || true
[ -L link.c ] || fail "the symbolic link was replaced"
cmp -s real/m.c lf/m.c || fail "the link's target was not fixed"
[ "$(stat -c %a real/m.c)" = 640 ] || fail "the permission bits changed"
[ "$(ls -A real)" = "m.c" ] || fail "a temporary file was left beside the target"
echo "hexportfix.sh: every kind fixed or left as it should, LF and CR LF; tokens, idempotence, dry run, statuses, locked directory and link hold"
