#!/usr/bin/env bash
# Kills the program at random moments while it writes its reports again and
# again, and checks what a kill may leave:
#  - vybros.out and rasseiv.out are always the old or the complete new text
#    (every calculation of the script writes the same bytes) and keep their
#    mode (vybros.out is made 0600 first);
#  - SIGTERM and SIGINT leave no temporary file;
#  - SIGKILL may leave one, but none remains once the next run has written
#    its reports.
#   tools/kill_reports.sh [path/to/karmitas] [number-of-kills]
set -euo pipefail
set -m  # background runs keep the default SIGINT action
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script kill_reports "${1:-}"
trials=${2:-300}

keys="$work/keys.txt"
enters() { local k; for ((k = 0; k < $1; ++k)); do printf '{Enter} '; done; }
{
  echo "{Space}"
  echo "{Down} {Enter} {Enter}"
  echo "1 {Enter} 1 {Enter} 1 {Enter} 3 {Enter} 2 {Enter} 1 {Enter} 1 {Enter}"
  echo "1600 {Enter} 111.1 {Enter} 22836 {Enter} 6.58 {Enter} 0.6 {Enter} 0.3 {Enter} 10.2 {Enter}"
  echo "1.0 {Enter} 1.4 {Enter} 0.3 {Enter} 0 {Enter} 0.04 {Enter} 10 {Enter} 2.0 {Enter}"
  echo "694 {Enter} 667 {Enter} 0.2 {Enter} 0.1 {Enter} 0.5 {Enter} x x"
  echo "{Down} {Enter}"
  echo "120 {Enter} 7.2 {Enter} 18.2 {Enter} 6.5 {Enter} 115 {Enter} 6.02 {Enter} 140 {Enter}"
  echo "1.4 {Enter} 160 {Enter} 1 {Enter} 200 {Enter} 25 {Enter} 20 {Enter} x"
  # Both calculations again with the kept values, twenty times.
  for _ in $(seq 20); do
    echo "{Up} {Enter} $(enters 26) x x"
    echo "{Down} {Enter} $(enters 13) x"
  done
  echo "{Left} {Up} {Esc}"
} > "$keys"

run() { (cd "$1" && exec "$program" --headless --keys "$keys" --clock 10:00 > /dev/null 2>&1); }
leftovers() { find "$1" -maxdepth 1 -name '*.out.tmp-*' | wc -l; }

mkdir -p "$work/reference" "$work/trial"
start=$(date +%s%N)
run "$work/reference" || { echo "kill_reports: the script does not end in the main menu" >&2; exit 1; }
duration_ms=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
for report in vybros.out rasseiv.out; do
  [[ -s "$work/reference/$report" ]] || { echo "kill_reports: the script wrote no $report" >&2; exit 1; }
  cp "$work/reference/$report" "$work/trial/$report"
done
chmod 600 "$work/trial/vybros.out"

signals=(KILL TERM INT)
exec 3>&2  # the checks' messages; the shell's own notes of killed jobs are dropped
failures=0 killed=0 left_by_kill=0
for ((i = 0; i < trials; ++i)); do
  signal=${signals[i % 3]}
  before=$(leftovers "$work/trial")
  (cd "$work/trial" && exec "$program" --headless --keys "$keys" --clock 10:00 > /dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v r="$RANDOM" -v d="$duration_ms" 'BEGIN { printf "%.4f", r / 32768 * d / 1000 }')"
  kill -s "$signal" "$pid" 2> /dev/null || true
  status=0
  wait "$pid" || status=$?
  (( status > 128 )) && killed=$((killed + 1))
  for report in vybros.out rasseiv.out; do
    if ! cmp -s "$work/reference/$report" "$work/trial/$report"; then
      echo "kill_reports: after SIG$signal $report is neither the old nor the complete report" >&3
      failures=$((failures + 1))
    fi
  done
  if [[ $(stat -c %a "$work/trial/vybros.out") != 600 ]]; then
    echo "kill_reports: after SIG$signal vybros.out lost its mode 600" >&3
    failures=$((failures + 1))
  fi
  after=$(leftovers "$work/trial")
  if [[ $signal == KILL ]]; then
    (( after > before )) && left_by_kill=$((left_by_kill + after - before))
  elif (( after > before )); then
    echo "kill_reports: SIG$signal left a temporary report file" >&3
    failures=$((failures + 1))
  fi
done 2> /dev/null

# The next whole run removes what the killed runs left.
run "$work/trial"
remaining=$(leftovers "$work/trial")
if (( remaining > 0 )); then
  echo "kill_reports: $remaining temporary report files remain after a whole run" >&2
  failures=$((failures + 1))
fi
echo "kill_reports: $trials kills ($killed during the run), $left_by_kill temporary files left by SIGKILL, $remaining after the next run, $failures failures"
(( failures == 0 ))
