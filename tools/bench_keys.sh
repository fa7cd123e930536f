#!/usr/bin/env bash
# Times the program headless on a script of 10,000 key codes that walks the
# main menu (with wrap-around), the about and help windows, the calculation
# menu and its question, then leaves. Reports user + system CPU seconds.
#   tools/bench_keys.sh [path/to/karmitas] [number-of-codes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath -m "${1:-$root/build/karmitas}")
target=${2:-10000}
if [[ ! -x "$program" ]]; then
  echo "bench_keys: no program at $program (build it first)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$work/keys.txt"

# One round starts and ends with the main-menu highlight on "СПРАВКА";
# each entry is "<codes> <tokens>" (arrows are two codes).
round=(
  "8 {Down} {Down} {Down} {Down}"               # around the menu
  "4 {Up} {Down}"                               # wrap upwards and back
  "2 {Enter} x"                                 # about window, closed by a key
  "3 {Down} {Enter}"                            # calculation menu
  "6 {Down} {Up} {Down}"                        # its two items with wrap-around
  "2 {Enter} n"                                 # the question, declined
  "6 {Up} {Down} {Left}"                        # leave the calculation menu
  "4 {Down} {Enter} x"                          # help window, closed by a key
  "4 {Up} {Up}"                                 # back to "СПРАВКА"
)

{
  echo "{Space}"  # removes the logo
  count=1
  while (( count < target - 1 )); do
    for step in "${round[@]}"; do
      n=${step%% *}
      (( count + n > target - 1 )) && break 2
      echo "${step#* }"
      count=$(( count + n ))
    done
  done
  # Fill up to the target with ignored codes, then leave with Esc.
  while (( count < target - 1 )); do echo "x"; count=$(( count + 1 )); done
  echo "{Esc}"
} | sed 's/ *#.*$//' > "$script"

cd "$work"
/usr/bin/time -f "%U %S" -o "$work/time.txt" "$program" --headless --keys "$script" --clock 10:00 > "$work/out.txt"
read -r user sys < "$work/time.txt"
total=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
echo "bench_keys: $target key codes, user ${user} s + sys ${sys} s = ${total} s CPU"
