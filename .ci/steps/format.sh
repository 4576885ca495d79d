#!/usr/bin/env bash
# Every C++ file of src/ and tests/ is laid out as .clang-format says, so
# that a diff shows changes of code, never of layout. To mend a finding:
#   clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -d '' -t files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' ':!tests/golden/cases')
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files laid out as .clang-format says"
