#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (only those
# missing), using sudo when not run as root. With --program: only what
# building and starting the program needs (tools/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
program_only=false
[[ "${1:-}" == --program ]] && program_only=true

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libpng-dev zlib1g-dev libcli11-dev
  libtomlplusplus-dev nlohmann-json3-dev rapidjson-dev libtbb-dev
  libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  console-setup-linux hershey-fonts-data
)
# The site maps (maps/): cairo and pango, and a font with Cyrillic.
packages+=(libcairo2-dev libpango1.0-dev fonts-dejavu-core)
# Word files (libzip), and the GIS files: projections (PROJ) and the GeoPackage (GDAL).
packages+=(libzip-dev libproj-dev libgdal-dev)
if ! $program_only; then
# The map tests read their PDFs back (pdfinfo, pdftotext); the documents'
# and workbook's tests read them back too.
packages+=(poppler-utils python3-openpyxl)
# The Word files read back (python3-docx), the GIS files opened by GDAL's
# own tools (gdal-bin), a site split over parts (GNU parallel).
packages+=(python3-docx gdal-bin parallel)
# The small font's legibility measurement (tools/ocr_small_font.sh).
packages+=(tesseract-ocr tesseract-ocr-rus imagemagick)
# The browser build and its tests (tools/web.sh, tests/web); npm only where
# no npm comes with the machine's node.
packages+=(emscripten nodejs chromium)
command -v npm >/dev/null || packages+=(npm)
# The window tests start their own X server, with and without a small window
# manager, and type through XTEST; the splash script watches the server (xev).
packages+=(xvfb twm xdotool x11-utils)
# The fuzz harnesses are built with clang's libFuzzer.
if [[ -f tools/fuzz.sh ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The format check (tools/check_format.sh).
packages+=(clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  # Another install running holds the package manager's locks: wait for it
  # (up to 10 minutes) instead of failing.
  apt_get() {
    local log
    log=$(mktemp)
    for _ in $(seq 60); do
      if "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" </dev/null 2> "$log"; then
        cat "$log" >&2
        rm -f "$log"
        return 0
      fi
      cat "$log" >&2
      grep -q 'Could not get lock\|Unable to acquire the dpkg frontend lock' "$log" || { rm -f "$log"; return 1; }
      echo "setup.sh: another install holds the package manager's lock; waiting" >&2
      sleep 10
    done
    rm -f "$log"
    return 1
  }
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests' npm packages, as locked (puppeteer-core drives the
# Debian chromium; it downloads no browser).
if ! $program_only && [[ -f tests/web/package-lock.json ]] && { [[ ! -d tests/web/node_modules/puppeteer-core ]] || [[ ! -d tests/web/node_modules/pngjs ]]; }; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi
