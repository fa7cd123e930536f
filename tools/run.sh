#!/usr/bin/env bash
# Installs what is missing, builds what starting the program needs (the
# program, its window module, pelmar.lib and the picture tool karmitas-piclib,
# so that `cmake --install build` installs what the README lists; no tests),
# and starts the program in a window. Arguments are passed to the program
# (e.g. tools/run.sh --scale 2). When no source changed since the last build
# it made, the program starts at once: the check is one walk of the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stamp="$root/build/.run-stamp"
# Newer than the stamp: a source, a CMake file, the pictures or the set-up.
changed() {
  [[ -f $stamp && -x $root/build/karmitas ]] || return 0
  [[ -n $(find "$root" \( -path "$root/build*" -o -path "$root/.git" -o -name node_modules \) -prune -o \
            -newer "$stamp" -type f -print -quit) ]]
}
if changed; then
  "$root/tools/setup.sh" --program
  cd "$root"
  started=$(mktemp)
  trap 'rm -f "$started"' EXIT
  cmake --preset default >/dev/null
  targets=(karmitas picture_library karmitas-piclib)
  # The window module, where the build makes it (KARMITAS_WINDOW).
  if grep -q '^KARMITAS_WINDOW:BOOL=ON$' build/CMakeCache.txt; then targets+=(karmitas-window); fi
  cmake --build --preset default -j "$(nproc)" --target "${targets[@]}"
  # The stamp is the time the build started: a file changed during it counts next time.
  touch -r "$started" "$stamp"
  rm -f "$started"
fi
exec "$root/build/karmitas" "$@"
