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

# Each fuzz harness for a bounded time (seconds per harness).
if [[ -f tools/fuzz.sh ]]; then
  echo "=== fuzz"
  bash tools/fuzz.sh "${KARMITAS_FUZZ_SECONDS:-20}"
fi

echo "=== benchmarks"
if [[ -x build/tests/bench/karmitas_bench ]]; then
  build/tests/bench/karmitas_bench --benchmark_min_time=0.05
fi
if [[ -f tools/bench_keys.sh ]]; then
  bash tools/bench_keys.sh build/karmitas
fi
echo "=== all passed"
