#!/usr/bin/env bash
# -W on a module that holds one piece of each kind of warning: each warning
# must name its line, its column and its kind, in the order they are found, and the run
# must write the same header and standard output as the run without -W,
# which writes nothing on standard error. Uses the build/ tree that .ci/run
# built (BUILD_DIR to use another).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
hexport=$root/${BUILD_DIR:-build}/hexport
# The kinds' names and texts, from the table in the code: name, then text,
# tab-separated, perhaps with more fields after them.
kinds=$root/${BUILD_DIR:-build}/warningkinds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "warnings.sh: $*" >&2; exit 1; }

"$kinds" | cut -f1,2 >kinds.tsv || fail "no table of kinds from $kinds"
[ -s kinds.tsv ] || fail "$kinds lists no kinds"

# A backslash in the name: #line markers would read it as an escape.
source='one\kinds.c'
cat >"$source" <<'EOF'
// kinds.c - one piece of each kind
int debug = 0; // off

EXPORT #define MAX 10
EXPORT static int count = 0;
EXPORT using namespace std;
EXPORT int Shape::area() const
EXPORT int f(void) {
EXPORT int
main(void)
EXPORT int g(void) // does x
EXPORT int cooperator = 3;
EXPORT int a = 1, b = 2;
EXPORT const char *version(void)
{ return "1"; }
EXPORT struct node *head;
EXPORT int h(int a /* ; */)
EXPORT int i(void); EXPORT int j(void);
EXPORT struct pair { int a; }
;
EXPORT
int n;
EXPORT /*x*/ int y;
#define Y 1
#ifndef EXPORT
EXPORT int x;
#endif
EXPORT
#ifdef HAVE_X
EXPORT struct open {
int a;
EOF

# LINE:COL, worked out by hand from the lines above.
expected="- line-marker-name
2:1 comment-copied
4:8 directive
5:8 static
6:8 not-a-declaration
7:12 qualified-name
8:20 head-brace
9:1 split-head
11:20 comment-swallows
12:23 initializer-kept
13:17 lost-declarators
14:1 body-copied
16:1 object-defined
17:23 hidden-bracket
18:21 second-mark
19:29 unclosed-definition
22:1 swallowed-line
23:14 ignored-text
26:1 block-object
30:1 unterminated
29:1 open-conditional"

"$hexport" "$source" -L >plain.out 2>plain.err || fail "the run without -W failed"
cp kinds.h plain.h
"$hexport" "$source" -L -W >warned.out 2>warned.err || fail "the run with -W failed"

[ ! -s plain.err ] || fail "the run without -W wrote on standard error"
cmp -s plain.h kinds.h || fail "-W changed the header"
cmp -s plain.out warned.out || fail "-W changed standard output"
grep -q $'\r$' warned.err || fail "warning lines do not end in CR LF"

# "SRC:LINE:COL: warning: TEXT [KIND]", or "SRC: warning: ..." without a
# line.
found=$(tr -d '\r' <warned.err | awk -v src="$source" '
  index($0, src) != 1 { print "bad source name: " $0; next }
  {
    rest = substr($0, length(src) + 1)
    line = "-"
    if (rest ~ /^:[1-9][0-9]*:[1-9][0-9]*: warning: /) {
      line = rest; sub(/^:/, "", line); sub(/: warning: .*/, "", line)
    }
    else if (rest !~ /^: warning: /) { print "bad form: " $0; next }
    kind = $NF
    gsub(/[][]/, "", kind)
    print line " " kind
  }')
if [ "$found" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$found") >&2 || true
  fail "the warnings are not the ones expected (left: expected, right: found)"
fi

# Kinds that need a module of their own: one a C source never shows, and
# one whose piece must be the module's last.
side() {
  local name=$1 text=$2 want=$3
  printf "$text" >"$name"
  "$hexport" "$name" -W >/dev/null 2>"$name.err" || fail "the run on $name failed"
  [ "$(tr -d '\r' <"$name.err" | sed 's/: warning: .* \[/ [/')" = "$want" ] ||
    fail "$name gave $(cat "$name.err"), not $want"
  cat "$name.err" >>warned.err
  sideKinds+=$'\n'"${want##*[}"
}
sideKinds=
side ns.cpp 'namespace geo {\nEXPORT int area(int w, int h);\n}\n' "ns.cpp:2:1 [namespace]"
side kr.c 'EXPORT int add(a, b)\nint a; int b;\n{ return a + b; }\n' "kr.c:1:1 [old-style-definition]"

# The modules show every kind of the table once, each with its table's text.
shown=$( (echo "$found" | cut -d' ' -f2; echo "${sideKinds#?}" | tr -d ']') | sort)
listed=$(cut -f1 kinds.tsv | sort)
if [ "$shown" != "$listed" ]; then
  diff <(echo "$listed") <(echo "$shown") >&2 || true
  fail "the module does not show each kind of the table once (left: table, right: shown)"
fi
wrong=$(tr -d '\r' <warned.err | awk -F'\t' '
  NR == FNR { text[$1] = $2; next }
  {
    kind = $0; sub(/.* \[/, "", kind); sub(/\]$/, "", kind)
    line = $0; sub(/ \[[^]]*\]$/, "", line); sub(/^.*: warning: /, "", line)
    if (line != text[kind]) print
  }' kinds.tsv -)
[ -z "$wrong" ] || fail "warning texts that are not the table's:
$wrong"
echo "warnings.sh: $(($(echo "$expected" | wc -l) + 2)) warnings, each on its line and column; header and output unchanged"
