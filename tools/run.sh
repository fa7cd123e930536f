#!/usr/bin/env bash
# Installs what is missing, builds what starting the program needs (the
# program, its window module and pelmar.lib; no tests), and starts the
# program in a window. Arguments are passed to the program (e.g.
# tools/run.sh --scale 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --program
cd "$root"
cmake --preset default >/dev/null
targets=(karmitas picture_library)
# The window module, where the build makes it (KARMITAS_WINDOW).
if grep -q '^KARMITAS_WINDOW:BOOL=ON$' build/CMakeCache.txt; then targets+=(karmitas-window); fi
cmake --build --preset default -j "$(nproc)" --target "${targets[@]}"
exec "$root/build/karmitas" "$@"
