#!/usr/bin/env bash
# Installs what is missing, builds the default and the sanitizer builds, runs
# every test on both, then the fuzz harnesses for a short time and the
# benchmarks once. Needs no display and no standard input.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
jobs=$(nproc)

for preset in default sanitize; do
  echo "=== build: $preset"
  tools/build.sh "$preset"
  echo "=== tests: $preset"
  ctest --preset "$preset" -j "$jobs"
done

if [[ -f tools/fuzz.sh ]]; then
  echo "=== fuzz"
  KARMITAS_FUZZ_SECONDS=${KARMITAS_FUZZ_SECONDS:-20} bash tools/fuzz.sh
fi

bench=$(find build -name karmitas_bench -type f -perm -u+x 2>/dev/null | head -n 1)
if [[ -n "$bench" ]]; then
  echo "=== benchmarks"
  "$bench" --benchmark_min_time=0.05
fi
echo "=== all passed"
