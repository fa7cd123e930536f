// Drawing helpers of the pictures (see art.h).
#include "pictures/art.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/text/cp866.h"

namespace km::pictures {
namespace {

// Holds each threshold 0 to 15 once, so a level of n picks exactly n cells of every 4x4 block. Low
// thresholds lie far apart: level 4 picks one pixel in every second row and column.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Letters as polylines on a grid 8 units high; x in units, width per letter.
struct Glyph {
  // Advance in grid units between the outer centre lines; the stroke thickness is added by
  // walk_letters.
  double width;
  std::vector<std::vector<std::pair<double, double>>> strokes;
};

// Keyed by code page 866 byte and built on the first call. A new letter needs an entry here,
// because walk_letters skips bytes it does not find.
const std::map<unsigned char, Glyph>& glyphs() {
  static const std::map<unsigned char, Glyph> table = [] {
    std::map<unsigned char, Glyph> t;
    const Glyph a{5, {{{0, 8}, {0, 1.6}, {1.6, 0}, {3.4, 0}, {5, 1.6}, {5, 8}}, {{0, 4.6}, {5, 4.6}}}};
    const Glyph k{5, {{{0, 0}, {0, 8}}, {{5, 0}, {2, 4}, {5, 8}}, {{0, 4}, {2, 4}}}};
    const Glyph m{6.4, {{{0, 8}, {0, 0}, {3.2, 4.4}, {6.4, 0}, {6.4, 8}}}};
    const Glyph i{5, {{{0, 0}, {0, 8}, {5, 0}, {5, 8}}}};
    const Glyph r{5, {{{0, 8}, {0, 0}, {3.6, 0}, {5, 1.4}, {5, 3.2}, {3.6, 4.6}, {0, 4.6}}}};
    const Glyph s{5, {{{5, 1.2}, {3.8, 0}, {1.2, 0}, {0, 1.2}, {0, 6.8}, {1.2, 8}, {3.8, 8}, {5, 6.8}}}};
    const Glyph te{5, {{{0, 0}, {5, 0}}, {{2.5, 0}, {2.5, 8}}}};
    const Glyph ve{5,
                   {{{0, 0}, {0, 8}, {3.8, 8}, {5, 6.8}, {5, 5.4}, {3.8, 4.2}, {0, 4.2}},
                    {{0, 0}, {3.4, 0}, {4.5, 1.1}, {4.5, 3.1}, {3.4, 4.2}}}};
    const Glyph y{6.4, {{{0, 0}, {0, 8}, {3.2, 8}, {4.2, 7}, {4.2, 5.2}, {3.2, 4.2}, {0, 4.2}}, {{6.4, 0}, {6.4, 8}}}};
    const Glyph e{4.6, {{{4.6, 0}, {0, 0}, {0, 8}, {4.6, 8}}, {{0, 4}, {3.6, 4}}}};
    const Glyph n{5, {{{0, 0}, {0, 8}}, {{5, 0}, {5, 8}}, {{0, 4}, {5, 4}}}};
    const Glyph o{5, {{{1.2, 0}, {3.8, 0}, {5, 1.2}, {5, 6.8}, {3.8, 8}, {1.2, 8}, {0, 6.8}, {0, 1.2}, {1.2, 0}}}};
    // No strokes, so a space draws nothing but still advances, with a letter gap on either side.
    const Glyph space{3, {}};
    for (int c : {0x80, int('A')}) t[c] = a;
    for (int c : {0x8A, int('K')}) t[c] = k;
    for (int c : {0x8C, int('M')}) t[c] = m;
    t[0x88] = i;
    for (int c : {0x90, int('P')}) t[c] = r;
    for (int c : {0x91, int('C')}) t[c] = s;
    for (int c : {0x92, int('T')}) t[c] = te;
    for (int c : {0x82, int('B')}) t[c] = ve;
    t[0x9B] = y;
    for (int c : {0x85, int('E')}) t[c] = e;
    for (int c : {0x8D, int('H')}) t[c] = n;
    for (int c : {0x8E, int('O')}) t[c] = o;
    t[' '] = space;
    return t;
  }();
  return table;
}

// In the same grid units as the letters, so the spacing grows with the letter height.
constexpr double kLetterGap = 1.7;

}  // namespace

// Masking with 3 repeats the matrix and also keeps negative coordinates in range. Pixel (5, 2)
// reads row 2, column 1, threshold 11, so it turns to b from level 12 on.
int dither_colour(int x, int y, int a, int b, int level) { return kBayer[y & 3][x & 3] < level ? b : a; }

void dither_bar(Painter& g, int x1, int y1, int x2, int y2, int a, int b, int level) {
  // Corners may come in either order here, unlike in gradient_bar, which draws nothing when they
  // are reversed.
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) g.putpixel(x, y, dither_colour(x, y, a, b, level));
}

