// Build-time generator of the small stroked font: writes a C++ table of
// strokes for each code page 866 byte.
//
//   km_font_hershey_table <hershey-font-dir> <out.cpp>
//
// The Latin and Cyrillic letters are drawn on the pixel grid (kGridLetters);
// digits, punctuation and signs come from rowmans.jhf, the simplex Roman of
// Debian's hershey-fonts-data. Every advance is a whole number of 3-pixel
// steps. Everything else (box drawing, control codes) draws nothing and
// advances like a space.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/cp866.h"
#include "platform/font_tables.h"

namespace {

struct Segment {
  int x0, y0, x1, y1;
};

struct Glyph {
  int left = -8, right = 8;  // Hershey side bearings (x of the left and right edge)
  std::vector<Segment> segments;
  bool present = false;
};

// Hershey y of the cap line (the baseline is at 9).
constexpr int kCapLine = -12;

// A .jhf file: 96 glyphs for ASCII 32-127. Each record is a 5-column number,
// a 3-column count of coordinate pairs (the first pair is the left and right
// edge), then the pairs as letters offset from 'R'; " R" lifts the pen.
// Long records may continue on the next lines.
std::vector<Glyph> load_jhf(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<Glyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 8) continue;
    const int pairs = std::stoi(line.substr(5, 3));
    std::string data = line.substr(8);
    std::string more;
    while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, more)) data += more;
    if (static_cast<int>(data.size()) < 2 * pairs) throw std::runtime_error("truncated glyph in " + path);
    Glyph g;
    g.present = true;
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    bool pen_down = false;
    int px = 0, py = 0;
    for (int k = 1; k < pairs; ++k) {
      const char a = data[2 * k], b = data[2 * k + 1];
      if (a == ' ' && b == 'R') {
        pen_down = false;
        continue;
      }
      const int x = a - 'R', y = b - 'R';
      if (pen_down) g.segments.push_back({px, py, x, y});
      px = x;
      py = y;
      pen_down = true;
    }
    glyphs.push_back(g);
  }
  if (glyphs.size() < 95) throw std::runtime_error("too few glyphs in " + path);
  return glyphs;
}

// Hershey units that the renderer turns into the given pixel (scale num/den,
// rounded as it rounds): the one nearest the exact inverse.
int units_for_pixel(int pixel, int num, int den) {
  const int guess = static_cast<int>(std::lround(double(pixel) * den / num));
  for (int d : {0, 1, -1, 2, -2})
    if (km::font_tables::div_round((guess + d) * num, den) == pixel) return guess + d;
  throw std::runtime_error("no unit for pixel " + std::to_string(pixel));
}

// The letters drawn on the pixel grid. At 8 pixel rows for a capital and 6
// for the lower case, the Hershey curves collapse into blobs (а, е, в and о
// alike, ч like ц, s like g) and their side bearings make the gaps between
// letters uneven, so the letters are straight strokes between pixel centres,
// in the manner of the 5x7 screen fonts. x is the pixel column: a letter
// takes columns 0-4 of a 6-pixel cell and the sixth stays empty between
// letters. y is the pixel row from the cap line: 0 the top of the capitals
// and of the ascenders, 2 the x-height, 7 the baseline, 9 the lowest
// descender, -1 and -2 the accents. A polyline is "x,y x,y ...", polylines
// are separated by ';', a single point is a dot.
struct GridLetter {
  char32_t code;
  int cell;  // advance in pixels, a multiple of kStrokeScaleXNum
  const char* strokes;
};

