// Build-time generator of the small stroked font: reads Hershey fonts (.jhf)
// and writes a C++ table of strokes for each code page 866 byte.
//
//   km_font_hershey_table <hershey-font-dir> <out.cpp>
//
// Sources (Debian's hershey-fonts-data):
//  - rowmans.jhf, the simplex Roman: ASCII, and the Cyrillic letters drawn
//    like Latin ones (А В Е К М Н О Р С Т Х, а е о р с у х), so that a
//    Latin C among Cyrillic text looks the same as a Cyrillic С;
//  - cyrilc_1.jhf, the Hershey Cyrillic complex: А..Щ on the Latin capitals
//    A..Z in alphabetical order and а..щ on a..z;
//  - cyrillic.jhf, the same glyphs in a phonetic layout that also holds
//    Ъ Ь Э Ю Я and ъ ь ю я (on ] _ C U ^ and | ~ u }).
// The complex Cyrillic has doubled strokes and serifs that blur at screen
// size; they are thinned to single strokes here. Letters missing from the
// sources, or that blur at screen size, are composed: ы and Ы from ь/Ь and a
// stem, э from a reduced Э, м, т and з from a reduced M, T and 3, Ё and ё
// from Е/е and two dots. Everything else (box drawing, control codes) draws
// nothing and advances like a space.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp866.h"

namespace {

struct Segment {
  int x0, y0, x1, y1;
  int stroke = 0;  // which pen-down run of the source glyph it belongs to
  double length() const { return std::hypot(x1 - x0, y1 - y0); }
};

struct Glyph {
  int left = -8, right = 8;  // Hershey side bearings (x of the left and right edge)
  std::vector<Segment> segments;
  bool present = false;
};

// Hershey y: capitals from -12 (cap line) to 9 (baseline).
constexpr int kCapLine = -12;
constexpr int kBaseline = 9;
constexpr int kXHeightLine = -5;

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
    int px = 0, py = 0, stroke = 0;
    for (int k = 1; k < pairs; ++k) {
      const char a = data[2 * k], b = data[2 * k + 1];
      if (a == ' ' && b == 'R') {
        pen_down = false;
        ++stroke;
        continue;
      }
      const int x = a - 'R', y = b - 'R';
      if (pen_down) g.segments.push_back({px, py, x, y, stroke});
      px = x;
      py = y;
      pen_down = true;
    }
    glyphs.push_back(g);
  }
  if (glyphs.size() < 95) throw std::runtime_error("too few glyphs in " + path);
  return glyphs;
}

double distance_to_segment(double x, double y, const Segment& t) {
  const double dx = t.x1 - t.x0, dy = t.y1 - t.y0;
  const double len2 = dx * dx + dy * dy;
  const double k = len2 == 0 ? 0 : std::clamp(((x - t.x0) * dx + (y - t.y0) * dy) / len2, 0.0, 1.0);
  return std::hypot(x - (t.x0 + k * dx), y - (t.y0 + k * dy));
}

// Drops the pen runs that lie wholly within 1.5 units of another, longer run
// (the doubled curves of the complex style).
std::vector<Segment> drop_doubled_runs(const std::vector<Segment>& segs) {
  std::vector<int> runs;
  std::vector<double> length;
  for (const Segment& s : segs) {
    if (std::find(runs.begin(), runs.end(), s.stroke) == runs.end()) runs.push_back(s.stroke), length.push_back(0);
    length[std::find(runs.begin(), runs.end(), s.stroke) - runs.begin()] += s.length();
  }
  std::vector<int> dropped;
  for (std::size_t a = 0; a < runs.size(); ++a) {
    for (std::size_t b = 0; b < runs.size(); ++b) {
      if (a == b || length[b] < length[a] || (length[b] == length[a] && b > a)) continue;
      if (std::find(dropped.begin(), dropped.end(), runs[b]) != dropped.end()) continue;
      bool within = true;
      for (const Segment& s : segs) {
        if (s.stroke != runs[a]) continue;
        for (auto [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}}) {
          double nearest = 1e9;
          for (const Segment& t : segs)
            if (t.stroke == runs[b]) nearest = std::min(nearest, distance_to_segment(x, y, t));
          if (nearest > 1.5) within = false;
        }
      }
      if (within) {
        dropped.push_back(runs[a]);
        break;
      }
    }
  }
  std::vector<Segment> out;
  for (const Segment& s : segs)
    if (std::find(dropped.begin(), dropped.end(), s.stroke) == dropped.end()) out.push_back(s);
  return out;
}

