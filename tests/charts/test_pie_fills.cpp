// The pie's fills stay inside the shapes they are meant for: the fill guard
// on small outlines, share sets that give slivers at the pie's rim, and
// random share vectors. Nothing outside the pie's box may change, and every
// sector shows its colour on its top face: at least every pixel that lies
// well inside the face's outline, a count that grows with its angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "charts/pie_chart.h"
#include "charts/pie_fill.h"
#include "core/emission/emission_calc.h"
#include "core/results/substances.h"
#include "emission/results_screen.h"
#include "emission/toxicity_sectors.h"
#include "platform/painter.h"
#include "platform/surface.h"
#include "test_support.h"

namespace km {
namespace {

// The results screen's call: the box, the outline colour, the tilt.
constexpr FillBox kPieBox{25, 20, 270, 345};
constexpr int kOutline = 15;
constexpr int kTilt = 3;

// --- the guard on its own ---

struct GuardCase {
  const char* what;
  int seed_x, seed_y;
  bool gap;  // a pixel missing from the outline
  FillBox box;
  bool fills;
};

TEST(PieFill, FillsOnlyARegionInsideItsBox) {
  // A closed square outline (100, 100)-(110, 110) in colour 15 on colour 7.
  const GuardCase cases[] = {
      {"seed inside", 105, 105, false, {100, 100, 110, 110}, true},
      {"box just the outline's", 101, 101, false, {101, 101, 109, 109}, true},
      {"seed outside the outline", 120, 105, false, {95, 95, 125, 125}, false},
      {"seed on the outline", 100, 105, false, {100, 100, 110, 110}, false},
      {"seed outside the box", 105, 105, false, {106, 100, 110, 110}, false},
      {"a gap lets the region out", 105, 105, true, {95, 95, 115, 115}, false},
      {"box smaller than the region", 105, 105, false, {102, 102, 108, 108}, false},
  };
  for (const GuardCase& c : cases) {
    Surface surface;
    Painter g(surface);
    g.setfillstyle(SOLID_FILL, 7);
    g.bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    g.setcolor(15);
    g.rectangle(100, 100, 110, 110);
    if (c.gap) g.putpixel(110, 104, 7);
    const Surface before = surface;
    EXPECT_EQ(fill_stays_within(surface, c.seed_x, c.seed_y, 15, c.box), c.fills) << c.what;
    g.setfillstyle(SOLID_FILL, 2);
    fill_within(g, c.seed_x, c.seed_y, 15, c.box);
    if (c.fills) {
      EXPECT_EQ(g.getpixel(101, 101), 2) << c.what;
      EXPECT_EQ(g.getpixel(109, 109), 2) << c.what;
      EXPECT_EQ(g.getpixel(99, 99), 7) << c.what;
    } else {
      EXPECT_TRUE(std::equal(surface.pixels().begin(), surface.pixels().end(), before.pixels().begin())) << c.what;
    }
  }
}

// --- whole pies ---

// The results screen's background around the pie: the work area, the grey
// panel, the tables' frame and a line of text in black.
Surface results_background() {
  Surface surface;
  Painter g(surface);
  g.setfillstyle(SOLID_FILL, 5);
  g.bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  g.setfillstyle(SOLID_FILL, 7);
  g.bar(18, 65, 622, 437);
  g.setcolor(15);
  g.rectangle(280, 77, 610, 425);
  g.setcolor(3);
  g.line(300, 120, 560, 120);
  return surface;
}

// The sectors of the pie as the results screen draws them, colours 1, 2, ...
PieLayout draw_sectors(Painter& g, const std::vector<float>& shares) {
  std::vector<std::int16_t> colours;
  for (std::size_t i = 0; i < shares.size(); ++i) colours.push_back(static_cast<std::int16_t>(1 + i % 6));
  const PieLayout pie = pie_layout(shares.data(), static_cast<int>(shares.size()), kPieBox.x1, kPieBox.y1, kPieBox.x2,
                                   kPieBox.y2, colours.data(), 1.0);
  for (const PieSector& s : pie.sectors)
    draw_pie_sector(g, s.start, s.end, s.X, s.Y, s.colour, kOutline, pie.rad, kTilt);
  return pie;
}

// Pixels outside the pie's box that differ between two surfaces.
int changed_outside_the_box(const Surface& a, const Surface& b) {
  int changed = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* ra = a.row(y);
    const std::uint8_t* rb = b.row(y);
    if (y < kPieBox.y1 || y > kPieBox.y2) {
      if (!std::equal(ra, ra + kScreenWidth, rb))
        for (int x = 0; x < kScreenWidth; ++x) changed += ra[x] != rb[x];
      continue;
    }
    for (int x = 0; x < kPieBox.x1; ++x) changed += ra[x] != rb[x];
    if (!std::equal(ra + kPieBox.x2 + 1, ra + kScreenWidth, rb + kPieBox.x2 + 1))
      for (int x = kPieBox.x2 + 1; x < kScreenWidth; ++x) changed += ra[x] != rb[x];
  }
  return changed;
}

// Distance of pixel p from the line through a and b.
double distance_to_line(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length = std::sqrt(dx * dx + dy * dy);
  return length == 0 ? std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay))
                     : std::abs(dx * (py - ay) - dy * (px - ax)) / length;
}