constexpr GridLetter kGridLetters[] = {
    {U'A', 6, "0,7 0,2 2,0 4,2 4,7; 0,4 4,4"},
    {U'B', 6, "0,0 3,0 4,1 4,2 3,3 0,3; 3,3 4,4 4,6 3,7 0,7 0,0"},
    {U'C', 6, "4,1 3,0 1,0 0,1 0,6 1,7 3,7 4,6"},
    {U'D', 6, "0,0 3,0 4,1 4,6 3,7 0,7 0,0"},
    {U'E', 6, "4,0 0,0 0,7 4,7; 0,3 3,3"},
    {U'F', 6, "4,0 0,0 0,7; 0,3 3,3"},
    {U'G', 6, "4,1 3,0 1,0 0,1 0,6 1,7 3,7 4,6 4,4 2,4"},
    {U'H', 6, "0,0 0,7; 4,0 4,7; 0,3 4,3"},
    {U'I', 6, "1,0 3,0; 2,0 2,7; 1,7 3,7"},
    {U'J', 6, "4,0 4,6 3,7 1,7 0,6"},
    {U'K', 6, "0,0 0,7; 4,0 1,3 4,6 4,7"},
    {U'L', 6, "0,0 0,7 4,7"},
    {U'M', 6, "0,7 0,0 2,2 4,0 4,7; 2,2 2,3"},
    {U'N', 6, "0,7 0,0 4,7 4,0"},
    {U'O', 6, "1,0 3,0 4,1 4,6 3,7 1,7 0,6 0,1 1,0"},
    {U'P', 6, "0,7 0,0 3,0 4,1 4,3 3,4 0,4"},
    {U'Q', 6, "1,0 3,0 4,1 4,6 3,7 1,7 0,6 0,1 1,0; 2,5 4,7"},
    {U'R', 6, "0,7 0,0 3,0 4,1 4,3 3,4 0,4; 2,4 4,6 4,7"},
    {U'S', 6, "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,6 3,7 1,7 0,6"},
    {U'T', 6, "0,0 4,0; 2,0 2,7"},
    {U'U', 6, "0,0 0,6 1,7 3,7 4,6 4,0"},
    {U'V', 6, "0,0 0,4 2,7 4,4 4,0"},
    {U'W', 6, "0,0 0,6 1,7 2,6 3,7 4,6 4,0; 2,3 2,6"},
    {U'X', 6, "0,0 4,7; 4,0 0,7"},
    {U'Y', 6, "0,0 0,1 2,3 2,7; 4,0 4,1 2,3"},
    {U'Z', 6, "0,0 4,0 4,1 0,6 0,7 4,7"},
    {U'a', 6, "1,2 3,2 4,3 4,7; 4,4 1,4 0,5 0,6 1,7 4,7"},
    {U'b', 6, "0,0 0,7 3,7 4,6 4,3 3,2 0,2"},
    {U'c', 6, "4,3 3,2 1,2 0,3 0,6 1,7 3,7 4,6"},
    {U'd', 6, "4,0 4,7 1,7 0,6 0,3 1,2 4,2"},
    {U'e', 6, "0,4 4,4 4,3 3,2 1,2 0,3 0,6 1,7 4,7"},
    {U'f', 6, "3,0 2,0 1,1 1,7; 0,2 3,2"},
    {U'g', 6, "4,6 1,6 0,5 0,3 1,2 4,2 4,8 3,9 0,9"},
    {U'h', 6, "0,0 0,7; 1,3 2,2 3,2 4,3 4,7"},
    {U'i', 3, "1,0; 1,2 1,7"},
    {U'j', 3, "1,0; 1,2 1,8 0,9"},
    {U'k', 6, "0,0 0,7; 4,2 2,4 1,4; 2,4 4,6 4,7"},
    {U'l', 3, "1,0 1,7"},
    {U'm', 6, "0,2 0,7; 0,2 1,2 2,3 2,7; 2,3 3,2 4,3 4,7"},
    {U'n', 6, "0,2 0,7; 1,3 2,2 3,2 4,3 4,7"},
    {U'o', 6, "1,2 3,2 4,3 4,6 3,7 1,7 0,6 0,3 1,2"},
    {U'p', 6, "0,9 0,2 3,2 4,3 4,6 3,7 0,7"},
    {U'q', 6, "4,9 4,2 1,2 0,3 0,6 1,7 4,7"},
    {U'r', 6, "0,2 0,7; 1,3 2,2 3,2 4,3"},
    {U's', 6, "4,2 1,2 0,3 1,4 3,4 4,5 4,6 3,7 0,7"},
    {U't', 6, "1,1 1,6 2,7 3,7; 0,2 3,2"},
    {U'u', 6, "0,2 0,6 1,7 3,7 4,6; 4,2 4,7"},
    {U'v', 6, "0,2 0,4 2,7 4,4 4,2"},
    {U'w', 6, "0,2 0,6 1,7 2,6 3,7 4,6 4,2; 2,4 2,6"},
    {U'x', 6, "0,2 4,7; 4,2 0,7"},
    {U'y', 6, "0,2 0,6 1,7 4,7; 4,2 4,8 3,9 0,9"},
    {U'z', 6, "0,2 4,2 0,7 4,7"},
    {U' ', 3, ""},
    // Digits: 0 narrower than O; 6 opens on a slant, unlike б.
    {U'0', 6, "1,0 2,0 3,1 3,6 2,7 1,7 0,6 0,1 1,0"},
    {U'1', 6, "1,1 2,0 2,7; 1,7 3,7"},
    {U'2', 6, "0,1 1,0 3,0 4,1 4,2 0,6 0,7 4,7"},
    {U'3', 6, "0,1 1,0 3,0 4,1 4,2 3,3 2,3; 3,3 4,4 4,6 3,7 1,7 0,6"},
    {U'4', 6, "3,7 3,0 0,3 0,5 4,5"},
    {U'5', 6, "4,0 0,0 0,3 3,3 4,4 4,6 3,7 1,7 0,6"},
    {U'6', 6, "3,0 2,0 0,2 0,6 1,7 3,7 4,6 4,4 3,3 0,3"},
    {U'7', 6, "0,0 4,0 4,1 1,4 1,7"},
    {U'8', 6, "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0; 1,3 0,4 0,6 1,7 3,7 4,6 4,4 3,3"},
    {U'9', 6, "4,4 1,4 0,3 0,1 1,0 3,0 4,1 4,5 2,7 1,7"},
    // The punctuation and signs of the screens' texts; the rest is Hershey's.
    {U'.', 3, "0,6 1,6 1,7 0,7 0,6"},
    {U',', 3, "0,6 1,6 1,7 0,8; 0,7"},
    {U':', 3, "0,2 1,2 1,3 0,3 0,2; 0,6 1,6 1,7 0,7 0,6"},
    {U';', 3, "0,2 1,2 1,3 0,3 0,2; 0,6 1,6 1,7 0,8; 0,7"},
    {U'\'', 3, "1,0 1,2"},
    {U'"', 6, "1,0 1,2; 3,0 3,2"},
    {U'(', 3, "1,0 0,1 0,6 1,7"},
    {U')', 3, "0,0 1,1 1,6 0,7"},
    {U'-', 6, "0,4 4,4"},
    {U'+', 6, "0,4 4,4; 2,2 2,6"},
    {U'=', 6, "0,3 4,3; 0,5 4,5"},
    {U'/', 6, "4,0 0,7"},
    {U'%', 6, "0,0 1,0 1,1 0,1 0,0; 4,1 0,6; 3,6 4,6 4,7 3,7 3,6"},
    // The Cyrillic letters not drawn like Latin ones (see kLatinTwins).
    {U'Б', 6, "4,0 0,0 0,7 3,7 4,6 4,4 3,3 0,3"},
    {U'Г', 6, "4,0 0,0 0,7"},
    {U'Д', 6, "0,9 0,6 1,5 1,0 4,0 4,9; 0,7 4,7"},
    {U'Ж', 6, "2,0 2,7; 0,0 0,2 1,3 3,3 4,2 4,0; 0,7 0,4 1,3; 4,7 4,4 3,3"},
    {U'З', 6, "0,1 1,0 3,0 4,1 4,2 3,3 1,3; 3,3 4,4 4,6 3,7 1,7 0,6"},
    {U'И', 6, "0,0 0,7 4,0 4,7"},
    {U'Й', 6, "0,0 0,7 4,0 4,7; 1,-2 2,-1 3,-2"},
    {U'Л', 6, "0,7 1,6 1,0 4,0 4,7"},
    {U'П', 6, "0,7 0,0 4,0 4,7"},
    {U'У', 6, "0,0 0,2 1,3 4,3; 4,0 4,6 3,7 0,7"},
    {U'Ф', 6, "2,0 2,7; 1,1 3,1 4,2 4,4 3,5 1,5 0,4 0,2 1,1"},
    {U'Ц', 6, "0,0 0,7 4,7 4,9; 3,0 3,7"},
    {U'Ч', 6, "0,0 0,3 1,4 4,4; 4,0 4,7"},
    {U'Ш', 6, "0,0 0,7 4,7 4,0; 2,0 2,7"},
    {U'Щ', 6, "0,0 0,7 4,7 4,9; 4,0 4,7; 2,0 2,7"},
    {U'Ъ', 6, "0,0 1,0 1,7 3,7 4,6 4,4 3,3 1,3"},
    {U'Ы', 6, "0,0 0,7 1,7 2,6 2,4 1,3 0,3; 4,0 4,7"},
    {U'Ь', 6, "0,0 0,7 3,7 4,6 4,4 3,3 0,3"},
    {U'Э', 6, "0,1 1,0 3,0 4,1 4,6 3,7 1,7 0,6; 2,3 4,3"},
    {U'Ю', 6, "0,0 0,7; 0,3 2,3; 3,0 4,1 4,6 3,7 2,6 2,1 3,0"},
    {U'Я', 6, "4,7 4,0 1,0 0,1 0,3 1,4 4,4; 2,4 0,6 0,7"},
    {U'Ё', 6, "4,0 0,0 0,7 4,7; 0,3 3,3; 1,-2; 3,-2"},
    {U'б', 6, "4,0 1,0 0,1 0,6 1,7 3,7 4,6 4,4 3,3 0,3"},
    {U'в', 6, "0,7 0,2 3,2 4,3 3,4 0,4; 3,4 4,5 4,6 3,7 0,7"},
    {U'г', 6, "4,2 0,2 0,7"},
    {U'д', 6, "0,9 0,6 1,5 1,2 4,2 4,9; 0,7 4,7"},
    {U'ж', 6, "2,2 2,7; 0,2 0,3 1,4 3,4 4,3 4,2; 0,7 0,5 1,4; 4,7 4,5 3,4"},
    {U'з', 6, "0,2 3,2 4,3 3,4 1,4; 3,4 4,5 4,6 3,7 0,7"},
    {U'и', 6, "0,2 0,7 4,2 4,7"},
    {U'й', 6, "0,2 0,7 4,2 4,7; 1,-1 2,0 3,-1"},
    {U'к', 6, "0,2 0,7; 4,2 2,4 1,4; 2,4 4,6 4,7"},
    {U'л', 6, "0,7 1,6 1,2 4,2 4,7"},
    {U'м', 6, "0,7 0,2 2,4 4,2 4,7"},
    {U'н', 6, "0,2 0,7; 4,2 4,7; 0,4 4,4"},
    {U'п', 6, "0,7 0,2 4,2 4,7"},
    {U'т', 6, "0,2 4,2; 2,2 2,7"},
    {U'ф', 6, "2,0 2,9; 1,2 3,2 4,3 4,6 3,7 1,7 0,6 0,3 1,2"},
    {U'ц', 6, "0,2 0,7 4,7 4,9; 3,2 3,7"},
    {U'ч', 6, "0,2 0,4 1,5 4,5; 4,2 4,7"},
    {U'ш', 6, "0,2 0,7 4,7 4,2; 2,2 2,7"},
    {U'щ', 6, "0,2 0,7 4,7 4,9; 4,2 4,7; 2,2 2,7"},
    {U'ъ', 6, "0,2 1,2 1,7 3,7 4,6 4,5 3,4 1,4"},
    {U'ы', 6, "0,2 0,7 1,7 2,6 2,5 1,4 0,4; 4,2 4,7"},
    {U'ь', 6, "0,2 0,7 3,7 4,6 4,5 3,4 0,4"},
    {U'э', 6, "0,3 1,2 3,2 4,3 4,6 3,7 1,7 0,6; 2,4 4,4"},
    {U'ю', 6, "0,2 0,7; 0,4 2,4; 3,2 4,3 4,6 3,7 2,6 2,3 3,2"},
    {U'я', 6, "4,7 4,2 1,2 0,3 0,4 1,5 4,5; 1,5 1,6 0,7"},
    {U'ё', 6, "0,4 4,4 4,3 3,2 1,2 0,3 0,6 1,7 4,7; 1,0; 3,0"},
    // The other letters and signs of code page 866 that names hold.
    {U'Є', 6, "4,1 3,0 1,0 0,1 0,6 1,7 3,7 4,6; 0,3 3,3"},
    {U'є', 6, "4,3 3,2 1,2 0,3 0,6 1,7 3,7 4,6; 0,4 3,4"},
    {U'Ї', 6, "1,0 3,0; 2,0 2,7; 1,7 3,7; 1,-2; 3,-2"},
    {U'ї', 3, "0,0; 2,0; 1,2 1,7"},
    {U'Ў', 6, "0,0 0,2 1,3 4,3; 4,0 4,6 3,7 0,7; 1,-2 2,-1 3,-2"},
    {U'ў', 6, "0,2 0,6 1,7 4,7; 4,2 4,8 3,9 0,9; 1,0 2,1 3,0"},
    {U'№', 9, "0,7 0,0 4,7 4,0; 6,1 7,0 8,1 8,2 7,3 6,2 6,1; 6,5 8,5"},
    {U'°', 6, "1,0 2,0 3,1 3,2 2,3 1,3 0,2 0,1 1,0"},
    {U'·', 3, "1,4"},
    {U'∙', 3, "1,4"},
};

