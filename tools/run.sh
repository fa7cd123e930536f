#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in a window.
# Arguments are passed to the program (e.g. tools/run.sh --scale 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --program
"$root/tools/build.sh" default
exec "$root/build/karmitas" "$@"
