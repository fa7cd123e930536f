#!/usr/bin/env bash
# Times the program headless on a script of 10,000 key codes that walks the
# main menu (with wrap-around), the about and help windows, the calculation
# menu and its question, types into the field editors of both forms and runs
# both calculations again and again, then leaves. Reports user + system CPU
# seconds.
#   tools/bench_keys.sh [path/to/karmitas] [number-of-codes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_keys "${1:-}"
target=${2:-10000}

script="$work/keys.txt"

"$root/tools/key_walk.sh" "$target" > "$script"

cd "$work"
/usr/bin/time -f "%U %S" -o "$work/time.txt" "$program" --headless --keys "$script" --clock 10:00 > "$work/out.txt" || {
  echo "bench_keys: the walk did not end in the main menu (status $?)" >&2
  exit 1
}
read -r user sys < "$work/time.txt"
total=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
echo "bench_keys: $target key codes, user ${user} s + sys ${sys} s = ${total} s CPU"
