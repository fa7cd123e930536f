#!/usr/bin/env bash
# Kills site runs at random moments, two different sites taking turns to
# write into one directory, and checks what a stop may leave:
#  - the directory holds the files of one run: exactly the names of one of
#    the two sites, with that site's field.csv, never a mix;
#  - SIGTERM and SIGINT end the run with status 143 and 130 (or 0 when it had
#    finished) and one line "karmitas: stopped by SIG... after ...", and leave
#    no temporary directory (the kills fall after the run took the signals
#    over; one that comes as the process ends, its site written whole, may
#    end it without the line);
#  - SIGKILL may leave one, but none remains once the next run has finished.
#   tools/kill_sites.sh [path/to/karmitas] [number-of-kills]
set -euo pipefail
set -m  # background runs keep the default SIGINT action
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script kill_sites "${1:-}"
trials=${2:-30}

# Site a: one substance; site b: two and their group, so their file sets differ.
site() {
  printf '[site]\nname = "%s"\nmethod = "МРР-2017"\nA = 160\neta = 1\nTv = 25\nu_max = 7\n' "$1"
  printf '[grid]\nx0 = -1500\ny0 = -1500\nwidth = 3000\nheight = 3000\nstep = 50\n'
  printf '[[substance]]\ncode = "0301"\nname = "Азота диоксид"\npdk = 0.2\nF = 1\n'
  if [[ $1 == b ]]; then
    printf '[[substance]]\ncode = "0330"\nname = "Серы диоксид"\npdk = 0.5\nF = 1\n'
    printf '[[group]]\ncode = "6009"\nsubstances = ["0301", "0330"]\n'
  fi
  for k in 1 2 3; do
    printf '[[source]]\nname = "Труба %s"\nx = %s\ny = 0\nH = 40\nD = 1.5\nw0 = 10\nTg = 140\n' "$k" "$((k * 150 - 300))"
    if [[ $1 == b ]]; then printf 'emissions = { "0301" = 4.0, "0330" = 7.0 }\n'; else printf 'emissions = { "0301" = 5.0 }\n'; fi
  done
}
site a > "$work/a.toml"
site b > "$work/b.toml"

names() { (cd "$1" && ls -A | sort | tr '\n' ' '); }
leftovers() { find "$work" -maxdepth 1 -name '.trial.karmitas-new-*' | wc -l; }

for s in a b; do
  start=$(date +%s%N)
  "$program" run "$work/$s.toml" --out "$work/ref-$s" > /dev/null 2>&1 || { echo "kill_sites: site $s does not run" >&2; exit 1; }
  duration_ms=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
done
"$program" run "$work/a.toml" --out "$work/trial" > /dev/null 2>&1
# Until the run has read its file and taken the stop signals over (what a run
# refused for an option takes, with room to spare), a signal ends the process
# as it ends any other: the kills fall after that.
start_ms=0
for _ in 1 2 3; do
  start=$(date +%s%N)
  "$program" run "$work/b.toml" --out "$work/refused" --csv > /dev/null 2>&1 || true
  took=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
  (( took > start_ms )) && start_ms=$took
done
start_ms=$((start_ms * 2))
(( duration_ms > start_ms )) || duration_ms=$((start_ms + 1))

signals=(TERM INT KILL)
declare -A status_of=([TERM]=143 [INT]=130)
exec 3>&2  # the checks' messages; the shell's own notes of killed jobs are dropped
failures=0 killed=0 left_by_kill=0
for ((i = 0; i < trials; ++i)); do
  signal=${signals[i % 3]}
  s=$([[ $((i / 3 % 2)) == 0 ]] && echo b || echo a)
  before=$(leftovers)
  "$program" run "$work/$s.toml" --out "$work/trial" > /dev/null 2> "$work/err" &
  pid=$!
  sleep "$(awk -v r="$RANDOM" -v d="$duration_ms" -v s="$start_ms" 'BEGIN { printf "%.4f", (s + r / 32768 * (d - s)) / 1000 }')"
  kill -s "$signal" "$pid" 2> /dev/null || true
  status=0
  wait "$pid" || status=$?
  (( status > 128 )) && killed=$((killed + 1))
  now=$(names "$work/trial")
  if [[ $now == "$(names "$work/ref-a")" ]]; then
    was=a
  elif [[ $now == "$(names "$work/ref-b")" ]]; then
    was=b
  else
    echo "kill_sites: after SIG$signal the directory holds neither site's files: $now" >&3
    failures=$((failures + 1))
    continue
  fi
  if ! cmp -s "$work/trial/field.csv" "$work/ref-$was/field.csv"; then
    echo "kill_sites: after SIG$signal the files of site $was come with another field.csv" >&3
    failures=$((failures + 1))
  fi
  if [[ $signal != KILL ]]; then
    if [[ $status != 0 && $status != "${status_of[$signal]}" ]]; then
      echo "kill_sites: SIG$signal ended the run with status $status" >&3
      failures=$((failures + 1))
    fi
    # A signal that comes once the site is written, as the process ends, has
    # nothing left to stop: the directory then holds this run's site whole.
    if [[ $status != 0 ]] && [[ $(grep -c "^karmitas: stopped by SIG$signal after " "$work/err") != 1 ]] &&
      ! [[ $was == "$s" && $(grep -c "^karmitas: stopped" "$work/err") == 0 ]]; then
      echo "kill_sites: SIG$signal: no one line 'stopped by SIG$signal after ...': $(cat "$work/err")" >&3
      failures=$((failures + 1))
    fi
    if (( $(leftovers) > before )); then
      echo "kill_sites: SIG$signal left a temporary directory" >&3
      failures=$((failures + 1))
    fi
  else
    (( $(leftovers) > before )) && left_by_kill=$((left_by_kill + $(leftovers) - before))
  fi
done 2> /dev/null

# The next whole run removes what killed runs left.
"$program" run "$work/a.toml" --out "$work/trial" > /dev/null 2>&1
remaining=$(leftovers)
if (( remaining > 0 )); then
  echo "kill_sites: $remaining temporary directories remain after a whole run" >&2
  failures=$((failures + 1))
fi
echo "kill_sites: $trials kills ($killed during the run), $left_by_kill temporary directories left by SIGKILL, $remaining after the next run, $failures failures"
(( failures == 0 ))
