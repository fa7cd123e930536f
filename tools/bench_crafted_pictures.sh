#!/usr/bin/env bash
# A crafted picture library must not slow the screens down: its member
# "1.pbr" (the main-menu picture) claims 4096x4096 pixels with 65,535 bytes
# per plane row and brings enough runs of 63 for all of them, so that every
# check of the data's length passes. The program refuses it by its header.
# Times a walk of 20 main-menu moves with that library and with the shipped
# one (each walk run 10 times, CPU seconds) and fails when the crafted walk
# takes more than 3 times as long.
#   tools/bench_crafted_pictures.sh [path/to/karmitas]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script bench_crafted_pictures "${1:-}"
shipped="$(dirname "$program")/pelmar.lib"
if [[ ! -e "$shipped" ]]; then
  echo "bench_crafted_pictures: $shipped is missing (build the program first)" >&2
  exit 2
fi

mkdir -p "$work/shipped" "$work/crafted"
cp "$shipped" "$work/shipped/pelmar.lib"

# Little-endian bytes of a number as printf escapes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() { printf '%s%s' "$(le16 $(($1 & 65535)))" "$(le16 $(($1 >> 16)))"; }
zeros() { head -c "$1" /dev/zero; }

runs=$(( (65535 * 4 * 4096 + 62) / 63 ))
length=$(( 128 + 2 * runs ))
{
  printf '\x70'; zeros 121                                  # library header
  printf '\x01%s\x00' '1       .PBR'; printf "$(le32 $length)"; zeros 66   # member header
  printf '\x0a\x05\x01\x01'; zeros 4                        # ZSoft, version 5, RLE, 1 bit per plane
  printf "$(le16 4095)$(le16 4095)"; zeros 53               # 4096 x 4096
  printf '\x04'; printf "$(le16 65535)"; zeros 60           # 4 planes, 65,535 bytes per plane row
  { yes $'\xff\x55' | tr -d '\n' | head -c $((2 * runs)) || true; }  # runs of 63
  tail -c +123 "$shipped"                                   # the shipped members after it
} > "$work/crafted/pelmar.lib"

keys="$work/walk.txt"
{
  echo "{Space}"
  for _ in $(seq 20); do echo "{Down}"; done
  echo "{Esc}"
} > "$keys"

# CPU seconds (user + system) of ten walks in the directory $1.
walk() {
  local dir=$1 TIMEFORMAT='%3U %3S' times
  cd "$dir"
  times=$( { time for _ in $(seq 10); do "$program" --headless --keys "$keys" --clock 10:00 > /dev/null; done; } 2>&1 )
  awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%.3f", f[1] + f[2] }'
}

with_shipped=$(walk "$work/shipped")
with_crafted=$(walk "$work/crafted")
ratio=$(awk -v a="$with_shipped" -v b="$with_crafted" 'BEGIN { printf "%.2f", (a > 0 ? b / a : (b > 0 ? 99 : 1)) }')
echo "bench_crafted_pictures: 10 walks of 20 menu moves: shipped library ${with_shipped} s, crafted library ${with_crafted} s CPU (ratio ${ratio}, at most 3)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 3) }' || { echo "missed: bench_crafted_pictures: ratio ${ratio}, target at most 3"; exit 1; }