// The ideal top face of a sector as drawn: the elliptical sector centred on
// its lifted centre, in the arc's parametrisation.
struct Face {
  double X, Yt, radx, rady;
  int from, to;
  double sx = 0, sy = 0, ex = 0, ey = 0;  // the rim ends of the radii

  Face(double X_, double Yt_, double radx_, double rady_, int from_, int to_)
      : X(X_), Yt(Yt_), radx(radx_), rady(rady_), from(from_), to(to_) {
    std::tie(sx, sy) = point(from, 1);
    std::tie(ex, ey) = point(to, 1);
  }
  std::pair<double, double> point(double degrees, double fraction) const {
    const double a = degrees * std::numbers::pi / 180;
    return {X + fraction * radx * std::cos(a), Yt - fraction * rady * std::sin(a)};
  }
  // Between the radii counterclockwise (sides of the radii in the frame
  // where the ellipse is a circle).
  bool within_angles(double x, double y) const {
    if (to - from >= 360) return true;
    const double u = (x - X) / radx, v = (Yt - y) / rady;
    const bool after_start = (sx - X) / radx * v - (Yt - sy) / rady * u >= 0;
    const bool before_end = u * (Yt - ey) / rady - v * (ex - X) / radx >= 0;
    return to - from <= 180 ? after_start && before_end : after_start || before_end;
  }
  bool within_rim(double x, double y, double margin) const {
    const double u = (x - X) / (radx + margin), v = (y - Yt) / (rady + margin);
    return radx + margin > 0 && rady + margin > 0 && u * u + v * v <= 1;
  }
  // Pixel centres inside the outline and farther than the rasterisation of
  // a line or an arc can move it (1.5 pixels) from both radii and the arc.
  bool well_inside(int x, int y) const {
    return within_rim(x, y, -1.5) && distance_to_line(x, y, X, Yt, sx, sy) >= 1.5 &&
           distance_to_line(x, y, X, Yt, ex, ey) >= 1.5 && (x - X) * (x - X) + (y - Yt) * (y - Yt) >= 2.25 &&
           within_angles(x, y);
  }
  // Within 1.5 pixels of the face.
  bool near(double x, double y) const {
    return within_rim(x, y, 1.5) && (within_angles(x, y) || near_radius(x, y, sx, sy) || near_radius(x, y, ex, ey));
  }
  bool near_radius(double x, double y, double rx, double ry) const {
    return distance_to_line(x, y, X, Yt, rx, ry) <= 1.5 && std::min(Yt, ry) - 1.5 <= y && y <= std::max(Yt, ry) + 1.5 &&
           std::min(X, rx) - 1.5 <= x && x <= std::max(X, rx) + 1.5;
  }
};