// The ramp needs at least one colour. With {1, 9, 11, 15} and t = 0.5 the scaled position is 1.5,
// so i is 1 and level 8 mixes 9 and 11 half and half.
int ramp_colour(int x, int y, const std::vector<int>& ramp, double t) {
  // A single colour has no neighbour to mix with; the index below would be -1.
  if (ramp.size() == 1) return ramp[0];
  t = std::clamp(t, 0.0, 1.0) * static_cast<double>(ramp.size() - 1);
  // At t = 1 the position falls on the last colour. Stopping one pair earlier gives level 16, all
  // of that colour, without reading past the end.
  const int i = std::min(static_cast<int>(t), static_cast<int>(ramp.size()) - 2);
  const int level = static_cast<int>(std::lround((t - i) * 16));
  return dither_colour(x, y, ramp[static_cast<std::size_t>(i)], ramp[static_cast<std::size_t>(i) + 1], level);
}

void gradient_bar(Painter& g, int x1, int y1, int x2, int y2, const std::vector<int>& colours, bool vertical) {
  const int span = vertical ? y2 - y1 : x2 - x1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      // A bar one pixel long has span 0 and takes the first colour instead of dividing by zero.
      const double t = span <= 0 ? 0.0 : static_cast<double>(vertical ? y - y1 : x - x1) / span;
      g.putpixel(x, y, ramp_colour(x, y, colours, t));
    }
}

double cylinder_light(double t, double highlight) {
  // Dividing by the longer side brings the light to 0 at the far edge while the near edge stays
  // lit: with highlight 0.35, t = 0 gives about 0.66.
  const double d = std::abs(t - highlight) / std::max(highlight, 1.0 - highlight);
  // The cap stops the angle at a quarter turn, so the cosine does not go negative for t outside
  // 0..1.
  return std::cos(std::min(d, 1.0) * 1.5707963267948966);
}

void cylinder(Painter& g, int x1, int y1, int x2, int y2, const std::vector<int>& colours, double highlight) {
  // At least 1, so that a cylinder one column wide does not divide by zero.
  const int w = std::max(1, x2 - x1);
  for (int x = x1; x <= x2; ++x) {
    const double b = cylinder_light(static_cast<double>(x - x1) / w, highlight);
    for (int y = y1; y <= y2; ++y) g.putpixel(x, y, ramp_colour(x, y, colours, b));
  }
}

void cylinder_lying(Painter& g, int x1, int y1, int x2, int y2, const std::vector<int>& colours, double highlight) {
  const int h = std::max(1, y2 - y1);
  for (int y = y1; y <= y2; ++y) {
    const double b = cylinder_light(static_cast<double>(y - y1) / h, highlight);
    for (int x = x1; x <= x2; ++x) g.putpixel(x, y, ramp_colour(x, y, colours, b));
  }
}

// Sets the pixels whose centre lies within half the width of the nearest point on the segment,
// testing each pixel in a box grown by that radius.
void thick_line(Painter& g, double ax, double ay, double bx, double by, double width, int colour) {
  const double r = width / 2.0;
  const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - r)),
            x1 = static_cast<int>(std::ceil(std::max(ax, bx) + r));
  const int y0 = static_cast<int>(std::floor(std::min(ay, by) - r)),
            y1 = static_cast<int>(std::ceil(std::max(ay, by) + r));
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Pixel centres at +0.5: the stroke is symmetric about its centre line.
      const double px = x + 0.5, py = y + 0.5;
      // Position of the nearest point along the line. A zero-length stroke uses its start and
      // becomes a dot.
      double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
      // Holding the point between the two ends is what rounds the caps.
      t = std::clamp(t, 0.0, 1.0);
      const double ex = ax + t * dx - px, ey = ay + t * dy - py;
      if (ex * ex + ey * ey <= r * r) g.putpixel(x, y, colour);
    }
}

void shaded_disc(Painter& g, int cx, int cy, int r, const std::vector<int>& colours, int density) {
  // Brightness falls off from a light point up and to the left of the centre.
  const double lx = cx - r * 0.4, ly = cy - r * 0.45;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      const double dx = x - cx, dy = y - cy;
      // The extra 0.3 fills out small discs: at r = 2 the limit is 5.29, so offset (2, 1) with 5
      // is kept, where r * r = 4 would drop it.
      if (dx * dx + dy * dy > (r + 0.3) * (r + 0.3)) continue;
      // Rotated pattern, so that it does not line up with the colour dither.
      if (kBayer[(x + 2) & 3][(y + 1) & 3] >= density) continue;
      // The rim farthest from the light point gives d slightly above 1; ramp_colour clamps the
      // negative brightness to the darkest colour.
      const double d = std::hypot(x - lx, y - ly) / (r * 1.45);
      g.putpixel(x, y, ramp_colour(x, y, colours, 1.0 - d));
    }
}

