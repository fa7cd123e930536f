#!/usr/bin/env bash
# Builds the program for a web browser into build-web/: index.html, page.js
# and karmitas.js (the WebAssembly and pelmar.lib embedded), a folder that
# works opened from file:// as well as from any static web server.
#
# The font tables and pelmar.lib come from a native build's generators
# (build-web-native/, which also holds the native program the browser tests
# compare with); Emscripten then builds the program (build-web-wasm/).
# Installs what is missing first (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/setup.sh
jobs=$(nproc)
native=${KARMITAS_WEB_NATIVE_BUILD:-$root/build-web-native}
wasm=${KARMITAS_WEB_WASM_BUILD:-$root/build-web-wasm}
out=$root/build-web
# Debian's Emscripten tools need Debian's node modules (acorn, ...).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

echo "=== web: native generators ($native)"
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DKARMITAS_TESTS=OFF -DKARMITAS_BENCHMARKS=OFF \
  -DKARMITAS_WINDOW=OFF >/dev/null
cmake --build "$native" -j "$jobs" --target karmitas picture_library

echo "=== web: Emscripten ($wasm)"
emcmake cmake -S . -B "$wasm" -DCMAKE_BUILD_TYPE=Release -DKARMITAS_TESTS=OFF -DKARMITAS_BENCHMARKS=OFF \
  -DKARMITAS_NATIVE_BUILD="$native" >/dev/null
cmake --build "$wasm" -j "$jobs"

rm -rf "$out"
mkdir -p "$out"
cp "$wasm"/site/index.html "$wasm"/site/page.js "$wasm"/site/karmitas.js "$out"/

size=$(du -sb "$out" | cut -f1)
# The forms, the site calculation and its map screen, the documents' HTML
# and pelmar.lib, in one file the page loads at once.
limit=$((3 * 1024 * 1024))
echo "build-web/: $size bytes"
if ((size >= limit)); then
  echo "web.sh: build-web/ is $size bytes, over the 3 MB budget" >&2
  exit 1
fi
echo "Open $out/index.html in a browser (or serve build-web/ from any static web server)."