Face face_of(const PieSector& s, const PieLayout& pie) {
  const int radx = pie.rad;
  return {static_cast<double>(s.X),
          static_cast<double>(static_cast<int>(s.Y - radx / 3.5 / 2)),
          static_cast<double>(radx),
          static_cast<double>(radx / kTilt),
          s.start,
          s.end};
}

// Whether what sector `drawn` draws after its top face's fill can reach
// pixel (x, y): its walls hang from its radii by the wall height, and a
// sector drawn later takes its whole slice (its face swept down by the wall
// height), each grown by the rasterisation's 1.5 pixels.
bool drawn_over(const PieLayout& pie, std::size_t drawn, int x, int y) {
  const int wall_height = static_cast<int>(pie.rad / 3.5);
  const Face own = face_of(pie.sectors[drawn], pie);
  for (int d = 0; d <= wall_height; ++d)
    if (own.near_radius(x, y - d, own.sx, own.sy) || own.near_radius(x, y - d, own.ex, own.ey)) return true;
  for (std::size_t later = drawn + 1; later < pie.sectors.size(); ++later) {
    const Face f = face_of(pie.sectors[later], pie);
    for (int d = 0; d <= wall_height; ++d)
      if (f.near(x, y - d)) return true;
  }
  return false;
}

// Pixels of a sector's top face: those well inside it, those of them in the
// sector's colour, and those neither coloured nor drawn over afterwards.
struct FacePixels {
  int well_inside = 0, coloured = 0, missing = 0;
};

FacePixels face_pixels(const Surface& surface, const PieLayout& pie, std::size_t drawn) {
  const PieSector& s = pie.sectors[drawn];
  const Face f = face_of(s, pie);
  FacePixels n;
  // The face's box: the centre, the rim ends and the rim's extremes it passes.
  double x1 = std::min({f.X, f.sx, f.ex}), x2 = std::max({f.X, f.sx, f.ex});
  double y1 = std::min({f.Yt, f.sy, f.ey}), y2 = std::max({f.Yt, f.sy, f.ey});
  for (int extreme = (s.start / 90 + 1) * 90; extreme < s.end; extreme += 90) {
    const auto [px, py] = f.point(extreme, 1);
    x1 = std::min(x1, px), x2 = std::max(x2, px), y1 = std::min(y1, py), y2 = std::max(y2, py);
  }
  for (int y = static_cast<int>(y1) - 1; y <= y2 + 1; ++y)
    for (int x = static_cast<int>(x1) - 1; x <= x2 + 1; ++x) {
      if (!Surface::contains(x, y) || !f.well_inside(x, y)) continue;
      ++n.well_inside;
      if (surface.pixel(x, y) == s.colour)
        ++n.coloured;
      else if (!drawn_over(pie, drawn, x, y))
        ++n.missing;
    }
  return n;
}

// Every sector's top face shows its colour on each pixel well inside it
// that nothing drawn afterwards reaches: a count that grows with its angle;
// the middle of the front rim, where a sector has one, shows no other
// sector's colour (a rim whose seed falls on an outline stays unfilled).
// Gives "sector i (start-end) ..." for each sector that does not.
std::vector<std::string> sectors_not_in_their_colours(const Surface& surface, const PieLayout& pie) {
  std::vector<std::string> wrong;
  const int wall_height = static_cast<int>(pie.rad / 3.5);
  for (std::size_t i = 0; i < pie.sectors.size(); ++i) {
    const PieSector& s = pie.sectors[i];
    auto note = [&](const std::string& what) {
      std::ostringstream text;
      text << "sector " << s.index << " (" << s.start << "-" << s.end << ") " << what;
      wrong.push_back(text.str());
    };
    const FacePixels n = face_pixels(surface, pie, i);
    if (n.missing > 0)
      note("top face without its colour on " + std::to_string(n.missing) + " of " + std::to_string(n.well_inside) +
           " pixels well inside");

    const Face f = face_of(s, pie);
    const int from = std::max(s.start, 180), to = std::min(s.end, 360);
    for (double t : {0.25, 0.5, 0.75}) {
      if (from >= to) break;
      const auto [rx, ry] = f.point(from + t * (to - from), 1);
      const double left = std::min(f.point(from, 1).first, f.point(to, 1).first);
      const double right = std::max(f.point(from, 1).first, f.point(to, 1).first);
      if (rx - left < 2.5 || right - rx < 2.5) continue;
      const int px = static_cast<int>(std::lround(rx)), py = static_cast<int>(std::lround(ry + wall_height / 2.0));
      const int shown = surface.pixel(px, py);
      const bool another_sectors =
          shown != s.colour &&
          std::any_of(pie.sectors.begin(), pie.sectors.end(), [&](const PieSector& o) { return o.colour == shown; });
      if (another_sectors)
        note("rim at " + std::to_string(px) + "," + std::to_string(py) + " shows " + std::to_string(shown));
    }
  }
  return wrong;
}

