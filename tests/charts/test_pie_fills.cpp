// The pie's fills stay inside the shapes they are meant for: the fill guard
// on small outlines, share sets that give slivers at the pie's rim, and
// random share vectors. Nothing outside the pie's box may change, and every
// sector wide enough for a filled top face shows its colour there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "charts/pie_chart.h"
#include "charts/pie_fill.h"
#include "emission/results_screen.h"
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
  const PieLayout pie = pie_layout(shares.data(), static_cast<int>(shares.size()), kPieBox.x1, kPieBox.y1,
                                   kPieBox.x2, kPieBox.y2, colours.data(), 1.0);
  for (const PieSector& s : pie.sectors) sector_3D(g, s.start, s.end, s.X, s.Y, s.colour, kOutline, pie.rad, kTilt);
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
  const double length = std::hypot(dx, dy);
  return length == 0 ? std::hypot(px - ax, py - ay) : std::abs(dx * (py - ay) - dy * (px - ax)) / length;
}

// Points well inside the top face of every sector wider than 10 degrees
// (the faces not wider stay outlined only), and in the middle of the front
// rim where a sector has one: away from the radii, the arc and the rim's
// ends by more than the rasterisation of a line or an arc can move them.
// The top face shows the sector's colour; the rim shows no other sector's
// colour (a rim whose seed falls on an outline stays unfilled). Gives
// "sector i (start-end) ... at x,y ..." for each point that does not.
std::vector<std::string> sectors_not_in_their_colours(const Surface& surface, const PieLayout& pie) {
  std::vector<std::string> wrong;
  const int radx = pie.rad, rady = radx / kTilt, hige = static_cast<int>(radx / 3.5);
  for (const PieSector& s : pie.sectors) {
    const double X = s.X;
    const double Yt = static_cast<int>(s.Y - radx / 3.5 / 2);
    auto point = [&](double degrees, double fraction) {
      const double a = degrees * std::numbers::pi / 180;
      return std::pair{X + fraction * radx * std::cos(a), Yt - fraction * rady * std::sin(a)};
    };
    auto check = [&](double x, double y, bool rim, const char* part) {
      const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
      const int shown = surface.pixel(px, py);
      if (shown == s.colour) return;
      const bool another_sectors = std::any_of(pie.sectors.begin(), pie.sectors.end(),
                                               [&](const PieSector& o) { return o.colour == shown; });
      if (rim && !another_sectors) return;
      std::ostringstream note;
      note << "sector " << s.index << " (" << s.start << "-" << s.end << ") " << part << " at " << px << "," << py
           << " wants " << s.colour << ", shows " << shown;
      wrong.push_back(note.str());
    };
    const auto [sx, sy] = point(s.start, 1);
    const auto [ex, ey] = point(s.end, 1);
    if (s.end - s.start > 10)
      for (double t : {0.25, 0.5, 0.75})
        for (double r : {0.35, 0.55, 0.75}) {
          const auto [fx, fy] = point(s.start + t * (s.end - s.start), r);
          const double x = std::lround(fx), y = std::lround(fy);
          if (distance_to_line(x, y, X, Yt, sx, sy) >= 2.5 && distance_to_line(x, y, X, Yt, ex, ey) >= 2.5)
            check(x, y, false, "top face");
        }
    const int from = std::max(s.start, 180), to = std::min(s.end, 360);
    for (double t : {0.25, 0.5, 0.75}) {
      if (from >= to) break;
      const auto [rx, ry] = point(from + t * (to - from), 1);
      const double left = std::min(point(from, 1).first, point(to, 1).first);
      const double right = std::max(point(from, 1).first, point(to, 1).first);
      if (rx - left >= 2.5 && right - rx >= 2.5) check(rx, ry + hige / 2.0, true, "rim");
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

}  // namespace
}  // namespace km
