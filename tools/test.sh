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
skipped=0
misses=$(mktemp)
trap 'rm -f "$misses"' EXIT

# The counts so far, and the benchmark targets missed (their "missed:" lines).
summary() {
  echo "tests: $passed passed, $failed failed, $skipped skipped"
  if [[ -s $misses ]]; then
    echo "benchmarks: $(wc -l < "$misses") targets missed:"
    sed 's/^missed: /  /' "$misses"
  fi
}

# The code's formatting: a file that differs from .clang-format is named
# and counts as a failure (the run goes on; its end status says so).
echo "=== format"
if unformatted=$(tools/check_format.sh); then
  passed=$((passed + 1))
else
  echo "=== these files differ from .clang-format (clang-format -i FILE mends them):"
  echo "$unformatted"
  failed=$((failed + 1))
fi

for preset in default sanitize; do
  echo "=== build: $preset"
  tools/build.sh "$preset"
  echo "=== tests: $preset"
  log=$(mktemp)
  status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log" || status=$?
  # ctest counts a skipped test as passed; its list of tests that did not run names them.
  total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  not_run=$(grep -c '([A-Za-z ]*Skipped)$\|(Disabled)$' "$log" || true)
  rm -f "$log"
  passed=$((passed + ${total:-0} - ${bad:-0} - not_run))
  failed=$((failed + ${bad:-0}))
  skipped=$((skipped + not_run))
  if [[ $status -ne 0 ]]; then
    failed=$((failed > 0 ? failed : 1))
    summary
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
web_skipped=$(sed -n 's/^# skipped \([0-9]*\)$/\1/p' "$log" | tail -n 1)
rm -f "$log"
passed=$((passed + ${web_passed:-0}))
failed=$((failed + ${web_failed:-0}))
skipped=$((skipped + ${web_skipped:-0}))
if [[ $status -ne 0 ]]; then
  failed=$((failed > 0 ? failed : 1))
  summary
  exit "$status"
fi

# Each fuzz harness for a bounded time (seconds per harness).
if [[ -f tools/fuzz.sh ]]; then
  echo "=== fuzz"
  bash tools/fuzz.sh "${KARMITAS_FUZZ_SECONDS:-20}"
fi

# A benchmark prints "missed: ..." for a figure off its target. Machines
# differ: a miss is reported, not enforced, but a benchmark that fails
# otherwise counts as a failed test.
bench() {
  local log status=0
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=$?
  grep '^missed:' "$log" >> "$misses" || true
  if [[ $status -ne 0 ]] && ! grep -q '^missed:' "$log"; then
    echo "=== $* failed (status $status)"
    failed=$((failed + 1))
  fi
  rm -f "$log"
}

echo "=== benchmarks"
if [[ -x build/tests/bench/karmitas_bench ]]; then
  bench build/tests/bench/karmitas_bench --benchmark_min_time=0.05
fi
if [[ -f tools/bench_keys.sh ]]; then
  bench bash tools/bench_keys.sh build/karmitas
fi
bench bash tools/bench_shots.sh build/karmitas
bench bash tools/bench_crafted_pictures.sh build/karmitas
bench bash tools/bench_batch.sh build/karmitas 10000 0.3
bench bash tools/bench_site.sh build/karmitas
echo "=== kills during report writes"
bench bash tools/kill_reports.sh build/karmitas 150
bench bash tools/bench_web.sh
if [[ $failed -eq 0 && ! -s $misses ]]; then
  echo "=== all passed"
elif [[ $failed -eq 0 ]]; then
  echo "=== the tests passed; benchmark targets missed"
else
  echo "=== failed"
fi
summary
[[ $failed -eq 0 ]]
