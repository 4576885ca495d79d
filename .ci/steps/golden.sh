#!/usr/bin/env bash
# The golden case folders are exactly what tests/golden/make_cases.py
# writes: they are written again, and any difference from the commit (a
# changed, missing or stale file, or one that is not committed) fails the
# step. Cases whose folder does not begin with "g-" are made by hand and
# left as they are. make_cases.py takes the kinds of warning from the
# warningkinds program of the build/ tree that .ci/run built (BUILD_DIR to
# use another).
set -euo pipefail
cd "$(dirname "$0")/../.."
cases=tests/golden/cases

fail() { echo "golden.sh: $*" >&2; exit 1; }

export HEXPORT_WARNING_KINDS=$PWD/${BUILD_DIR:-build}/warningkinds
python3 tests/golden/make_cases.py >/dev/null || fail "make_cases.py failed"
git diff --exit-code --stat -- "$cases" >&2 ||
  fail "the case folders differ from what make_cases.py writes; run it and commit them"
# Ignored files too: the runner would read them as part of a case.
uncommitted=$(git ls-files --others -- "$cases")
[ -z "$uncommitted" ] || fail "files in the case folders that are not committed:
$uncommitted"
echo "golden.sh: $(ls "$cases" | wc -l) case folders, each as make_cases.py writes it or made by hand"
