#!/usr/bin/env bash
# Prints a key script of the given number of codes (default 10,000) that
# walks the main menu (with wrap-around), the about and help windows, the
# calculation menu and its question, types into the field editors of both
# forms and runs both calculations again and again, then leaves with Esc in
# the main menu. The walk of the benchmark scripts.
#   tools/key_walk.sh [number-of-codes] > keys.txt
set -euo pipefail
target=${1:-10000}

# Codes a line of tokens delivers: an arrow gives two, another named key one,
# a run of typed characters one per character.
codes_of() {
  local n=0 token
  for token in $1; do
    case "$token" in
      "{Up}"|"{Down}"|"{Left}"|"{Right}") n=$((n + 2)) ;;
      "{"*) n=$((n + 1)) ;;
      *) n=$((n + ${#token})) ;;
    esac
  done
  echo "$n"
}

enters() { local k; for ((k = 0; k < $1; ++k)); do printf '{Enter} '; done; }

# The first calculations type every value; afterwards Enter keeps them.
first_run="{Down} {Enter} {Enter}
1 {Enter} 1 {Enter} 1 {Enter} 3 {Enter} 2 {Enter} 1 {Enter} 1 {Enter}
1600 {Enter} 111.1 {Enter} 22836 {Enter} 6.58 {Enter} 0.6 {Enter} 0.3 {Enter} 10.2 {Enter}
1.0 {Enter} 1.4 {Enter} 0.3 {Enter} 0 {Enter} 0.04 {Enter} 10 {Enter} 2.0 {Enter}
694 {Enter} 667 {Enter} 0.2 {Enter} 0.1 {Enter} 0.5 {Enter} x x
{Down} {Enter}
120 {Enter} 7.2 {Enter} 18.2 {Enter} 6.5 {Enter} 115 {Enter} 6.02 {Enter} 140 {Enter}
1.4 {Enter} 160 {Enter} 1 {Enter} 200 {Enter} 25 {Enter} 20 {Enter} x
{Left} {Up}"

# One round starts and ends with the main-menu highlight on "СПРАВКА".
round=(
  "{Down} {Down} {Down} {Down}"                 # around the menu
  "{Up} {Down}"                                 # wrap upwards and back
  "{Enter} x"                                   # about window, closed by a key
  "{Down} {Enter}"                              # calculation menu
  "{Down} {Up} {Down}"                          # its two items with wrap-around
  "{Enter} $(enters 13) x"                      # a dispersion calculation, values kept
  "{Up} {Up} {Left}"                            # leave the calculation menu
  "{Down} {Enter} x"                            # help window, closed by a key
  "{Up} {Up}"                                   # back to "СПРАВКА"
  "{Down} {Enter} {Enter} 2 {Backspace} 1 {Backspace} 3 {Backspace} $(enters 26) x x {Left} {Up}"
                                                # an emission calculation, editing field 1
)

{
  echo "{Space}"  # removes the logo
  echo "$first_run"
  count=$(( 1 + $(codes_of "$first_run") ))
  while (( count < target - 1 )); do
    for step in "${round[@]}"; do
      n=$(codes_of "$step")
      (( count + n > target - 1 )) && break 2
      echo "$step"
      count=$(( count + n ))
    done
  done
  # Fill up to the target with ignored codes, then leave with Esc.
  while (( count < target - 1 )); do echo "x"; count=$(( count + 1 )); done
  echo "{Esc}"
} | sed 's/ *#.*$//'
