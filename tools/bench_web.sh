#!/usr/bin/env bash
# Speed of the browser build in headless Chromium: page load to the first
# splash frame (target below 1 s) and key press to the next drawn frame
# (target below 16 ms). Builds build-web/ first when it is missing.
# Usage: tools/bench_web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build-web/index.html ]]; then
  tools/web.sh
fi
tools/setup.sh
node tests/web/bench.mjs