// Drops the strokes that double another stroke at most one unit away (the
// thickening of the complex style), then the serifs: short horizontal strokes
// across the top or bottom end of a stem, and the ends of bars that stick out
// past the outer stems.
Glyph thin(const Glyph& g) {
  std::vector<Segment> segs = drop_doubled_runs(g.segments);
  std::stable_sort(segs.begin(), segs.end(), [](const Segment& a, const Segment& b) { return a.length() > b.length(); });
  std::vector<bool> keep(segs.size(), true);
  for (std::size_t i = 0; i < segs.size(); ++i) {
    const Segment& s = segs[i];
    const double ls = s.length();
    if (ls == 0) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (!keep[j]) continue;
      const Segment& t = segs[j];
      const double lt = t.length();
      if (lt == 0) continue;
      const double dx = (t.x1 - t.x0) / lt, dy = (t.y1 - t.y0) / lt;
      const double ex = (s.x1 - s.x0) / ls, ey = (s.y1 - s.y0) / ls;
      if (std::abs(dx * ey - dy * ex) > 0.25) continue;  // not parallel
      const double d0 = std::abs((s.x0 - t.x0) * dy - (s.y0 - t.y0) * dx);
      const double d1 = std::abs((s.x1 - t.x0) * dy - (s.y1 - t.y0) * dx);
      const double p0 = (s.x0 - t.x0) * dx + (s.y0 - t.y0) * dy;
      const double p1 = (s.x1 - t.x0) * dx + (s.y1 - t.y0) * dy;
      if (std::max(d0, d1) <= 1.01 && std::min(p0, p1) >= -1.01 && std::max(p0, p1) <= lt + 1.01) {
        keep[i] = false;
        break;
      }
    }
  }
  std::vector<Segment> single;
  for (std::size_t i = 0; i < segs.size(); ++i)
    if (keep[i]) single.push_back(segs[i]);

  Glyph out = g;
  out.segments.clear();
  for (Segment s : single) {
    if (s.y0 == s.y1 && s.x0 != s.x1) {
      // Ends of stems that meet this horizontal stroke inside its span.
      int lo = std::min(s.x0, s.x1), hi = std::max(s.x0, s.x1);
      int first_stem = hi, last_stem = lo;
      for (const Segment& t : single) {
        const bool stem = std::abs(t.y1 - t.y0) >= 3 && std::abs(t.x1 - t.x0) <= std::abs(t.y1 - t.y0);
        if (!stem) continue;
        for (auto [u, v] : {std::pair{t.x0, t.y0}, std::pair{t.x1, t.y1}})
          if (v == s.y0 && u > lo && u < hi) first_stem = std::min(first_stem, u), last_stem = std::max(last_stem, u);
      }
      if (first_stem <= last_stem) {
        if (hi - lo <= 8) continue;  // a serif
        // A bar whose ends stick out a little past the outer stems ends in
        // serifs: cut them off.
        if (first_stem - lo <= 4) lo = first_stem;
        if (hi - last_stem <= 4) hi = last_stem;
        s.x0 = lo;
        s.x1 = hi;
      }
    }
    out.segments.push_back(s);
  }
  return out;
}