// Cyrillic letters drawn exactly like Latin ones, so that a Latin C among
// Cyrillic text looks the same as a Cyrillic С.
constexpr std::pair<char32_t, char32_t> kLatinTwins[] = {
    {U'А', U'A'}, {U'В', U'B'}, {U'Е', U'E'}, {U'К', U'K'}, {U'М', U'M'}, {U'Н', U'H'},
    {U'О', U'O'}, {U'Р', U'P'}, {U'С', U'C'}, {U'Т', U'T'}, {U'Х', U'X'}, {U'а', U'a'},
    {U'е', U'e'}, {U'о', U'o'}, {U'р', U'p'}, {U'с', U'c'}, {U'у', U'y'}, {U'х', U'x'},
};

const GridLetter* grid_letter(char32_t code) {
  for (auto [cyrillic, latin] : kLatinTwins)
    if (code == cyrillic) code = latin;
  for (const GridLetter& l : kGridLetters)
    if (l.code == code) return &l;
  return nullptr;
}

// The grid letter as strokes in Hershey units that land on its pixels.
Glyph from_grid(const GridLetter& letter) {
  using namespace km::font_tables;
  if (letter.cell % kStrokeScaleXNum != 0) throw std::runtime_error("a grid letter's cell is not a whole step");
  Glyph g;
  g.present = true;
  g.left = 0;
  g.right = letter.cell / kStrokeScaleXNum * kStrokeScaleXDen;
  auto x_units = [](int x) { return units_for_pixel(x, kStrokeScaleXNum, kStrokeScaleXDen); };
  auto y_units = [](int y) { return units_for_pixel(y, kStrokeScaleYNum, kStrokeScaleYDen) + kCapLine; };
  std::istringstream polylines(letter.strokes);
  std::string polyline;
  while (std::getline(polylines, polyline, ';')) {
    std::istringstream points(polyline);
    std::vector<std::pair<int, int>> at;
    int x, y;
    char comma;
    while (points >> x >> comma >> y) at.emplace_back(x_units(x), y_units(y));
    if (at.empty()) throw std::runtime_error("empty polyline in a grid letter");
    if (at.size() == 1) g.segments.push_back({at[0].first, at[0].second, at[0].first, at[0].second});
    for (std::size_t k = 1; k < at.size(); ++k)
      g.segments.push_back({at[k - 1].first, at[k - 1].second, at[k].first, at[k].second});
  }
  return g;
}

