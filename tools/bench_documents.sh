#!/usr/bin/env bash
# Times `karmitas run CASES --documents --no-reports --out DIR` (each
# calculation's HTML, PDF and Word documents), process start included, on a
# file of one case and on a file of 100 cases (both calculations, 100-point
# profiles), on all cores: the 100 cases' wall time against the one case's
# (target: at most 10 times on 15 cores; the documents are made on all the
# run's threads, one case each at a time). The best of five runs of each.
# A missed target prints "missed: WHAT FIGURE (target TARGET)"; timing alone
# never fails the script.
#   tools/bench_documents.sh [path/to/karmitas]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_documents "${1:-}"

# best FILE: the best wall time of five runs (the output directory emptied
# before each), to the millisecond: one case takes some 50 ms, which a
# time to the hundredth of a second would round by up to a tenth.
best() {
  local best_wall="" start end this
  for _ in 1 2 3 4 5; do
    rm -rf "$work/out"
    start=$(date +%s%N)
    "$program" run "$1" --documents --no-reports --out "$work/out" > /dev/null
    end=$(date +%s%N)
    this=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    if [[ -z $best_wall ]] || awk -v a="$this" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then best_wall=$this; fi
  done
  wall=$best_wall
}

cases_file 1 "$work/one.toml"
cases_file 100 "$work/hundred.toml"
best "$work/one.toml"
one=$wall
best "$work/hundred.toml"
hundred=$wall
files=$(find "$work/out" -type f | wc -l)
ratio=$(awk -v h="$hundred" -v o="$one" 'BEGIN { printf "%.1f", h / (o > 0 ? o : 0.001) }')
echo "bench_documents: one case ${one} s, 100 cases ${hundred} s ($files files, $(nproc) cores): ${ratio} times one case's"
if awk -v r="$ratio" 'BEGIN { exit !(r > 10) }'; then echo "missed: documents of 100 cases ${ratio}x one case's (target 10x)"; fi
