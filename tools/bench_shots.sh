#!/usr/bin/env bash
# The cost of --shots: CPU seconds, user and system time together (writing
# and linking the files is system time), of the benchmark walk of 1,000 key
# codes (tools/key_walk.sh) with --shots into a fresh directory against the
# same walk without, each run 5 times. Prints "missed: bench_shots: ratio <ratio>
# (target 5)" when the walk with shots takes more than 5 times as long; a
# missed target is reported, not a failure.
#   tools/bench_shots.sh [path/to/karmitas] [number-of-codes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_shots "${1:-}"
target=${2:-1000}

keys="$work/keys.txt"
"$root/tools/key_walk.sh" "$target" > "$keys"
cd "$work"

# User and system CPU seconds of five walks, and their sum; "shots" gives
# each walk a fresh shot directory.
walks() {
  local TIMEFORMAT='%3U %3S' times
  times=$( { time for k in 1 2 3 4 5; do
    if [[ $1 == shots ]]; then
      "$program" --headless --keys "$keys" --clock 10:00 --shots "$work/shots$k" > /dev/null
    else
      "$program" --headless --keys "$keys" --clock 10:00 > /dev/null
    fi
  done; } 2>&1 )
  awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%.3f %.3f %.3f\n", f[1], f[2], f[1] + f[2] }'
}

read -r without_user without_system without < <(walks plain)
read -r with_user with_system with < <(walks shots)
shots=$(find "$work/shots1" -name '*.png' | wc -l)
written=$(find "$work/shots1" -name '*.png' -printf '%i\n' | sort -u | wc -l)
ratio=$(awk -v a="$without" -v b="$with" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 99) }')
echo "bench_shots: 5 walks of $target key codes: ${without} s CPU without shots (user ${without_user}, system" \
     "${without_system}), ${with} s with (user ${with_user}, system ${with_system}), $shots shots each" \
     "(${written} of them written, the rest hard links to an equal earlier one); ratio ${ratio}, at most 5"
if awk -v r="$ratio" 'BEGIN { exit !(r > 5) }'; then echo "missed: bench_shots: ratio ${ratio}, target at most 5"; fi