std::string describe(const std::vector<float>& shares) {
  std::ostringstream s;
  for (float v : shares) s << v << " ";
  return s.str();
}

struct ShareSet {
  const char* what;
  std::vector<float> shares;
};

TEST(PieFills, ShareSetsStayInTheirSectors) {
  std::vector<float> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back(static_cast<float>(1 + (i * 7) % 11));
  const ShareSet sets[] = {
      // Nitrogen oxides ~73-74 %, sulphur oxides ~21-23 %, ash ~4-5 %: the
      // sulphur-oxide sector starts a few degrees before 360 with a rim part
      // a pixel or two wide.
      {"NOx 73.6, SOx 22, ash 4.4", {73.6f, 22.0f, 4.4f}},
      {"NOx 74.0, SOx 21.5, ash 4.5", {74.0f, 21.5f, 4.5f}},
      {"NOx 73.1, SOx 22.9, ash 4.0", {73.1f, 22.9f, 4.0f}},
      {"NOx 74.9, SOx 21.0, ash 4.1", {74.9f, 21.0f, 4.1f}},
      {"the worked example's shares", {68.88f, 21.67f, 9.39f}},
      {"a single sector", {100.0f}},
      {"two halves", {50.0f, 50.0f}},
      {"two sectors, the second a sliver", {99.2f, 0.8f}},
      {"two sectors, the first a sliver", {0.8f, 99.2f}},
      {"twenty sectors", twenty},
      {"twenty equal sectors", std::vector<float>(20, 5.0f)},
      {"slivers around the back and the sides", {24.5f, 1.2f, 24.0f, 0.6f, 24.9f, 0.5f, 24.3f}},
      // Sectors without width at the front: their rim seeds lie in a
      // neighbour's rim or outside the pie.
      {"a zero share at the front", {60.0f, 0.0f, 40.0f}},
      {"a zero share beside a narrow front sector", {50.5f, 0.0f, 4.7f, 44.8f}},
  };
  const Surface background = results_background();
  for (const ShareSet& set : sets) {
    Surface surface = background;
    Painter g(surface);
    const PieLayout pie = draw_sectors(g, set.shares);
    EXPECT_EQ(changed_outside_the_box(surface, background), 0) << set.what;
    const std::vector<std::string> wrong = sectors_not_in_their_colours(surface, pie);
    EXPECT_TRUE(wrong.empty()) << set.what << ": " << wrong.size() << " points, first " << wrong.front();
  }
}

// Random share vectors (seeded): half of them like the results screen's
// (five substances, those above 1 % drawn), half any 1 to 20 values spread
// over four orders of magnitude, so slivers land everywhere on the rim.
TEST(PieFills, RandomShareVectorsStayInTheirSectors) {
  constexpr int kCases = 10000;
  std::mt19937 random(20241224);
  auto uniform = [&] { return static_cast<double>(random()) / 4294967296.0; };
  const Surface background = results_background();
  int failures = 0;
  for (int c = 0; c < kCases && failures < 5; ++c) {
    std::vector<float> shares;
    if (c % 2 == 0) {
      std::vector<float> five;
      for (int k = 0; k < 5; ++k) five.push_back(static_cast<float>(std::exp(uniform() * 8 - 4) * (k < 3 ? 1 : 0.02)));
      float total = 0;
      for (float v : five) total += v;
      for (float v : five)
        if (v / total * 100 > 1) shares.push_back(v / total * 100);
    } else {
      const int n = 1 + static_cast<int>(random() % 20);
      for (int k = 0; k < n; ++k) shares.push_back(static_cast<float>(std::exp(uniform() * 9 - 4.5)));
    }
    Surface surface = background;
    Painter g(surface);
    const PieLayout pie = draw_sectors(g, shares);
    const int changed = changed_outside_the_box(surface, background);
    const std::vector<std::string> wrong = sectors_not_in_their_colours(surface, pie);
    if (changed == 0 && wrong.empty()) continue;
    ++failures;
    ADD_FAILURE() << "case " << c << ", shares " << describe(shares) << ": " << changed
                  << " pixels changed outside the pie's box; " << wrong.size() << " points of faces or rims wrong"
                  << (wrong.empty() ? "" : ", first " + wrong.front());
  }
}