// The glyph's advance widened to a whole number of 3-pixel steps (at least
// one), the glyph centred in the change, so that the pen always stands on the
// same pixel phase: glyphs are spaced alike and drawn alike wherever they
// stand.
Glyph on_pixel_phase(Glyph g) {
  using namespace km::font_tables;
  const int advance = g.right - g.left;
  const int rounded =
      std::max(kStrokeScaleXDen, (advance + kStrokeScaleXDen - 1) / kStrokeScaleXDen * kStrokeScaleXDen);
  g.left -= (rounded - advance) / 2;
  g.right = g.left + rounded;
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <hershey-font-dir> <out.cpp>\n", argv[0]);
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const auto roman = load_jhf(dir + "/rowmans.jhf");
    auto latin = [&](char c) { return roman[static_cast<unsigned char>(c) - 32]; };

    const Glyph space = latin(' ');
    std::vector<Glyph> table(256);
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = km::cp866_code_point(static_cast<unsigned char>(b));
      Glyph g;
      if (const GridLetter* letter = grid_letter(cp))
        g = from_grid(*letter);
      else if (b >= 0x20 && b < 0x7F)
        g = latin(static_cast<char>(b));
      if (!g.present && g.segments.empty()) g = Glyph{space.left, space.right, {}, false};
      table[b] = on_pixel_phase(g);
    }

    std::ostringstream strokes, glyphs;
    int index = 0;
    for (int b = 0; b < 256; ++b) {
      const Glyph& g = table[b];
      const int advance = g.right - g.left;
      if (advance <= 0 || advance > 255) throw std::runtime_error("bad advance for byte " + std::to_string(b));
      glyphs << "    {" << advance << ", " << index << ", " << g.segments.size() << "},  // 0x" << std::hex << b
             << std::dec << "\n";
      for (const Segment& s : g.segments) {
        const int v[4] = {s.x0 - g.left, s.y0 - kCapLine, s.x1 - g.left, s.y1 - kCapLine};
        for (int c : v)
          if (c < -128 || c > 127) throw std::runtime_error("stroke out of range for byte " + std::to_string(b));
        strokes << "    {" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << "},\n";
        ++index;
      }
    }

    std::ofstream out(argv[2]);
    out << "// Generated at build time by km_font_hershey_table from " << dir << "; do not edit.\n"
        << "#include \"platform/font_tables.h\"\n\nnamespace km::font_tables {\n\n"
        << "const Stroke kStrokes[] = {\n"
        << strokes.str() << "    {0, 0, 0, 0}};\n\n"
        << "const std::array<StrokeGlyph, 256> kStrokeGlyphs = {{\n"
        << glyphs.str() << "}};\n\n}  // namespace km::font_tables\n";
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "km_font_hershey_table: %s\n", e.what());
    return 1;
  }
  return 0;
}