// The glyph reduced to lower-case height (about the baseline) and narrowed.
Glyph lower_case_of(const Glyph& g, double narrow) {
  const double k = double(kBaseline - kXHeightLine) / (kBaseline - kCapLine);
  auto sy = [&](int y) { return kBaseline - static_cast<int>(std::lround((kBaseline - y) * k)); };
  auto sx = [&](int x) { return static_cast<int>(std::lround(x * narrow)); };
  Glyph out = g;
  out.left = sx(g.left);
  out.right = sx(g.right);
  for (Segment& s : out.segments) s = {sx(s.x0), sy(s.y0), sx(s.x1), sy(s.y1)};
  return out;
}

// The letter ы or Ы: the soft sign followed by a stem.
Glyph with_stem(Glyph soft_sign, int top) {
  const int x = soft_sign.right;
  soft_sign.segments.push_back({x, top, x, kBaseline});
  soft_sign.right += 4;
  return soft_sign;
}

// Ё or ё: the letter with two dots above it at height y.
Glyph with_dots(Glyph letter, int y) {
  const int mid = (letter.left + letter.right) / 2;
  letter.segments.push_back({mid - 3, y, mid - 3, y});
  letter.segments.push_back({mid + 2, y, mid + 2, y});
  return letter;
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
    const auto cyr_abc = load_jhf(dir + "/cyrilc_1.jhf");
    const auto cyr_phonetic = load_jhf(dir + "/cyrillic.jhf");
    auto latin = [&](char c) { return roman[static_cast<unsigned char>(c) - 32]; };
    auto abc = [&](char c) { return thin(cyr_abc[static_cast<unsigned char>(c) - 32]); };
    auto phonetic = [&](char c) { return thin(cyr_phonetic[static_cast<unsigned char>(c) - 32]); };

    // Code point -> glyph for the Cyrillic letters.
    auto cyrillic = [&](char32_t cp) -> Glyph {
      static const std::u32string look_alike = U"АВЕКМНОРСТХеорсух";
      static const std::string latin_twin = "ABEKMHOPCTXeopcyx";
      if (const auto k = look_alike.find(cp); k != std::u32string::npos) return latin(latin_twin[k]);
      if (cp >= U'А' && cp <= U'Щ') return abc(static_cast<char>('A' + (cp - U'А')));
      if (cp >= U'а' && cp <= U'щ') {
        if (cp == U'м') return lower_case_of(latin('M'), 1.0);
        if (cp == U'т') return lower_case_of(latin('T'), 0.85);
        if (cp == U'з') return lower_case_of(latin('3'), 0.85);
        return abc(static_cast<char>('a' + (cp - U'а')));
      }
      switch (cp) {
        case U'Ъ': return phonetic(']');
        case U'Ь': return phonetic('_');
        case U'Э': return phonetic('C');
        case U'Ю': return phonetic('U');
        case U'Я': return phonetic('^');
        case U'Ы': return with_stem(phonetic('_'), kCapLine);
        case U'ъ': return phonetic('|');
        case U'ь': return phonetic('~');
        case U'ю': return phonetic('u');
        case U'я': return phonetic('}');
        case U'ы': return with_stem(phonetic('~'), kXHeightLine);
        case U'э': return lower_case_of(phonetic('C'), 0.85);
        case U'Ё': return with_dots(latin('E'), kCapLine - 4);
        case U'ё': return with_dots(latin('e'), kXHeightLine - 6);
        default: return Glyph{};
      }
    };

    const Glyph space = latin(' ');
    std::vector<Glyph> table(256);
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = km::cp866_code_point(static_cast<unsigned char>(b));
      Glyph g;
      if (b >= 0x20 && b < 0x7F) g = latin(static_cast<char>(b));
      else if (cp >= 0x400 && cp <= 0x45F) g = cyrillic(cp);
      if (!g.present && g.segments.empty()) g = Glyph{space.left, space.right, {}, false};
      table[b] = g;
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
