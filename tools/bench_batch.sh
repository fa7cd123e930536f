#!/usr/bin/env bash
# Times whole batch runs of the program, process start included, on case
# files of [[case]] entries, each with both calculations and profiles of 100
# points (n1 = 99), the emission load varied from case to case:
#   json      karmitas run CASES --json --no-reports > /dev/null (N cases, default 10,000)
#   reports   karmitas run CASES --json --out DIR > /dev/null   (DIR on the
#             disk of the temporary directory, emptied before each run; the
#             time includes the one syncfs at the end)
#   plain     tools/plain_batch.py (tomllib, the same formulas, JSON Lines)
#             against the json run on 20,000 cases, side by side: the ratio
#             of wall times on one core (--jobs 1; target: at least 20) and on
#             all cores (target: at least 100 on an idle 15-core machine)
#   split     CPU time per case of the 20,000 cases: reading (a run that
#             checks the whole file and computes one case), computing (a run
#             without outputs, less the reading), writing the JSON (the json
#             run, less the run without outputs)
#   million   1,000,000 cases to JSON: wall time (target: at most 8 s), CPU
#             time, maximum resident memory (target: at most 200 MB); skipped
#             with BENCH_BATCH_MILLION=0
# Three runs of each kind of the program (five for the side-by-side one; the
# plain script and the million once); the best wall-clock time is reported. A missed target prints a line
# "missed: WHAT FIGURE (target TARGET)"; timing alone never fails the script.
#   tools/bench_batch.sh [path/to/karmitas] [number-of-cases] [limit-seconds]
# With a limit (e.g. 0.3), a json run of N cases above it is such a miss.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_batch "${1:-}"
cases=${2:-10000}
limit=${3:-}

# measure CMD...: one run; sets wall, cpu (user + system) and rss (KB).
measure() {
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" > /dev/null
  read -r wall user sys rss < "$work/time.txt"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
}

# best CMD...: the best of $runs runs (wall, and the cpu of that run).
runs=3
best() {
  local best_wall="" best_cpu=""
  for _ in $(seq $runs); do
    [[ -n ${out_dir:-} ]] && rm -rf "$out_dir"
    measure "$@"
    if [[ -z $best_wall ]] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
      best_wall=$wall
      best_cpu=$cpu
    fi
  done
  wall=$best_wall
  cpu=$best_cpu
}

missed() { echo "missed: $*"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

file="$work/cases.toml"
cases_file "$cases" "$file"
out_dir=""
best "$program" run "$file" --json --no-reports
json=$wall
out_dir="$work/out"
best "$program" run "$file" --json --out "$out_dir"
reports=$wall
out_dir=""
lines=$("$program" run "$file" --json --no-reports | wc -l)
echo "bench_batch: $cases cases ($lines JSON lines), both calculations, 100-point profiles"
echo "bench_batch: to JSON only:            ${json} s"
echo "bench_batch: to JSON and the reports: ${reports} s ($((2 * cases)) files and one syncfs)"
if [[ -n $limit ]] && above "$json" "$limit"; then missed "batch $cases cases to JSON ${json} s (target ${limit} s)"; fi

# Side by side with the plain script, and where the CPU time goes.
n=20000
file="$work/cases20k.toml"
cases_file $n "$file"
runs=5  # the program's side of the ratio is short: the best of more runs evens out a busy machine
best "$program" run "$file" --json --no-reports
program_wall=$wall
json_cpu=$cpu
best "$program" run "$file" --json --no-reports --jobs 1
runs=3
one_core_wall=$wall
measure python3 "$root/tools/plain_batch.py" "$file"
plain_wall=$wall
times() { awk -v p="$plain_wall" -v k="$1" 'BEGIN { printf "%.0f", p / (k > 0 ? k : 0.001) }'; }
one_core=$(times "$one_core_wall")
all_cores=$(times "$program_wall")
echo "bench_batch: $n cases to JSON: tools/plain_batch.py ${plain_wall} s; karmitas on one core ${one_core_wall} s:" \
  "${one_core} times faster (target 20), on all $(nproc) cores ${program_wall} s: ${all_cores} times faster" \
  "(target 100 on an idle 15-core machine)"
if (( one_core < 20 )); then missed "batch speed on one core against the plain script ${one_core}x (target 20x)"; fi
if (( all_cores < 100 )); then
  missed "batch speed on all $(nproc) cores against the plain script ${all_cores}x (target 100x on an idle 15-core machine)"
fi
best "$program" run "$file" --no-reports --part 1/$n
read_cpu=$cpu
best "$program" run "$file" --no-reports
quiet_cpu=$cpu
awk -v n=$n -v r="$read_cpu" -v q="$quiet_cpu" -v j="$json_cpu" 'BEGIN {
  printf "bench_batch: CPU per case: %.0f us: reading %.0f us, computing %.0f us, writing the JSON %.0f us\n",
         j / n * 1e6, r / n * 1e6, (q - r) / n * 1e6, (j - q) / n * 1e6 }'

if [[ ${BENCH_BATCH_MILLION:-1} != 0 ]]; then
  n=1000000
  file="$work/cases1m.toml"
  cases_file $n "$file"
  measure "$program" run "$file" --json --no-reports
  rm -f "$file"
  mb=$((rss / 1024))
  awk -v n=$n -v w="$wall" -v c="$cpu" -v m="$mb" 'BEGIN {
    printf "bench_batch: %d cases to JSON: %s s wall, %s s CPU (%.0f us a case), %d MB resident at most\n",
           n, w, c, c / n * 1e6, m }'
  if (( mb > 200 )); then missed "batch memory for $n cases ${mb} MB (target 200 MB)"; fi
  if above "$wall" 8; then missed "batch $n cases to JSON ${wall} s (target 8 s)"; fi
fi