namespace {
// Lays out the word for both measuring and drawing, so the two agree. Calls per_glyph with each
// known letter, its left offset and the pixels per grid unit.
template <typename Fn>
double walk_letters(std::string_view word, const LetteringStyle& style, Fn&& per_glyph) {
  // Half a stroke overhangs at top and bottom, so the grid gets the rest: height 48 and stroke 8
  // give 5 pixels per unit.
  const double unit = (style.height - style.stroke) / 8.0;
  double x = 0;
  bool first = true;
  for (unsigned char c : to_cp866(word)) {
    const auto it = glyphs().find(c);
    if (it == glyphs().end()) continue;
    // The gap goes between known letters; a skipped character adds none.
    if (!first) x += kLetterGap * unit;
    first = false;
    per_glyph(it->second, x, unit);
    x += it->second.width * unit;
  }
  // Adds the half strokes overhanging left and right. With the default style "АК" takes 25 + 8.5 +
  // 25 + 8 = 66.5, which the callers round up to 67.
  return x + style.stroke;
}
}  // namespace

// Measures with a callback that draws nothing. The shadow and highlight offsets are not counted.
int lettering_width(std::string_view word, const LetteringStyle& style) {
  return static_cast<int>(std::ceil(walk_letters(word, style, [](const Glyph&, double, double) {})));
}

int lettering(Painter& g, int x, int y, std::string_view word, const LetteringStyle& style) {
  const double r = style.stroke / 2.0;
  auto draw_pass = [&](double ox, double oy, double width, int colour) {
    return walk_letters(word, style, [&](const Glyph& glyph, double gx, double unit) {
      for (const auto& stroke : glyph.strokes)
        for (std::size_t i = 1; i < stroke.size(); ++i) {
          // Adding r moves the centre lines inwards, so the face's upper left corner is at (x, y).
          // The round ends of successive segments close the corners.
          thick_line(g, x + ox + r + gx + stroke[i - 1].first * unit, y + oy + r + stroke[i - 1].second * unit,
                     x + ox + r + gx + stroke[i].first * unit, y + oy + r + stroke[i].second * unit, width, colour);
        }
    });
  };
  // The order matters: the face comes last and covers the shadow and highlight except where their
  // offsets let them show.
  if (style.shadow >= 0) draw_pass(style.shadow_offset, style.shadow_offset, style.stroke, style.shadow);
  if (style.highlight >= 0) draw_pass(-1, -1, style.stroke, style.highlight);
  return static_cast<int>(std::ceil(draw_pass(0, 0, style.stroke, style.face)));
}

void pixel_map(Painter& g, int x, int y, std::initializer_list<std::string_view> rows) {
  int row = 0;
  for (std::string_view r : rows) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const char c = r[i];
      // Characters other than 0-9 and lower-case a-f keep -1 and leave the pixel alone, so
      // capitals do not count as digits.
      int colour = -1;
      if (c >= '0' && c <= '9') colour = c - '0';
      if (c >= 'a' && c <= 'f') colour = c - 'a' + 10;
      if (colour >= 0) g.putpixel(x + static_cast<int>(i), y + row, colour);
    }
    ++row;
  }
}

// Leaves its font, justification and colour set in the painter.
void text(Painter& g, int x, int y, std::string_view utf8, int colour, int font, int size) {
  g.settextstyle(font, HORIZ_DIR, size);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.setcolor(colour);
  g.outtextxy(x, y, to_cp866(utf8));
}

// Measuring also changes the painter's text style.
int text_width(Painter& g, std::string_view utf8, int font, int size) {
  g.settextstyle(font, HORIZ_DIR, size);
  return g.textwidth(to_cp866(utf8));
}

void text_centred(Painter& g, int cx, int y, std::string_view utf8, int colour, int font, int size) {
  // The same font and size must go to both calls, or the text is off centre. A width of 51 at cx
  // 180 starts at 155.
  text(g, cx - text_width(g, utf8, font, size) / 2, y, utf8, colour, font, size);
}

void raised(Painter& g, int x1, int y1, int x2, int y2, int light, int dark) {
  g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
  g.setcolor(light);
  g.line(x1, y1, x2, y1);
  g.line(x1, y1, x1, y2);
  // Drawn second, the dark lines take the shared upper right and lower left corners. Swapping the
  // two colours gives a sunken frame.
  g.setcolor(dark);
  g.line(x1, y2, x2, y2);
  g.line(x2, y1, x2, y2);
}

// Leaves the solid fill and its colour set in the painter.
void solid_bar(Painter& g, int x1, int y1, int x2, int y2, int colour) {
  g.setfillstyle(SOLID_FILL, colour);
  g.bar(x1, y1, x2, y2);
}

}  // namespace km::pictures
