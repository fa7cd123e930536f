// One sector of the pseudo-3D pie: erase its shape in the background
// colour, then draw the top face solid, the visible cut faces and the
// front rim in the half-tone pattern of the sector's colour. Each fill is
// kept to the box of the shape it is meant for (see charts/pie_fill.h); a
// top face too narrow for its usual seed is filled from a point inside it.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

#include "charts/pie_chart.h"
#include "charts/pie_fill.h"
#include "platform/screen_coord.h"

namespace km {
namespace {

// The top-face outline: the arc and its two radii; gives the arc's end points.
ArcCoords outline(Painter& g, int X, int Yt, int start_angle, int end_angle, int radx, int rady) {
  g.ellipse(X, Yt, start_angle, end_angle, radx, rady);
  const ArcCoords arc = g.getarccoords();
  g.line(X, Yt, arc.xstart, arc.ystart);
  g.line(X, Yt, arc.xend, arc.yend);
  return arc;
}

FillBox united(FillBox a, FillBox b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// The box of the elliptical arc centred (X, Yc) from `from` to `to` degrees
// (from <= to): its end points and the extremes it passes, a pixel wider on
// each side for the rounding of its pixels.
FillBox arc_box(int X, int Yc, int from, int to, int radx, int rady) {
  FillBox box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  auto take = [&](int degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const double x = X + radx * std::cos(a), y = Yc - rady * std::sin(a);
    box = united(box, {static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
                       static_cast<int>(std::ceil(x)) + 1, static_cast<int>(std::ceil(y)) + 1});
  };
  take(from);
  take(to);
  for (int extreme = (static_cast<int>(std::floor(from / 90.0)) + 1) * 90; extreme < to; extreme += 90) take(extreme);
  return box;
}

// The ideal top face: the elliptical sector centred (X, Yt) from `from` to
// `to` degrees, in the arc's own parametrisation (x = X + radx cos a,
// y = Yt - rady sin a), so its rim runs where the drawn arc runs.
class TopFace {
 public:
  TopFace(int X, int Yt, int from, int to, int radx, int rady)
      : X_(X), Yt_(Yt), radx_(std::max(radx, 1)), rady_(std::max(rady, 1)), width_(to - from) {
    const double a = from * std::numbers::pi / 180, b = to * std::numbers::pi / 180;
    start_ = {std::cos(a), std::sin(a)};
    end_ = {std::cos(b), std::sin(b)};
  }

  // Pixel centres inside the ideal outline.
  bool inside(int x, int y) const { return within_rim(x, y, 0) && within_angles(x, y); }

  // Pixels the drawn outline and the region it closes can take: the ideal
  // shape grown by the rounding of its lines and arc.
  bool near(int x, int y) const {
    constexpr double kSlack = 1.5;
    if (!within_rim(x, y, kSlack)) return false;
    return within_angles(x, y) || distance_to_radius(x, y, start_) <= kSlack ||
           distance_to_radius(x, y, end_) <= kSlack;
  }

 private:
  struct Direction {
    double c = 0, s = 0;  // cosine and sine of the radius's angle
  };

  bool within_rim(int x, int y, double margin) const {
    const double u = (x - X_) / (radx_ + margin), v = (y - Yt_) / (rady_ + margin);
    return u * u + v * v <= 1;
  }
  // Between the two radii counterclockwise, told by the sides of the radii
  // the point lies on (in the frame where the ellipse is a circle).
  bool within_angles(int x, int y) const {
    if (width_ >= 360) return true;
    const double u = static_cast<double>(x - X_) / radx_, v = static_cast<double>(Yt_ - y) / rady_;
    const bool after_start = start_.c * v - start_.s * u >= 0;
    const bool before_end = u * end_.s - v * end_.c >= 0;
    return width_ <= 180 ? after_start && before_end : after_start || before_end;
  }
  double distance_to_radius(int x, int y, Direction d) const {
    const double ex = radx_ * d.c, ey = -rady_ * d.s;
    const double px = x - X_, py = y - Yt_;
    const double t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    return std::sqrt((px - t * ex) * (px - t * ex) + (py - t * ey) * (py - t * ey));
  }

  int X_, Yt_, radx_, rady_, width_;
  Direction start_, end_;
};

// The top face's fill in the painter's fill style (solid `colour`), bounded
// by `border`: from the usual seed (six tenths out on the bisector) when the
// sector is wide enough for it (`seeded`) and the seed's region stays
// inside the face's box. Then every piece of the face still without the
// colour (a narrow face, or one whose outline splits it into pieces a
// 4-connected fill cannot cross) is filled when its region stays inside the
// face. A face whose outline closes no pixel stays as it is.
void fill_face(Painter& g, const TopFace& face, FillBox box, Point seed, bool seeded, int border, int colour) {
  const Surface& surface = g.surface();
  if (seeded && fill_stays_within(surface, seed.x, seed.y, border, box)) g.floodfill(seed.x, seed.y, border);
  const PixelTest near = [&face](int x, int y) { return face.near(x, y); };
  const PixelTest wanted = [&](int x, int y) { return surface.pixel(x, y) != (colour & 15) && face.inside(x, y); };
  for (const Point p : seeds_of_regions_within(surface, border, box, near, wanted)) g.floodfill(p.x, p.y, border);
}

}  // namespace

SectorAnchors draw_pie_sector(Painter& g, int start_angle, int end_angle, int X, int Y, int colour, int outline_colour,
                              int radx, int tilt) {
  if (tilt == 0) return {};
  const int rady = radx / tilt;
  const int wall_height = screen_coord(radx / 3.5);
  const double alfa = 3.1415 / (3 * tilt);
  const int Yt = screen_coord(Y - radx / 3.5 / 2);
  constexpr int wall_pattern = INTERLEAVE_FILL;
  const int back = outline_colour == 0 ? 1 : 0;

  const int half_width = (end_angle - start_angle) / 2;
  const int mid = end_angle - half_width;
  const double theta = mid * 3.14 / 180;
  // The top face: the arc and the centre its radii start from.
  const FillBox face_box = united(arc_box(X, Yt, start_angle, end_angle, radx, rady), {X, Yt, X, Yt});
  const TopFace face{X, Yt, start_angle, end_angle, radx, rady};

  // Seed of the top face, between the centre and the rim on the bisector.
  const int anchor_rady = screen_coord(radx * 0.6 * std::sin(alfa));
  const int seed_x = screen_coord(X + radx * 0.6 * std::cos(theta));
  const int seed_y = screen_coord(Yt - anchor_rady * std::sin(theta));

  // Erase pass: whatever an earlier sector left under this one goes.
  g.setcolor(back);
  ArcCoords arc = outline(g, X, Yt, start_angle, end_angle, radx, rady);
  g.setfillstyle(SOLID_FILL, back);
  fill_face(g, face, face_box, {seed_x, seed_y}, end_angle - start_angle > 4, back, back);

  const SectorAnchors anchors = sector_anchors(start_angle, end_angle, X, Y, radx, tilt);

  const std::array<Point, 4> poly = {Point{arc.xstart, arc.ystart}, Point{arc.xstart, arc.ystart + wall_height},
                                     Point{X, Yt + wall_height}, Point{X, Yt}};
  const std::array<Point, 4> poly1 = {Point{arc.xend, arc.yend}, Point{arc.xend, arc.yend + wall_height},
                                      Point{X, Yt + wall_height}, Point{X, Yt}};
  g.setfillstyle(SOLID_FILL, back);
  g.fillpoly(poly);
  g.fillpoly(poly1);

  // Draw pass: outline and solid top face.
  g.setcolor(outline_colour);
  arc = outline(g, X, Yt, start_angle, end_angle, radx, rady);
  g.setfillstyle(SOLID_FILL, colour);
  fill_face(g, face, face_box, {seed_x, seed_y}, end_angle - start_angle > 10, outline_colour, colour);

  // Cut faces that look towards the viewer.
  g.setcolor(outline_colour);
  g.setfillstyle(wall_pattern, colour);
  if (end_angle < 270)
    g.fillpoly(poly1);
  else if (end_angle <= 360)
    g.line(arc.xend, arc.yend, arc.xend, arc.yend + wall_height);
  if (start_angle > 270)
    g.fillpoly(poly);
  else if (start_angle >= 180)
    g.line(arc.xstart, arc.ystart, arc.xstart, arc.ystart + wall_height);

  // The outer rim's front half (180 to 360 degrees): between the top face's
  // arc and the lower arc, over the part of the sector that lies in front.
  const int rim_from = std::max(start_angle, 180), rim_to = std::min(end_angle, 360);
  const FillBox rim =
      united(arc_box(X, Yt, rim_from, rim_to, radx, rady), arc_box(X, Yt + wall_height, rim_from, rim_to, radx, rady));
  const int rim_rady = screen_coord(radx * 0.5 * std::sin(alfa));
  auto edge = [&](double angle) {
    const int x = screen_coord(X + radx * std::cos(angle));
    const int y = screen_coord(Yt - rim_rady * std::sin(angle));
    g.line(x, y, x, y + wall_height);
    return Point{x, y};
  };
  if (start_angle < 180 && end_angle > 360) {
    edge(6.28);
    const Point left = edge(3.14);
    g.ellipse(X, Yt + wall_height, 180, 360, radx, rady);
    fill_within(g, left.x + 1, left.y + wall_height / 2, outline_colour, rim);
  } else if (start_angle < 180 && end_angle > 180) {
    const Point left = edge(3.14);
    g.ellipse(X, Yt + wall_height, 180, end_angle, radx, rady);
    fill_within(g, left.x + 1, left.y + wall_height / 2, outline_colour, rim);
  } else if (start_angle < 360 && end_angle > 360) {
    edge(0);
    g.ellipse(X, Yt + wall_height, start_angle, 360, radx, rady);
    fill_within(g, arc.xstart + 1, arc.ystart + wall_height / 2, outline_colour, rim);
  } else if (start_angle >= 180 && end_angle <= 360) {
    g.ellipse(X, Yt + wall_height, start_angle, end_angle, radx, rady);
    fill_within(g, arc.xstart + 1, arc.ystart + wall_height / 2, outline_colour, rim);
  }
  return anchors;
}

}  // namespace km
