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

cases_file() {  # cases_file N FILE
  awk -v n="$1" 'BEGIN {
    for (k = 1; k <= n; ++k) {
      printf "[[case]]\nname = \"load-%d\"\n[case.emission]\n", k
      printf "topl = 1\nwid_t = 1\ntip_gor = 1\ntip_zlul = 3\nprom = 2\nnk = 1\nmetod = %d\n", (k % 2) + 1
      printf "Tag = 1600\nBp = %.4f\nQpn = 22836\nVg = 6.58\nNp = 0.6\nSp = 0.3\nAp = 10.2\n", 50 + (k % 1000) * 0.07
      printf "ag = 1.0\na = 1.4\na1 = 0.3\nVtr = 0\ndat = 0.04\nr = 10\ndW = 2.0\n"
      printf "Dn = 694.4445\nDf = %.4f\nnso21 = 0.2\nq3 = 0.1\nq4 = 0.5\n", 300 + (k % 1000) * 0.39
      printf "[case.dispersion]\nh = 120.1\nd = 7.2\nw0 = 18.2\nu = 6.5\ndt = 115.5\nvw0 = 6.02\ntuh = 140.1\n"
      printf "alfa = 1.4\na = 140\nbf = 1\nhx = 200\nhy = 25\nn1 = 99\n"
    }
  }' > "$2"
}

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
