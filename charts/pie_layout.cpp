/*
 * Turns a row of values into pie sectors with angles, colours and shifted centres, and finds where
 * one sector's labels go. pie_layout first derives the sizes from the box, then lays the shares
 * end to end as angles, puts the sectors into drawing order and moves each away from the centre.
 * Unusable values end it early, with the sizes set and no sectors. sector_anchors shares no state
 * with it and works from whole-degree angles and a centre, as the layout stores them in each
 * sector.
 */
#include "charts/pie_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/screen_coord.h"

namespace km {
namespace {

// The pie's start angles ascend, so exchanging every later-starting entry
// forward reverses the stretch from first_behind-1 on: the sectors that
// start behind the pie's front are drawn from the back towards the front.
void order_back_to_front(std::vector<PieSector>& s) {
  const int n = static_cast<int>(s.size());
  int behind = 0;
  for (const PieSector& p : s)
    if (p.from_degrees > 270) ++behind;
  // Index first_behind - 1 is valid because the first sector starts at 90 and so is never counted
  // as behind. Starts 90, 200, 280, 350 give first_behind = 2 and end up as 90, 350, 280, 200.
  const int first_behind = n - behind;
  for (int j = first_behind; j < n; ++j)
    for (int i = first_behind - 1; i < n; ++i)
      if (s[static_cast<std::size_t>(j)].from_degrees > s[static_cast<std::size_t>(i)].from_degrees)
        std::swap(s[static_cast<std::size_t>(j)], s[static_cast<std::size_t>(i)]);
}

}  // namespace

PieLayout pie_layout(const float* k, int n, int x1, int y1, int x2, int y2, const std::int16_t* color, double aspect) {
  PieLayout p;
  p.aspect = aspect;
  p.xcenter = x1 + (x2 - x1) / 2;
  p.ycenter = y1 + (y2 - y1) / 2;
  double piesize = 0;
  // The shorter side sets the size, and the loop below widens the radius until its height is a
  // quarter of that side. A side of 120 starts at 40; with aspect 0.5 it grows to 60. This relies
  // on a positive aspect.
  if (x2 - x1 >= y2 - y1) {
    p.radius = (y2 - y1) / 3;
    piesize = (y2 - y1) / 4.0;
  } else {
    p.radius = (x2 - x1) / 3;
    piesize = (x2 - x1) / 4.0;
  }
  while (p.radius * aspect < piesize) ++p.radius;
  p.lradius = p.radius + p.radius / 5;
  p.rad = screen_coord((x2 - x1) / 2.7);

  n = std::min(n, kMostPieSectors);
  if (n < 1 || k == nullptr) return p;
  float tot = 0;
  for (int i = 0; i < n; ++i) {
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(k[i] >= 0) || !std::isfinite(k[i])) return p;
    tot = static_cast<double>(tot) + k[i];
  }
  // Finite values can still add up to 0 or overflow the float total; neither can be divided into
  // shares.
  if (!(tot > 0) || !std::isfinite(tot)) return p;

  float grad1 = 0;
  for (int i = 0; i < n; ++i) {
    PieSector s;
    s.index = i;
    s.share = static_cast<double>(k[i]) / tot * 100;
    s.colour = color != nullptr ? color[i] : static_cast<std::int16_t>(i + 1);
    const float deltx = static_cast<double>(s.share) * 360 / 100;
    const float grad2 = static_cast<double>(grad1) + deltx;
    // The first sector starts at 90, straight up, and angles are not wrapped at 360: values 1, 1,
    // 2 give 90 to 180, 180 to 270 and 270 to 450.
    s.from_degrees = static_cast<double>(grad1) + 90;
    s.to_degrees = static_cast<double>(grad2) + 90;
    grad1 = grad2;
    p.sectors.push_back(s);
  }
  order_back_to_front(p.sectors);

  // Each sector is pushed out along its bisector by a twentieth of lradius.
  constexpr int sh = 20;
  for (PieSector& s : p.sectors) {
    // The shift is cut to whole pixels: lradius = 48 gives at most 2. dy is subtracted below
    // because screen y grows downward.
    const double radians = ((static_cast<double>(s.from_degrees) + s.to_degrees) / 2) * 3.14159 / 180;
    const float dx = screen_coord(std::cos(radians) * p.lradius / sh);
    const float dy = screen_coord(std::sin(radians) * p.lradius * aspect / sh);
    s.start = screen_coord(s.from_degrees);
    s.end = screen_coord(s.to_degrees);
    s.X = screen_coord(p.xcenter + static_cast<double>(dx));
    s.Y = screen_coord(p.ycenter - static_cast<double>(dy));
  }
  return p;
}

SectorAnchors sector_anchors(int start_angle, int end_angle, int X, int Y, int radx, int tilt) {
  SectorAnchors a;
  // alfa divides by tilt, so a zero tilt returns the default anchors.
  if (tilt == 0) return a;
  const int wall_height = screen_coord(radx / 3.5);
  const double alfa = 3.1415 / (3 * tilt);
  const int Yt = screen_coord(Y - radx / 3.5 / 2);  // the top face's centre, lifted by half the wall
  const int half_width = (end_angle - start_angle) / 2;
  // Halving in whole degrees: 90 to 181 gives half_width 45 and mid 136.
  const int mid = end_angle - half_width;
  const double theta = mid * 3.14 / 180;

  int anchor_rady = screen_coord(radx * 0.6 * std::sin(alfa));
  a.inside_x = screen_coord(X + radx * 0.5 * std::cos(theta));
  a.inside_y = screen_coord(Yt - anchor_rady * std::sin(theta));
  anchor_rady = screen_coord(radx * 1.17 * std::sin(alfa));
  a.outside_x = screen_coord(X + radx * 1.17 * std::cos(theta));
  a.outside_y = screen_coord(Yt - anchor_rady * 1.17 * std::sin(theta));
  // A label under the lower half of the pie moves down by the wall's height, to clear the front
  // wall. Middles past 360 are in the upper half again and stay.
  if (mid > 180 && mid < 360) a.outside_y = screen_coord((Yt + wall_height) - anchor_rady * 1.17 * std::sin(theta));
  return a;
}

}  // namespace km
