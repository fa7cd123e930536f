#!/usr/bin/env bash
# Installs what is missing, builds the default and the sanitizer builds, runs
# every test on both, then the fuzz harnesses for a short time and the
# benchmarks once. Needs no display and no standard input.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
jobs=$(nproc)

passed=0
failed=0
for preset in default sanitize; do
  echo "=== build: $preset"
  tools/build.sh "$preset"
  echo "=== tests: $preset"
  log=$(mktemp)
  status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log" || status=$?
  total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  rm -f "$log"
  passed=$((passed + ${total:-0} - ${bad:-0}))
  failed=$((failed + ${bad:-0}))
  if [[ $status -ne 0 ]]; then
    echo "tests: $passed passed, $((failed > 0 ? failed : 1)) failed"
    exit "$status"
  fi
done

# The browser build and its tests in headless Chromium (tests/web).
echo "=== build: web"
tools/web.sh
echo "=== tests: web"
log=$(mktemp)
status=0
node --test --test-reporter=tap tests/web/browser.test.mjs 2>&1 | tee "$log" || status=$?
web_passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -n 1)
web_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -n 1)
rm -f "$log"
passed=$((passed + ${web_passed:-0}))
failed=$((failed + ${web_failed:-0}))
if [[ $status -ne 0 ]]; then
  echo "tests: $passed passed, $((failed > 0 ? failed : 1)) failed"
  exit "$status"
fi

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
# Their targets (at most 5 and 3 times) are reported, not enforced: a busy
# machine must not fail the tests on time alone.
bash tools/bench_shots.sh build/karmitas || true
bash tools/bench_crafted_pictures.sh build/karmitas || true
bash tools/bench_batch.sh build/karmitas 10000 0.3 || true
bash tools/bench_site.sh build/karmitas || true
echo "=== kills during report writes"
bash tools/kill_reports.sh build/karmitas 150
bash tools/bench_web.sh
echo "=== all passed"
echo "tests: $passed passed, $failed failed"
