#!/usr/bin/env bash
# Times `karmitas run CASES --documents --no-reports --out DIR` (each
# calculation's HTML, PDF and Word documents), process start included, on a
# file of one case and on a file of 100 cases (both calculations, 100-point
# profiles), on all cores: the 100 cases' wall time against the one case's
# (target: at most 10 times on 15 cores; the documents are made on all the
# run's threads, one case each at a time). The best of three runs of each.
# A missed target prints "missed: WHAT FIGURE (target TARGET)"; timing alone
# never fails the script.
#   tools/bench_documents.sh [path/to/karmitas]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_documents "${1:-}"

# best FILE: the best wall time of three runs (the output directory emptied before each).
best() {
  local best_wall=""
  for _ in 1 2 3; do
    rm -rf "$work/out"
    /usr/bin/time -f "%e" -o "$work/time.txt" "$program" run "$1" --documents --no-reports --out "$work/out" > /dev/null
    local this
    read -r this < "$work/time.txt"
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
