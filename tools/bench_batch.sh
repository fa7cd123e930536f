#!/usr/bin/env bash
# Times whole batch runs of the program, process start included: a case file
# of N [[case]] entries (default 10,000), each with both calculations and
# profiles of 100 points (n1 = 99), the emission load varied from case to
# case. Three runs of each kind; the best wall-clock time is reported:
#   json      karmitas run CASES --json --no-reports > /dev/null
#   reports   karmitas run CASES --json --out DIR > /dev/null   (DIR on the
#             disk of the temporary directory, emptied before each run; the
#             time includes the one syncfs at the end)
#   tools/bench_batch.sh [path/to/karmitas] [number-of-cases] [limit-seconds]
# With a limit (e.g. 0.3), the json run's best time above it fails (status 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_batch "${1:-}"
cases=${2:-10000}
limit=${3:-}

file="$work/cases.toml"

awk -v n="$cases" 'BEGIN {
  for (k = 1; k <= n; ++k) {
    printf "[[case]]\nname = \"load-%d\"\n[case.emission]\n", k
    printf "topl = 1\nwid_t = 1\ntip_gor = 1\ntip_zlul = 3\nprom = 2\nnk = 1\nmetod = %d\n", (k % 2) + 1
    printf "Tag = 1600\nBp = %.4f\nQpn = 22836\nVg = 6.58\nNp = 0.6\nSp = 0.3\nAp = 10.2\n", 50 + (k % 1000) * 0.07
    printf "ag = 1.0\na = 1.4\na1 = 0.3\nVtr = 0\ndat = 0.04\nr = 10\ndW = 2.0\n"
    printf "Dn = 694.4445\nDf = %.4f\nnso21 = 0.2\nq3 = 0.1\nq4 = 0.5\n", 300 + (k % 1000) * 0.39
    printf "[case.dispersion]\nh = 120.1\nd = 7.2\nw0 = 18.2\nu = 6.5\ndt = 115.5\nvw0 = 6.02\ntuh = 140.1\n"
    printf "alfa = 1.4\na = 140\nbf = 1\nhx = 200\nhy = 25\nn1 = 99\n"
  }
}' > "$file"

best() {  # best wall-clock seconds of three runs of "$@"
  local best_time=""
  for _ in 1 2 3; do
    [[ -n ${out_dir:-} ]] && rm -rf "$out_dir"
    /usr/bin/time -f "%e" -o "$work/time.txt" "$@" > /dev/null
    local t
    t=$(cat "$work/time.txt")
    if [[ -z $best_time ]] || awk -v a="$t" -v b="$best_time" 'BEGIN { exit !(a < b) }'; then best_time=$t; fi
  done
  echo "$best_time"
}

out_dir=""
json=$(best "$program" run "$file" --json --no-reports)
out_dir="$work/out"
reports=$(best "$program" run "$file" --json --out "$out_dir")
lines=$("$program" run "$file" --json --no-reports | wc -l)
echo "bench_batch: $cases cases ($lines JSON lines), both calculations, 100-point profiles"
echo "bench_batch: to JSON only:            ${json} s"
echo "bench_batch: to JSON and the reports: ${reports} s ($((2 * cases)) files and one syncfs)"
if [[ -n $limit ]] && awk -v a="$json" -v b="$limit" 'BEGIN { exit !(a > b) }'; then
  echo "missed: bench_batch: the JSON run took ${json} s, target at most ${limit} s"
  exit 1
fi
