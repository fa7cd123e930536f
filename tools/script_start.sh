# The common start of the timing and checking scripts in tools/, sourced after
# `root` is set: `program`, the program to run (the script's first argument,
# default build/karmitas), which must exist, and `work`, a scratch directory
# removed at exit; and `cases_file N FILE`, the batch benchmarks' load variants.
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

# The load variants the batch benchmarks run: N cases of both calculations
# (100-point profiles) written to FILE.
cases_file() {  # cases_file N FILE
  awk -v n="$1" 'BEGIN {
    for (k = 1; k <= n; ++k) {
      printf "[[case]]\nname = \"load-%d\"\n[case.emission]\n", k
      printf "topl = 1\nwid_t = 1\ntip_gor = 1\ntip_zlul = 3\nprom = 2\nnk = 1\nmetod = %d\n", (k % 2) + 1
      printf "Tag = 1600\nBp = %.4f\nQpn = 22836\nVg = 6.58\nNp = 0.6\nSp = 0.3\nAp = 10.2\n", 50 + (k % 1000) * 0.07
      printf "ag = 1.0\na = 1.4\na1 = 0.3\nVtr = 0\ndat = 0.04\nr = 10\ndW = 2.0\n"
      printf "Dn = 694.4445\nDf = %.4f\nnso21 = 0.2\nq3 = 0.1\nq4 = 0.5\n", 300 + (k % 1000) * 0.39
      printf "[case.dispersion]\nh = 120.1\nd = 7.2\nw0 = 18.2\nu = 6.5\ndt = 115.5\nvw0 = 6.02\ntuh = 140.1\n"
      printf "alfa = 1.4\na = 140\nbf = 1\nhx = 200\nhy = 25\nn1 = 99\n"
    }
  }' > "$2"
}
