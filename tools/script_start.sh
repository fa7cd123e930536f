# The common start of the timing and checking scripts in tools/, sourced after
# `root` is set: `program`, the program to run (the script's first argument,
# default build/karmitas), which must exist, and `work`, a scratch directory
# removed at exit.
#   start_script NAME "${1:-}"
start_script() {
  program=$(realpath -m "${2:-$root/build/karmitas}")
  if [[ ! -x "$program" ]]; then
    echo "$1: no program at $program (build it first)" >&2
    exit 2
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
