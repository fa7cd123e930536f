// Power-station pieces (see plant.h).
#include "pictures/plant.h"

#include <algorithm>
#include <cmath>

#include "pictures/art.h"

namespace km::pictures {

// Paints the shaft row by row, interpolating its half-width from top to bottom, then adds the
// outline and mouth over it. A stack one row high keeps top_half, which avoids dividing by zero.
void draw_stack(Painter& g, const Stack& s) {
  const std::vector<int> red = {0, 4, 4, 12, 12};
  const std::vector<int> white = {8, 7, 7, 15, 15};
  for (int y = s.top; y <= s.bottom; ++y) {
    const double f = s.bottom == s.top ? 0.0 : static_cast<double>(y - s.top) / (s.bottom - s.top);
    const double half = s.top_half + (s.bottom_half - s.top_half) * f;
    // Bands are counted down from the top, starting with red: with a band of 13, rows 0 to 12 are
    // red and 13 to 25 white. The band must not be zero.
    const bool red_band = ((y - s.top) / s.band) % 2 == 0;
    const auto& ramp = red_band ? red : white;
    const int x1 = static_cast<int>(std::lround(s.cx - half)), x2 = static_cast<int>(std::lround(s.cx + half));
    for (int x = x1; x <= x2; ++x) {
      const double t = x2 == x1 ? 0.5 : static_cast<double>(x - x1) / (x2 - x1);
      g.putpixel(x, y, ramp_colour(x, y, ramp, cylinder_light(t, 0.3)));
    }
  }
  // Outline, so that the white bands stand out on a white ground too.
  for (int y = s.top; y <= s.bottom; ++y) {
    const double f = s.bottom == s.top ? 0.0 : static_cast<double>(y - s.top) / (s.bottom - s.top);
    const double half = s.top_half + (s.bottom_half - s.top_half) * f;
    // The half-width is rounded exactly as in the fill above, so the outline sits one pixel
    // outside it on every row.
    g.putpixel(static_cast<int>(std::lround(s.cx - half)) - 1, y, 8);
    g.putpixel(static_cast<int>(std::lround(s.cx + half)) + 1, y, 8);
  }
  // The mouth: a dark rim with a lighter lip.
  const int h = static_cast<int>(std::lround(s.top_half));
  solid_bar(g, s.cx - h - 1, s.top - 2, s.cx + h + 1, s.top, 8);
  g.setcolor(7);
  g.line(s.cx - h - 1, s.top - 2, s.cx + h, s.top - 2);
}

void draw_plume(Painter& g, const Plume& p) {
  // Far puffs first, so the nearer, denser ones lie over them.
  for (int k = p.puffs - 1; k >= 0; --k) {
    // Drift grows with the square of k while the climb below grows only with its root, so the
    // plume bends over to the right. With a step of 3, puff 3 lies 9 + 5.4 = 14.4 to the right.
    const double x = p.x + p.step * k + 0.6 * k * k;
    const double y = p.y - p.start_radius - p.rise * std::sqrt(static_cast<double>(k)) * 2.0;
    const int r = static_cast<int>(std::lround(p.start_radius + p.growth * k));
    const double far = p.puffs > 1 ? static_cast<double>(k) / (p.puffs - 1) : 0.0;
    // Density falls linearly from 16 at the nearest puff; with a thinning of 0.7 the farthest gets
    // 16 * 0.3 = 4.8, rounded to 5.
    const int density = static_cast<int>(std::lround(16 * (1.0 - p.thinning * far)));
    shaded_disc(g, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), r, p.shade, density);
    // A second, offset puff makes the outline irregular.
    if (k > 1) {
      shaded_disc(g, static_cast<int>(std::lround(x - r * 0.5)), static_cast<int>(std::lround(y + r * 0.35)),
                  std::max(2, r * 2 / 3), p.shade, density);
    }
  }
}

// Draws the shell as shaded rows whose width follows a curve, then lays the mouth's ellipse over
// the top row. The bottom must lie below the top, since the span divides.
void draw_cooling_tower(Painter& g, int cx, int top, int bottom, int half_top, int half_waist, int half_bottom) {
  const double waist = top + (bottom - top) * 0.62;
  const std::vector<int> ramp = {8, 8, 7, 7, 15};
  for (int y = top; y <= bottom; ++y) {
    // A hyperbola through the waist, fitted to the top and bottom half-widths.
    const double span = y < waist ? waist - top : bottom - waist;
    const double end_half = y < waist ? half_top : half_bottom;
    // u is -1 at the top, 0 at the waist and 1 at the bottom, so both arcs meet at half_waist.
    // With half-widths of 26 at the top and 21 at the waist, u = -0.5 gives 21 + 5 * 0.25 = 22.25.
    const double u = (y - waist) / span;
    const double half = half_waist + (end_half - half_waist) * u * u;
    const int x1 = static_cast<int>(std::lround(cx - half)), x2 = static_cast<int>(std::lround(cx + half));
    for (int x = x1; x <= x2; ++x) {
      const double t = static_cast<double>(x - x1) / std::max(1, x2 - x1);
      g.putpixel(x, y, ramp_colour(x, y, ramp, cylinder_light(t, 0.3)));
    }
  }
  // Its open top seen from slightly above.
  g.setfillstyle(SOLID_FILL, 8);
  g.setcolor(7);
  g.fillellipse(cx, top, half_top, 3);
}

// Paints back to front: side face, front, roof strip, then the window grid. Rows and columns must
// be at least 1 for there to be windows, and zero columns would divide by zero.
void draw_building(Painter& g, const Building& b) {
  if (b.side > 0) {
    // Side face in shadow, its top slanting back.
    const Point side[] = {{b.x2, b.y1}, {b.x2 + b.side, b.y1 - b.side / 2}, {b.x2 + b.side, b.y2}, {b.x2, b.y2}};
    g.setfillstyle(SOLID_FILL, 8);
    g.setcolor(8);
    g.fillpoly(side);
  }
  gradient_bar(g, b.x1, b.y1, b.x2, b.y2, {15, 7, 7, 7}, false);
  solid_bar(g, b.x1 - 1, b.y1 - 2, b.x2 + 1, b.y1, 8);
  const int w = b.x2 - b.x1, h = b.y2 - b.y1;
  // The extra row's height is left as margin above and below the windows. A height of 100 with 4
  // rows gives cells of 20, so windows start 12, 32, 52 and 72 below y1, each reaching 12 further
  // down.
  const int cell_w = w / b.columns, cell_h = h / (b.rows + 1);
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.columns; ++c) {
      const int x = b.x1 + c * cell_w + cell_w / 4;
      const int y = b.y1 + cell_h / 2 + r * cell_h + 2;
      const int ww = std::max(2, cell_w / 2), wh = std::max(3, cell_h * 3 / 5);
      solid_bar(g, x, y, x + ww, y + wh, b.window_colour);
      g.setcolor(8);
      g.line(x, y, x + ww, y);
      g.line(x, y, x, y + wh);
    }
}

}  // namespace km::pictures
