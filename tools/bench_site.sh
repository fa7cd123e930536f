#!/usr/bin/env bash
# Times a whole site run of the program, process start and files included: a
# site of 100 sources (a fixed pseudo-random layout over 3 km × 3 km, heights
# 8 to 120 m), NO2 and SO2 and their group 6009, a 201 × 201 grid, the worst
# wind at every node. Three runs; the best wall-clock time is reported, and
# "missed: ..." when it is above the target of 2 s (on 15 cores).
#   tools/bench_site.sh [path/to/karmitas]
# The evaluations a second and the comparison with the scan on a sample of
# nodes: build/tests/bench/karmitas_bench --benchmark_filter=Site
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_site "${1:-}"

file="$work/site.toml"
awk 'BEGIN {
  seed = 12345
  printf "[site]\nname = \"bench\"\nmethod = \"МРР-2017\"\nA = 160\neta = 1\nTv = 20\nu_max = 7\n"
  printf "[grid]\nx0 = -2000\ny0 = -2000\nwidth = 4000\nheight = 4000\nstep = 20\n"
  printf "[[substance]]\ncode = \"0301\"\npdk = 0.2\nF = 1\nbackground = 0.02\n"
  printf "[[substance]]\ncode = \"0330\"\npdk = 0.5\nF = 1\nbackground = 0.01\n"
  printf "[[group]]\ncode = \"6009\"\nsubstances = [\"0301\", \"0330\"]\n"
  for (k = 1; k <= 100; ++k) {
    printf "[[source]]\nname = \"S%d\"\nx = %.1f\ny = %.1f\nH = %.1f\nD = %.2f\nw0 = %.1f\nTg = %.0f\n", k,
      -1500 + 3000 * next_random(), -1500 + 3000 * next_random(), 8 + 112 * next_random(),
      0.3 + 2.5 * next_random(), 2 + 15 * next_random(), 20 + 180 * next_random()
    printf "emissions = { \"0301\" = %.3f, \"0330\" = %.3f }\n", 0.05 + 3 * next_random(), 0.05 + 5 * next_random()
  }
  printf "[[point]]\nname = \"P\"\nx = 0\ny = 0\n"
}
function next_random() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }' > "$file"

best=""
for _ in 1 2 3; do
  rm -rf "$work/out"
  /usr/bin/time -f "%e %U" -o "$work/time.txt" "$program" run "$file" --out "$work/out" > /dev/null
  read -r t cpu < "$work/time.txt"
  if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t best_cpu=$cpu; fi
done
echo "bench_site: 100 sources, 2 substances and a group, 201 x 201 grid, worst wind at every node"
echo "bench_site: whole run ${best} s wall, ${best_cpu} s CPU on $(nproc) cores (field.csv $(wc -c < "$work/out/field.csv") bytes)"
if awk -v a="$best" 'BEGIN { exit !(a > 2) }'; then
  echo "missed: the site run took ${best} s, above 2 s (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
fi
