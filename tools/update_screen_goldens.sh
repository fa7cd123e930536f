#!/usr/bin/env bash
# Rewrites the golden screen images (tests/screens/golden/*.png) from the
# program as it is built now, then lists the ones that changed. Look at every
# changed image before committing it.
# Usage: tools/update_screen_goldens.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)" --target karmitas test_screens
KARMITAS_UPDATE_GOLDEN=1 "$build/tests/test_screens" --gtest_brief=1
git -C "$root" status --short -- tests/screens/golden
