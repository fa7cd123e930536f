#!/usr/bin/env bash
# Installs what is missing, builds the default and the sanitizer builds, runs
# every test on both, then the fuzz harnesses for a short time and the
# benchmarks once. Needs no display and no standard input. A stage that fails
# does not stop the later ones: the run ends with the summary, and with
# "=== failed: STAGE, ..." naming the stages that failed.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
jobs=$(nproc)

passed=0
failed=0
skipped=0
failed_stages=()
misses=$(mktemp)
skips=$(mktemp)
trap 'rm -f "$misses" "$skips"' EXIT

# A stage that failed: named at the end; counts as one failure when no test of it did.
stage_failed() {
  failed_stages+=("$1")
  if [[ ${2:-} == count ]]; then failed=$((failed + 1)); fi
}

# The skipped tests of a ctest log with their reasons (gtest's line after
# "Skipped"), each run again alone to read it.
skip_reasons() {
  local preset=$1 log=$2 name reason
  sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).* (Skipped)$/\1/p' "$log" | while IFS= read -r name; do
    # sed stops at the reason, so ctest may end on a closed pipe: not a failure.
    reason=$(ctest --preset "$preset" -R "^${name//[.\/]/.}( |\$)" -V 2>&1 | sed -n '/: Skipped$/{n;s/^[0-9]*: //;p;q}') || true
    echo "  $preset: $name: ${reason:-no reason given}" >> "$skips"
  done
}

# The benchmark targets missed (their "missed:" lines), the skipped tests'
# reasons, and last the counts, which CI reads.
summary() {
  if [[ -s $misses ]]; then
    echo "benchmarks: $(wc -l < "$misses") targets missed:"
    sed 's/^missed: /  /' "$misses"
  fi
  if [[ -s $skips ]]; then
    echo "skipped:"
    cat "$skips"
  fi
  echo "tests: $passed passed, $failed failed, $skipped skipped"
}

# The code's formatting: a file that differs from .clang-format is named
# and counts as a failure (the run goes on; its end status says so).
echo "=== format"
if unformatted=$(tools/check_format.sh); then
  passed=$((passed + 1))
else
  echo "=== these files differ from .clang-format (clang-format -i FILE mends them):"
  echo "$unformatted"
  stage_failed format count
fi

# No two headers define one class name in one namespace.
echo "=== class names"
if python3 tools/check_class_names.py; then
  passed=$((passed + 1))
else
  stage_failed "class names" count
fi

for preset in default sanitize; do
  echo "=== build: $preset"
  if ! tools/build.sh "$preset"; then
    stage_failed "build: $preset" count
    continue
  fi
  echo "=== tests: $preset"
  log=$(mktemp)
  status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log" || status=$?
  # ctest counts a skipped test as passed; its list of tests that did not run names them.
  total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  not_run=$(grep -c '([A-Za-z ]*Skipped)$\|(Disabled)$' "$log" || true)
  skip_reasons "$preset" "$log"
  rm -f "$log"
  passed=$((passed + ${total:-0} - ${bad:-0} - not_run))
  failed=$((failed + ${bad:-0}))
  skipped=$((skipped + not_run))
  if [[ $status -ne 0 ]]; then
    if [[ ${bad:-0} -gt 0 ]]; then stage_failed "tests: $preset"; else stage_failed "tests: $preset" count; fi
  fi
done

# The browser build and its tests in headless Chromium (tests/web).
echo "=== build: web"
if ! tools/web.sh; then
  stage_failed "build: web" count
else
  echo "=== tests: web"
  log=$(mktemp)
  status=0
  node --test --test-reporter=tap tests/web/browser.test.mjs 2>&1 | tee "$log" || status=$?
  web_passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  web_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  web_skipped=$(sed -n 's/^# skipped \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  # The skipped tests' reasons: node's "# SKIP reason" after their names.
  sed -n 's/^ *ok [0-9]* - \(.*\) # SKIP *\(.*\)$/  web: \1: \2/p' "$log" >> "$skips"
  rm -f "$log"
  passed=$((passed + ${web_passed:-0}))
  failed=$((failed + ${web_failed:-0}))
  skipped=$((skipped + ${web_skipped:-0}))
  if [[ $status -ne 0 ]]; then
    if [[ ${web_failed:-0} -gt 0 ]]; then stage_failed "tests: web"; else stage_failed "tests: web" count; fi
  fi
fi

# Each fuzz harness for a bounded time (seconds per harness); harnesses
# whose sources did not change are not built again.
if [[ -f tools/fuzz.sh ]]; then
  echo "=== fuzz"
  if bash tools/fuzz.sh "${KARMITAS_FUZZ_SECONDS:-20}"; then
    passed=$((passed + 1))
  else
    stage_failed fuzz count
  fi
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
    stage_failed "$*" count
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
bench bash tools/bench_documents.sh build/karmitas
bench bash tools/bench_site.sh build/karmitas
echo "=== kills during report writes"
bench bash tools/kill_reports.sh build/karmitas 150
echo "=== kills during site runs"
bench bash tools/kill_sites.sh build/karmitas 30
bench bash tools/bench_web.sh
summary_text=$(summary)
if [[ $failed -eq 0 && ${#failed_stages[@]} -eq 0 && ! -s $misses ]]; then
  echo "=== all passed"
elif [[ $failed -eq 0 && ${#failed_stages[@]} -eq 0 ]]; then
  echo "=== the tests passed; benchmark targets missed"
else
  failed=$((failed > 0 ? failed : 1))
  summary_text=$(summary)
  echo "=== failed: $(IFS=,; echo "${failed_stages[*]}" | sed 's/,/, /g')"
fi
echo "$summary_text"
[[ $failed -eq 0 ]]
