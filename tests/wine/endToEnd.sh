#!/usr/bin/env bash
# The Windows build as a user runs it, under Wine: hexport.exe -C with
# Wine's cmd.exe and the real hexportcmp.exe, hostile and UTF-8 names,
# SHELL naming a POSIX shell instead, and hard links that lead to the
# source. Run by .ci/steps/windows.sh, which starts the one wineserver and
# sets WINEPREFIX, TMPDIR, WINEDEBUG and a UTF-8 locale for every Wine
# process.
#   tests/wine/endToEnd.sh BUILD-WINDOWS-DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" "$work/stub"
cd "$work/run"

fail() { echo "endToEnd.sh: $*" >&2; exit 1; }
banner="hexport 1.0 - writes a module's header from its EXPORT marks"
lines() { printf '%s\r\n' "$@"; }
# Everything in the directory, one name a line.
listing() { ls -A | LC_ALL=C sort; }
expectListing() { [ "$(listing)" = "$(printf '%s\n' "$@" | LC_ALL=C sort)" ] || fail "$what: left $(listing | tr '\n' '|')"; }

# hx ARGS...: hexport.exe with its standard output and error captured.
hx() {
  status=0
  wine "$bin/hexport.exe" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
}
expectRun() {  # status, then the lines of standard output; standard error empty
  [ "$status" = "$1" ] || fail "$what: status $status"
  shift
  lines "$@" | cmp -s - "$work/out" || fail "$what: standard output $(od -c "$work/out" | head -5)"
  [ ! -s "$work/err" ] || fail "$what: standard error $(cat "$work/err")"
}

# Wine sets COMSPEC to its cmd.exe; a SHELL would take its place. The
# compare tool is found on the Windows PATH.
unset SHELL
export WINEPATH="Z:${bin//\//\\}"

what="created"
printf '// util.c\nEXPORT int count;\n' >util.c
hx util.c -C
expectRun 0 "$banner" "util.c -> util.h" "util.h was updated"
lines "#ifndef UTIL_H" "#define UTIL_H" "" "// util.h" "" "extern int count;" "" "#endif" | cmp -s - util.h ||
  fail "$what: header $(od -c util.h | head)"
expectListing util.c util.h

what="unchanged"
touch -d @1000000000 util.h
hx util.c -C
expectRun 0 "$banner" "util.c -> util.h" "util.h is unchanged"
[ "$(stat -c %Y util.h)" = 1000000000 ] || fail "$what: timestamp changed"
expectListing util.c util.h

what="changed"
printf '// util.c\nEXPORT int count;\nEXPORT int total;\n' >util.c
hx util.c -C
expectRun 0 "$banner" "util.c -> util.h" "util.h was updated"
[ "$(stat -c %Y util.h)" != 1000000000 ] || fail "$what: timestamp kept"
grep -q $'^extern int total;\r$' util.h || fail "$what: header lacks the new line"
expectListing util.c util.h
rm util.c util.h

# The names reach hexportcmp byte for byte, which its own report shows, and
# run nothing: a command that ran would leave a file behind, and so would
# %CANARY% if cmd.exe expanded it and the quotes broke. (Windows names
# cannot hold < > | " * ? : at all.)
export CANARY='x"&echo ran>ran.txt&"x'
for stem in '%PATH%' '%CANARY%' 'a%%b%' 'a&b' 'a^b' 'a^^%b' 'a!b' '!PATH!' '(x)' 'two  blanks' \
            ' lead' 'a;b' 'a,b=c' 'модуль' 'Ж%CANARY%!x!'; do
  what="cmd.exe, name $stem"
  printf 'EXPORT int x;\n' >"$stem.c"
  hx "$stem.c" -C
  expectRun 0 "$banner" "$stem.c -> $stem.h" "$stem.h was updated"
  expectListing "$stem.c" "$stem.h"
  rm "$stem.c" "$stem.h"
done

# A POSIX shell from SHELL gets the command as one argument, split off by
# the Windows rules; the stub shows what the shell handed on.
cat >"$work/stub/hexportcmp" <<'STUB'
#!/bin/sh
printf '%s\0' "$@" >"$RECORD"
STUB
chmod +x "$work/stub/hexportcmp"
export RECORD=$work/record
for stem in "a'b" 'x$HOME`id`' 'two  blanks' 'a&b;c' '%PATH%' 'модуль' 'a!b^c'; do
  what="/bin/sh, name $stem"
  printf 'EXPORT int x;\n' >"$stem.c"
  PATH="$work/stub:$PATH" SHELL=/bin/sh hx "$stem.c" -C
  expectRun 0 "$banner" "$stem.c -> $stem.h"
  printf '%s\0' "$stem.h" "$stem.h\$\$" | cmp -s - "$RECORD" || fail "$what: got $(tr '\0' '|' <"$RECORD")"
  rm -f "$stem.c" "$stem.h\$\$" "$RECORD"
done

# Volume and file index: a hard link to the source is the source.
what="hard link"
mkdir src
printf 'EXPORT int x;\n' >src/m
ln src/m m
hx src/m
[ "$status" = 1 ] || fail "$what: status $status"
grep -q 'output file "m" is the source file' "$work/err" || fail "$what: $(cat "$work/err")"
[ "$(cat m)" = "EXPORT int x;" ] || fail "$what: source changed"
printf 'x\r\n' >u.h
ln u.h 'u.h$$'
status=0
wine "$bin/hexportcmp.exe" u.h 'u.h$$' >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q '"u.h" and "u.h$$" are the same file' "$work/err" || fail "hexportcmp, hard links: $(cat "$work/err")"

# hexportcmp.exe beside hexport.exe is found with nothing on the Windows
# PATH; a copy of hexport.exe alone finds none, and cmd.exe's 9009 says so.
unset WINEPATH
rm -rf ./*
what="beside"
printf 'EXPORT int x;\n' >util.c
hx util.c -C
expectRun 0 "$banner" "util.c -> util.h" "util.h was updated"
expectListing util.c util.h
what="alone"
mkdir "$work/lone"
cp "$bin/hexport.exe" "$work/lone/hexport.exe"
rm util.h
status=0
wine "$work/lone/hexport.exe" util.c -C >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" = 1 ] || fail "$what: status $status"
tail -n 1 "$work/err" | grep -q ': line 0 (END): header "util.h" not updated, the new text is in "util.h\$\$": ".*cmd.exe" found no command hexportcmp (exit status 9009)'$'\r''$' ||
  fail "$what: $(cat "$work/err")"
expectListing util.c 'util.h$$'
what="no interpreter"
rm 'util.h$$'
SHELL='C:\no\such\sh.exe' hx util.c -C
[ "$status" = 1 ] || fail "$what: status $status"
grep -q 'not updated, the new text is in "util.h\$\$": cannot start "C:\\no\\such\\sh.exe": ' "$work/err" ||
  fail "$what: $(cat "$work/err")"
expectListing util.c 'util.h$$'

for tool in hexport hexportcmp; do
  status=0
  wine "$bin/$tool.exe" --version >"$work/out" 2>"$work/err" </dev/null || status=$?
  what="$tool --version"
  expectRun 0 "$tool 1.0.0"
done
echo "endToEnd.sh: ok"
