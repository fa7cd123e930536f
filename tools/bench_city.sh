#!/usr/bin/env bash
# Times a city-sized site run of the program: 10,000 sources (8,000 stacks
# and 2,000 areas at fixed pseudo-random places over 20 km × 20 km), three
# substances and a group, a 401 × 401 grid, the worst wind at every node.
# Reports the wall and CPU time, the peak memory and the CPU time per
# source·node·layer, and "missed: ..." when the run takes above 60 s (on 15
# cores). Then the same site in 4 parts (--part K/4, one after another) joined
# by `karmitas merge`, whose outputs must equal the single run's.
#   tools/bench_city.sh [path/to/karmitas]
# BENCH_CITY_SOURCES=N changes the number of sources (a quick try: 1000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_city "${1:-}"

sources=${BENCH_CITY_SOURCES:-10000}
file="$work/city.toml"
awk -v sources="$sources" 'BEGIN {
  seed = 424242
  printf "[site]\nname = \"city\"\nmethod = \"МРР-2017\"\nA = 160\neta = 1\nTv = 24\nu_max = 6\n"
  printf "[grid]\nx0 = -10000\ny0 = -10000\nwidth = 20000\nheight = 20000\nstep = 50\n"
  printf "[[substance]]\ncode = \"0301\"\npdk = 0.2\nF = 1\nbackground = 0.03\n"
  printf "[[substance]]\ncode = \"0330\"\npdk = 0.5\nF = 1\nbackground = 0.02\n"
  printf "[[substance]]\ncode = \"2908\"\npdk = 0.3\nF = 3\n"
  printf "[[group]]\ncode = \"6009\"\nsubstances = [\"0301\", \"0330\"]\n"
  areas = int(sources / 5)
  for (k = 1; k <= sources; ++k) {
    x = -9500 + 19000 * next_random(); y = -9500 + 19000 * next_random()
    if (k <= sources - areas) {
      printf "[[source]]\nname = \"S%d\"\nx = %.1f\ny = %.1f\nH = %.1f\nD = %.2f\nw0 = %.1f\nTg = %.0f\n", k, x, y,
        8 + 112 * next_random(), 0.3 + 2.5 * next_random(), 2 + 15 * next_random(), 20 + 180 * next_random()
      printf "emissions = { \"0301\" = %.3f, \"0330\" = %.3f }\n", 0.01 + next_random(), 0.01 + 2 * next_random()
    } else {
      a = 6.2832 * next_random(); len = 20 + 180 * next_random()
      printf "[[source]]\nname = \"A%d\"\nkind = \"area\"\nx1 = %.1f\ny1 = %.1f\nx2 = %.1f\ny2 = %.1f\nwidth = %.1f\n", k,
        x, y, x + len * cos(a), y + len * sin(a), 10 + 60 * next_random()
      printf "H = %.1f\nD = 1\nw0 = 0\nTg = 24\n", 2 + 8 * next_random()
      printf "emissions = { \"2908\" = %.3f }\n", 0.01 + 0.5 * next_random()
    }
  }
  printf "[[point]]\nname = \"Центр\"\nx = 0\ny = 0\n"
}
function next_random() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }' > "$file"

nodes=$((401 * 401))
/usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$program" run "$file" --out "$work/whole" > /dev/null
read -r wall user sys peak_kb < "$work/time.txt"
cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
per=$(awk -v c="$cpu" -v n="$nodes" -v s="$sources" 'BEGIN { printf "%.2f", c * 1e9 / (n * s * 4) }')
echo "bench_city: $sources sources, 3 substances and a group, 401 x 401 grid, worst wind at every node"
echo "bench_city: whole run ${wall} s wall, ${cpu} s CPU on $(nproc) cores, $((peak_kb / 1024)) MB at most;" \
  "${per} ns CPU a source, node and layer"
if awk -v a="$wall" 'BEGIN { exit !(a > 60) }'; then
  echo "missed: the city site run took ${wall} s, above 60 s (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
fi

if "$program" run --help 2>/dev/null | grep -q -- '--part' && "$program" --help 2>/dev/null | grep -q 'merge'; then
  start=$(date +%s.%N)
  for k in 1 2 3 4; do "$program" run "$file" --part "$k/4" --out "$work/parts" > /dev/null; done
  "$program" merge "$work"/parts/site.part-*-of-4 --out "$work/merged" > /dev/null
  end=$(date +%s.%N)
  echo "bench_city: in 4 parts one after another and merged: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }') s wall"
  # cairo numbers its surfaces over the process and dates each PDF: those
  # differ between any two runs, so they are left out of the comparison.
  comparable() { LC_ALL=C sed -E 's/surface[0-9]+/surface/g; s/CreationDate \(D:[0-9]+Z\)/CreationDate ()/' "$1"; }
  same_outputs() {
    diff -r -x '*.svg' -x '*.pdf' "$1" "$2" > /dev/null || return 1
    for f in "$1"/*.svg "$1"/*.pdf; do
      [ -f "$2/${f##*/}" ] && cmp -s <(comparable "$f") <(comparable "$2/${f##*/}") || return 1
    done
  }
  if same_outputs "$work/whole" "$work/merged"; then
    echo "bench_city: the merged outputs equal the single run's"
  else
    echo "missed: the merged outputs differ from the single run's"
  fi
fi
