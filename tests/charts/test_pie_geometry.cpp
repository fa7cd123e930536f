// The toxicity pie: layout in its box, sector angles, back-to-front drawing
// order with the colours reordered alongside, label anchors, the fills of
// narrow sectors, labels (the title and legend of the results screen are
// pinned by its golden screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "charts/pie_chart.h"
#include "core/text/cp866.h"
#include "platform/painter.h"
#include "platform/surface.h"

namespace km {
namespace {

std::vector<int> drawing_order(const PieLayout& p) {
  std::vector<int> order;
  for (const PieSector& s : p.sectors) order.push_back(s.index);
  return order;
}

const std::array<std::int16_t, 6> kColours = {1, 2, 3, 4, 5, 6};

TEST(PieLayout, TheResultsScreensBox) {
  const float shares[] = {68.88f, 21.67f, 9.39f};
  const PieLayout p = pie_layout(shares, 3, 25, 20, 270, 345, kColours.data(), 1.0);
  EXPECT_EQ(p.xcenter, 147);
  EXPECT_EQ(p.ycenter, 182);
  EXPECT_EQ(p.radius, 81);
  EXPECT_EQ(p.lradius, 97);
  EXPECT_EQ(p.rad, 90);
  ASSERT_EQ(p.sectors.size(), 3u);
  // In drawing order: the two sectors starting behind 270 first, from the back.
  EXPECT_EQ(drawing_order(p), (std::vector<int>{2, 1, 0}));
  const PieSector& nox = p.sectors[2];
  const PieSector& sox = p.sectors[1];
  const PieSector& ash = p.sectors[0];
  // Renormalised over the drawn values, from 12 o'clock counterclockwise.
  EXPECT_FLOAT_EQ(nox.from_degrees, 90);
  EXPECT_NEAR(nox.share, 68.88 / 99.94 * 100, 1e-4);
  EXPECT_FLOAT_EQ(nox.to_degrees, sox.from_degrees);
  EXPECT_FLOAT_EQ(sox.to_degrees, ash.from_degrees);
  EXPECT_NEAR(ash.to_degrees, 450, 1e-3);
  EXPECT_EQ(nox.start, 90);
  EXPECT_EQ(nox.end, static_cast<int>(nox.to_degrees));
}

TEST(PieLayout, BackToFrontOrder) {
  struct Case {
    std::vector<float> shares;
    std::vector<int> order;
  };
  const Case cases[] = {
      {{100}, {0}},
      {{25, 75}, {0, 1}},                              // nothing starts behind 270
      {{75, 25}, {1, 0}},                              // the back sector first, the one holding 270 last
      {{50, 10, 10, 10, 10, 10}, {0, 5, 4, 3, 2, 1}},  // the start at exactly 270 is not behind
      {{10, 10, 10, 10, 10, 50}, {0, 1, 2, 3, 4, 5}},
      {{60, 5, 5, 30}, {3, 2, 1, 0}},
      {{20, 30, 50}, {0, 1, 2}},
      {{20, 40, 40}, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    const PieLayout p =
        pie_layout(c.shares.data(), static_cast<int>(c.shares.size()), 25, 20, 270, 345, kColours.data(), 1.0);
    EXPECT_EQ(drawing_order(p), c.order) << c.shares.size() << " sectors";
  }
}

TEST(PieLayout, SectorsArePushedOutAlongTheirBisector) {
  const float one[] = {100};
  const PieSector s = pie_layout(one, 1, 25, 20, 270, 345, kColours.data(), 1.0).sectors.at(0);
  EXPECT_EQ(s.start, 90);
  EXPECT_EQ(s.end, 450);
  EXPECT_EQ(s.X, 147);  // bisector at 270: straight down
  EXPECT_EQ(s.Y, 186);

  const float halves[] = {50, 50};
  const PieLayout p = pie_layout(halves, 2, 25, 20, 270, 345, kColours.data(), 1.0);
  EXPECT_EQ(p.sectors[0].X, 147 - 4);  // bisector at 180: to the left
  EXPECT_EQ(p.sectors[0].Y, 182);
}

TEST(PieLayout, UndrawableValuesGiveNoSectors) {
  const float zero[] = {0, 0};
  const float negative[] = {50, -10};
  const float fine[] = {1, 2};
  EXPECT_TRUE(pie_layout(zero, 2, 25, 20, 270, 345, nullptr, 1.0).sectors.empty());
  EXPECT_TRUE(pie_layout(negative, 2, 25, 20, 270, 345, nullptr, 1.0).sectors.empty());
  EXPECT_TRUE(pie_layout(fine, 0, 25, 20, 270, 345, nullptr, 1.0).sectors.empty());
  std::vector<float> many(30, 1.0f);
  EXPECT_EQ(pie_layout(many.data(), 30, 25, 20, 270, 345, nullptr, 1.0).sectors.size(), 20u);
}

TEST(SectorAnchors, InsideAndOutside) {
  struct Case {
    int start, end, X, Y;
    SectorAnchors expected;
  };
  const Case cases[] = {
      {90, 450, 147, 186, {146, 190, 146, 240}},   // the whole pie: outside label below the front wall
      {90, 180, 140, 170, {108, 144, 65, 127}},    // back left: outside label above the rim
      {300, 400, 150, 190, {194, 180, 253, 209}},  // facing the viewer
  };
  for (const Case& c : cases)
    EXPECT_EQ(sector_anchors(c.start, c.end, c.X, c.Y, 90, 3), c.expected) << c.start << "-" << c.end;
}

// The top face's seed point for a sector around 12 o'clock.
struct SectorRig {
  Surface surface;
  Painter g{surface};
  SectorRig() {
    g.setfillstyle(SOLID_FILL, 7);
    g.bar(0, 0, 639, 479);
  }
};

TEST(PieSector, NarrowTopFacesKeepTheirColour) {
  struct Case {
    int width;
    int seed_colour;  // at the usual seed, six tenths out on the bisector
    bool any_colour;  // the sector's colour anywhere
  };
  // Up to 10 degrees the usual seed is not used; the face is filled from
  // inside all the same. A sector without width closes no pixel.
  const Case cases[] = {{0, 15, false}, {1, 15, true}, {2, 2, true}, {4, 2, true},
                        {5, 2, true},   {10, 2, true}, {11, 2, true}};
  for (const Case& c : cases) {
    SectorRig rig;
    const int start = 90 - c.width / 2;
    draw_pie_sector(rig.g, start, start + c.width, 320, 300, 2, 15, 200, 3);
    const int Yt = static_cast<int>(300 - 200 / 3.5 / 2);
    EXPECT_EQ(rig.g.getpixel(320, Yt - 41), c.seed_colour) << c.width << " degrees";
    const auto& pixels = rig.surface.pixels();
    EXPECT_EQ(std::find(pixels.begin(), pixels.end(), 2) != pixels.end(), c.any_colour) << c.width << " degrees";
  }
}

TEST(PieSector, WholePieShowsTheFrontRimInHalfTone) {
  SectorRig rig;
  const SectorAnchors a = draw_pie_sector(rig.g, 90, 450, 320, 240, 1, 15, 90, 3);
  EXPECT_EQ(a, sector_anchors(90, 450, 320, 240, 90, 3));
  const int Yt = static_cast<int>(240 - 90 / 3.5 / 2);
  EXPECT_EQ(rig.g.getpixel(340, Yt - 10), 1);  // the top face
  // The rim below the front edge: the interleaved pattern of colour 1 and 0.
  int ones = 0, zeros = 0;
  for (int x = 300; x < 340; ++x) {
    const int p = rig.g.getpixel(x, Yt + 30 + 12);
    ones += p == 1;
    zeros += p == 0;
  }
  EXPECT_GT(ones, 10);
  EXPECT_GT(zeros, 10);
  // No cut face: nothing drawn beside the pie.
  EXPECT_EQ(rig.g.getpixel(320 - 95, Yt + 12), 7);
}

TEST(PieChart, ColoursComeBackInDrawingOrder) {
  SectorRig rig;
  const float shares[] = {50, 10, 10, 10, 10, 10};
  std::array<std::int16_t, 6> colours = {1, 2, 3, 4, 5, 6};
  draw_pie_chart(rig.g, shares, 6, 25, 20, 270, 345, colours.data(), 15, 0);
  EXPECT_EQ(colours, (std::array<std::int16_t, 6>{1, 6, 5, 4, 3, 2}));
  EXPECT_EQ(rig.g.justify_horizontal(), LEFT_TEXT);
  EXPECT_EQ(rig.g.justify_vertical(), TOP_TEXT);
}

TEST(PieChart, Labels) {
  SectorRig rig;
  const float one[] = {100};
  std::int16_t colour[] = {2};
  draw_pie_chart(rig.g, one, 1, 25, 20, 270, 345, colour, 15, 0);
  // "100" centred on the outside anchor below the front wall, then "%".
  const PieSector s = pie_layout(one, 1, 25, 20, 270, 345, colour, 1.0).sectors.at(0);
  const SectorAnchors a = sector_anchors(s.start, s.end, s.X, s.Y, 90, 3);
  bool label = false;
  for (int x = a.outside_x - 12; x <= a.outside_x + 12; ++x)
    for (int y = a.outside_y; y < a.outside_y + 10; ++y) label |= rig.g.getpixel(x, y) == 3;
  EXPECT_TRUE(label);
}

}  // namespace
}  // namespace km