// The reported case on the whole results screen: the tables and the work
// area around the panel stay as drawn.
TEST(PieFills, ResultsTablesSurviveASliverAtTheRim) {
  EmissionResults res;
  res.ground.Ci = {73.6f, 22.0f, 4.4f, 0.5f, 0.0f};
  test::ScreenHarness h("");
  h.painter.setfillstyle(SOLID_FILL, 5);
  h.painter.bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  draw_results_screen(h.app, res);
  int green_in_tables = 0, changed_around = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      if (x >= 281 && x < 610 && y >= 78 && y < 425) green_in_tables += h.pixel(x, y) == 2;
      if (x < 18 || x > 622 || y < 65 || y > 437) changed_around += h.pixel(x, y) != 5;
    }
  EXPECT_EQ(green_in_tables, 0) << "the sulphur-oxide sector's colour in the tables";
  EXPECT_EQ(changed_around, 0) << "pixels of the work area around the panel";
}

// A Richter case whose carbon-monoxide share (about 2 %) made a sector too
// narrow for its usual seed: on the results screen its top face shows its
// colour.
TEST(PieFills, ANarrowCarbonMonoxideSectorOnTheResultsScreen) {
  EmissionInputs in;
  in.topl = 3, in.wid_t = 1, in.tip_gor = 1, in.tip_zlul = 3, in.prom = 2, in.nk = 67, in.metod = 2;
  in.Tag = 2070, in.Bp = 3.14f, in.Qpn = 8912, in.Vg = 6.5f, in.Np = 1.1f, in.Sp = 0.51f, in.Ap = 0;
  in.ag = 1.1f, in.a = 1.09f, in.a1 = 0.36f, in.Vtr = 0, in.dat = 0.05f, in.r = 9.99f, in.dW = 1.17f;
  in.Dn = 20, in.Df = 14.6f, in.nso21 = 0.15f, in.q3 = 0.46f, in.q4 = 9.7f;
  const EmissionOutcome outcome = calculate_emission(in);
  ASSERT_TRUE(outcome.results.has_value());
  const EmissionResults& res = *outcome.results;
  ASSERT_GT(res.ground.Ci[3], 1);
  ASSERT_LT(res.ground.Ci[3], 2.5);

  test::ScreenHarness h("");
  draw_results_screen(h.app, res);
  const ToxicitySectors drawn = toxicity_sectors(res.ground.Ci);
  const PieLayout pie = pie_layout(drawn.shares.data(), drawn.n, kPieBox.x1, kPieBox.y1, kPieBox.x2, kPieBox.y2,
                                   drawn.colours.data(), 1.0);
  const auto co = std::find_if(pie.sectors.begin(), pie.sectors.end(),
                               [](const PieSector& s) { return s.colour == kSubstances[3].colour; });
  ASSERT_NE(co, pie.sectors.end());
  EXPECT_LE(co->end - co->start, 10);
  const FacePixels n = face_pixels(h.surface, pie, static_cast<std::size_t>(co - pie.sectors.begin()));
  EXPECT_GT(n.well_inside, 0);
  EXPECT_EQ(n.missing, 0);
  EXPECT_GT(n.coloured, 0);
}

}  // namespace
}  // namespace km
