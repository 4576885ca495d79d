#!/usr/bin/env bash
# Every C++ file of src/ and tests/ is laid out as .clang-format says, so
# that a diff shows changes of code, never of layout. To mend a finding:
#   clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' | grep -v '^tests/golden/cases/')
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files laid out as .clang-format says"
