// The geometry of the toxicity pie, apart from the drawing: the pie's
// centre and radii in its box, each sector's angles and shifted centre in
// drawing order (back to front), and a sector's label anchors.
#pragma once

#include <cstdint>
#include <vector>

namespace km {

// Label anchors of one sector: inside it, and outside its rim (below the
// wall for a sector facing the viewer).
struct SectorAnchors {
  int inside_x = 0, inside_y = 0;
  int outside_x = 0, outside_y = 0;
  friend bool operator==(const SectorAnchors&, const SectorAnchors&) = default;
};

struct PieSector {
  int index = 0;                           // position in the caller's arrays
  float from_degrees = 0, to_degrees = 0;  // start and end angle, degrees (90 = 12 o'clock)
  float share = 0;                         // of the drawn total, %
  std::int16_t colour = 0;
  int start = 0, end = 0, X = 0, Y = 0;  // what draw_pie_sector gets (whole degrees, pixels)
};

struct PieLayout {
  double aspect = 1.0;  // AspectRatio of the device
  int xcenter = 0, ycenter = 0, radius = 0, lradius = 0, rad = 0;
  std::vector<PieSector> sectors;  // in drawing order
};

// Sector count at most: the angle arrays hold 20 sectors.
inline constexpr int kMostPieSectors = 20;

// k[0..n-1] in the box (x1, y1)-(x2, y2). A count outside 1..20 (taken as
// at most 20), a total that is not positive, or values that are negative or
// not finite give no sectors.
PieLayout pie_layout(const float* k, int n, int x1, int y1, int x2, int y2, const std::int16_t* color, double aspect);

// Where draw_pie_sector puts the labels of the sector from start_angle to end_angle
// around (X, Y) with horizontal radius radx, seen with `tilt`.
SectorAnchors sector_anchors(int start_angle, int end_angle, int X, int Y, int radx, int tilt);

}  // namespace km
