#!/usr/bin/env bash
# Legibility of the small font: runs the program headless to the help window,
# cuts the help text out of the shot, scales it 2x and 4x by nearest neighbour,
# reads it with tesseract (Russian) and prints the character error rate
# (edit distance / length of the known text) for each scale. The known text is
# taken from shell/help_window.cpp; runs of blanks count as one space.
#   tools/ocr_small_font.sh [path/to/karmitas] [directory-to-keep-the-images]
# Needs tesseract-ocr, tesseract-ocr-rus and imagemagick (tools/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/script_start.sh"
start_script ocr_small_font "${1:-}"
for tool in tesseract convert iconv; do
  command -v "$tool" >/dev/null || { echo "ocr_small_font: $tool is missing (tools/setup.sh)" >&2; exit 2; }
done

keep=${2:-}

# Logo away, down twice to "ПОМОЩЬ", open it; the help window is the screen
# on which the 7th code (the last Space) is read.
printf '{Space}\n{Down}{Down}{Enter}\n{Space}\n{Esc}\n' > "$work/keys.txt"
(cd "$work" && "$program" --headless --keys keys.txt --shots shots --clock 12:00 > /dev/null)
shot="$work/shots/0007.png"

# The known text: the help lines in order, blanks squeezed, one line each.
sed -n 's/^constexpr auto kLine[0-9]* = "\(.*\)"_cp;$/\1/p' "$root/shell/help_window.cpp" |
  sed 's/  */ /g; s/^ //; s/ $//' > "$work/known.txt"
[[ -s "$work/known.txt" ]] || { echo "ocr_small_font: no help text found" >&2; exit 1; }

# Levenshtein distance of two texts, one byte per character (code page 866;
# characters code page 866 lacks become '?'), newlines compared as spaces.
cer() {
  LC_ALL=C awk -v known="$1" -v read="$2" '
    function slurp(file,   s, line) {
      s = ""
      while ((getline line < file) > 0) { gsub(/  */, " ", line); sub(/^ /, "", line); sub(/ $/, "", line); if (line != "") s = s (s == "" ? "" : " ") line }
      return s
    }
    BEGIN {
      a = slurp(known); b = slurp(read); n = length(a); m = length(b)
      for (j = 0; j <= m; ++j) prev[j] = j
      for (i = 1; i <= n; ++i) {
        cur[0] = i; ca = substr(a, i, 1)
        for (j = 1; j <= m; ++j) {
          d = prev[j - 1] + (ca != substr(b, j, 1))
          if (prev[j] + 1 < d) d = prev[j] + 1
          if (cur[j - 1] + 1 < d) d = cur[j - 1] + 1
          cur[j] = d
        }
        for (j = 0; j <= m; ++j) prev[j] = cur[j]
      }
      printf "%d %d %.1f\n", prev[m], n, 100 * prev[m] / n
    }'
}

iconv -f utf-8 -t cp866 "$work/known.txt" > "$work/known.866"
# The text area inside the window's frame, above the separator.
for scale in 2 4; do
  image="$work/help-${scale}x.png"
  convert "$shot" -crop 480x262+88+95 +repage -filter point -resize "$((scale * 100))%" "$image"
  tesseract "$image" - -l rus --psm 6 2>/dev/null > "$work/read-${scale}x.txt"
  iconv -f utf-8 -t cp866//TRANSLIT "$work/read-${scale}x.txt" > "$work/read-${scale}x.866" 2>/dev/null || true
  read -r distance length rate < <(cer "$work/known.866" "$work/read-${scale}x.866")
  echo "ocr_small_font: ${scale}x: $distance errors in $length characters, CER $rate %"
  if [[ -n "$keep" ]]; then
    mkdir -p "$keep"
    cp "$image" "$work/read-${scale}x.txt" "$keep/"
  fi
done
