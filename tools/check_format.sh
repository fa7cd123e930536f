#!/usr/bin/env bash
# Names the C++ files of the checkout that clang-format (with .clang-format)
# would change, one a line; exits 1 when there is any, 0 when none.
#
#   tools/check_format.sh [FILE...]    # default: every tracked .cpp and .h
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# > 0)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
differ=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "$file"
    differ=1
  fi
done
exit "$differ"
