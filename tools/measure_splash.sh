#!/usr/bin/env bash
# Measures how long the start-up splash lasts in a real window: from the
# window's mapping on an X server of its own (Xvfb) to the first key read
# (the logo, after the fade in, the hold and the fade out). The program's
# waits add up to 64 x 3 ms + 1 s + 64 x 5 ms = 1.512 s; the figure also
# holds the renderer's set-up and the drawing of the desktop.
#
#   tools/measure_splash.sh [PROGRAM] [RUNS]     (default build/karmitas, 5)
#
# Needs Xvfb (xvfb) and xev (x11-utils).
set -euo pipefail
program=$(realpath "${1:-build/karmitas}")
runs=${2:-5}
for tool in Xvfb xev; do
  command -v "$tool" >/dev/null || { echo "measure_splash: $tool is not installed" >&2; exit 2; }
done

scratch=$(mktemp -d)
cleanup() {
  [[ -n ${xev_pid:-} ]] && kill "$xev_pid" 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" number
export DISPLAY=":$number"
printf '{Enter}{Esc}\n' >"$scratch/keys.txt"

total=0
for ((run = 1; run <= runs; ++run)); do
  rm -rf "$scratch/shots" "$scratch/mapped"
  # The moment a top-level window is mapped, as the X server reports it.
  stdbuf -oL xev -root -event substructure > >(while read -r line; do
    if [[ $line == MapNotify* ]]; then date +%s.%N >"$scratch/mapped"; fi
  done) &
  xev_pid=$!
  sleep 0.3
  (cd "$scratch" && SDL_AUDIODRIVER=dummy "$program" --keys keys.txt --shots shots --clock 10:00 >/dev/null)
  kill "$xev_pid" 2>/dev/null || true
  wait "$xev_pid" 2>/dev/null || true
  xev_pid=
  first_key=$(stat -c %.9Y "$scratch/shots/0001.png")
  seconds=$(awk -v a="$(cat "$scratch/mapped")" -v b="$first_key" 'BEGIN { printf "%.3f", b - a }')
  echo "run $run: splash $seconds s"
  total=$(awk -v t="$total" -v s="$seconds" 'BEGIN { print t + s }')
done
awk -v t="$total" -v n="$runs" 'BEGIN { printf "mean of %d runs: %.3f s (the waits alone: 1.512 s)\n", n, t / n }'
