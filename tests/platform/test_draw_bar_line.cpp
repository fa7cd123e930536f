// Pixel tests of the device operations, bars, fill patterns, lines and rectangles.
#include <gtest/gtest.h>

#include <memory>

#include "platform/painter.h"

namespace km {
namespace {

// One fixture shared by the bar, device and line suites through aliases, so that each keeps its
// own suite name. The surface must come before the painter, which is built from it.
struct Canvas : ::testing::Test {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Painter g{*surface};
  int at(int x, int y) const { return surface->pixel(x, y); }
  int count(int colour) const {
    int n = 0;
    for (auto p : surface->pixels()) n += p == colour;
    return n;
  }
};

using BarTest = Canvas;

TEST_F(BarTest, CornersInclusiveInAnyOrder) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The same rectangle given from each of its four corners; it spans columns 10 to 14 and rows 20
  // to 23, hence 5 * 4 pixels.
  for (Case c : {Case{10, 20, 14, 23}, Case{14, 23, 10, 20}, Case{14, 20, 10, 23}, Case{10, 23, 14, 20}}) {
    g.cleardevice();
    g.setfillstyle(SOLID_FILL, 4);
    g.bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(count(4), 5 * 4) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(at(10, 20), 4);
    EXPECT_EQ(at(14, 23), 4);
    EXPECT_EQ(at(15, 23), 0);
    EXPECT_EQ(at(14, 24), 0);
    EXPECT_EQ(at(9, 20), 0);
  }
}

TEST_F(BarTest, ClippedAtTheSurfaceEdges) {
  g.setfillstyle(SOLID_FILL, 5);
  g.bar(0, 26, 640, 480);  // callers pass one past the last column and row
  EXPECT_EQ(count(5), 640 * (480 - 26));
  g.setfillstyle(SOLID_FILL, 7);
  // Only columns and rows 0 to 2 are on the surface, which makes 9 pixels. The last count in this
  // test expects 9 again, so the two bars that miss the surface must add none.
  g.bar(-100, -100, 2, 2);
  EXPECT_EQ(at(0, 0), 7);
  EXPECT_EQ(at(2, 2), 7);
  EXPECT_EQ(at(3, 2), 0);
  g.bar(700, 10, 650, 20);  // wholly off the surface
  g.bar(10, -5, 20, -1);
  EXPECT_EQ(count(7), 9);
}

TEST_F(BarTest, FrameEdgesDrawnInOrderLeaveTheCornersToTheLaterEdge) {
  // A raised one-pixel frame on (100, 50)-(200, 80): left, top, bottom, right.
  const int a1 = 100, b1 = 50, a2 = 200, b2 = 80;
  g.setfillstyle(SOLID_FILL, 15);
  g.bar(a1, b1, a1, b2);
  g.bar(a1, b1, a2, b1);
  // The bottom and right edges come second and overwrite the corners they share with the left and
  // top edges, so only the top left corner keeps 15.
  g.setfillstyle(SOLID_FILL, 3);
  g.bar(a1, b2, a2, b2);
  g.bar(a2, b1, a2, b2);
  EXPECT_EQ(at(a1, b1), 15);
  EXPECT_EQ(at(a1, b2), 3);
  EXPECT_EQ(at(a2, b1), 3);
  EXPECT_EQ(at(a2, b2), 3);
  EXPECT_EQ(at(a1, b1 + 1), 15);
  EXPECT_EQ(at(a1 + 1, b1 + 1), 0);
}

TEST_F(BarTest, PatternNineIsAScreenAlignedInterleave) {
  EXPECT_EQ(fill_pattern_rows(INTERLEAVE_FILL), (PatternRows{0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}));
  // A background of 9 tells pixels the pattern sets to 0 apart from pixels the bars never touched.
  g.setfillstyle(SOLID_FILL, 9);
  g.bar(0, 0, 639, 479);
  g.setfillstyle(INTERLEAVE_FILL, 2);
  // Two adjacent bars with odd boundaries must continue one pattern.
  g.bar(3, 5, 10, 9);
  g.bar(11, 5, 20, 9);
  for (int y = 5; y <= 9; ++y) {
    for (int x = 3; x <= 20; ++x) {
      // The pattern is indexed by screen position, not by the bar's corner. At (3, 5) row 5 is
      // 0x33 and the mask is 0x10, so the bit is set; at (4, 5) the mask 0x08 finds it clear.
      const bool set = fill_pattern_rows(9)[y % 8] & (0x80 >> (x % 8));
      ASSERT_EQ(at(x, y), set ? 2 : 0) << x << "," << y;  // clear bits become colour 0
      ASSERT_EQ(g.fill_colour_at(x, y), at(x, y));
    }
  }
  EXPECT_EQ(at(2, 5), 9);
  EXPECT_EQ(at(21, 9), 9);
}

TEST_F(BarTest, EmptyFillErasesToColourZero) {
  g.setfillstyle(SOLID_FILL, 7);
  g.bar(0, 0, 9, 9);
  g.setfillstyle(EMPTY_FILL, 7);
  g.bar(2, 2, 5, 5);
  // The erased square covers 2 to 5 both ways, 16 pixels, although the style was given colour 7.
  EXPECT_EQ(count(7), 100 - 16);
  EXPECT_EQ(g.fill_colour_at(3, 3), 0);
}

using DeviceTest = Canvas;

TEST_F(DeviceTest, PaletteChangeKeepsPixelIndicesAndShowsAtOnce) {
  g.setfillstyle(SOLID_FILL, 5);
  g.bar(0, 0, 9, 9);
  // Read after the bar is drawn, so that only the palette change can account for a later value.
  const auto generation = surface->generation();
  g.setrgbpalette(5, 0, 25, 25);
  EXPECT_GT(surface->generation(), generation);  // a back-end presents the change
  EXPECT_EQ(at(4, 4), 5);
  EXPECT_EQ(surface->colour_of(at(4, 4)), to_rgb8({0, 25, 25}));
  EXPECT_EQ(surface->palette()[4], standard_palette()[4]);
}

TEST_F(DeviceTest, ClearAndAspect) {
  g.setfillstyle(SOLID_FILL, 7);
  g.bar(0, 0, 639, 479);
  g.cleardevice();
  EXPECT_EQ(count(0), 640 * 480);
  int xa = 0, ya = 0;
  g.getaspectratio(xa, ya);
  EXPECT_GT(xa, 0);
  EXPECT_EQ(xa, ya);
}

using LineTest = Canvas;

TEST_F(LineTest, SolidLinesAreConnectedAndHitBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (Case c : {Case{5, 5, 60, 17}, Case{60, 17, 5, 5}, Case{5, 60, 17, 5}, Case{30, 30, 30, 30}, Case{0, 9, 9, 0}}) {
    g.cleardevice();
    g.setcolor(14);
    g.line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(at(c.x1, c.y1), 14);
    EXPECT_EQ(at(c.x2, c.y2), 14);
    // A line has one pixel per step along its longer axis, plus the first: 5,5 to 60,17 gives
    // max(55, 12) + 1 = 56, and a single point gives 1.
    EXPECT_EQ(count(14), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
  }
}

TEST_F(LineTest, ClippedLinesKeepTheirPixels) {
  // The part of a long line that is on the surface is the same pixels as
  // the line drawn within the surface.
  g.setcolor(2);
  // The slope is 400 / 1200, so this line passes exactly through (0, 0) and (600, 200), the ends
  // of the shorter line drawn below.
  g.line(-300, -100, 900, 300);
  // A copy, since the surface is cleared and drawn on again before the comparison.
  auto clipped = surface->pixels();
  g.cleardevice();
  g.line(0, 0, 600, 200);
  for (int x = 0; x <= 600; ++x)
    for (int y = 0; y < 210; ++y) ASSERT_EQ(clipped[y * 640 + x], at(x, y)) << x << "," << y;
  g.line(640, 0, 640, 479);  // one past the right edge draws nothing
  // The ends are 4,000,000,000 apart, more than a 32-bit int holds, so the line arithmetic and
  // clipping must work in a wider type.
  g.line(-2000000000, 5, 2000000000, 5);
  EXPECT_EQ(at(639, 5), 2);
}

TEST_F(LineTest, DottedStyleRepeatsTwoOnTwoOffAlongTheMajorAxis) {
  g.setcolor(8);
  g.setlinestyle(DOTTED_LINE, 0, 2);
  g.line(10, 10, 40, 10);
  g.line(10, 20, 40, 35);  // x major: the pattern steps per column
  for (int i = 0; i <= 30; ++i) {
    // The pattern has a period of four pixels: steps 0 and 1 are lit, 2 and 3 are dark, and step 4
    // is lit again.
    const int expected = (i % 4) < 2 ? 8 : 0;
    EXPECT_EQ(at(10 + i, 10), expected) << i;
    EXPECT_EQ(at(10 + i, 11), 0);  // thickness does not widen the line
    // The slanted line's row isn't fixed, so count the lit pixels in the whole column: one on a
    // lit step, none on a dark one.
    int column = 0;
    for (int y = 20; y <= 35; ++y) column += at(10 + i, y) == 8;
    EXPECT_EQ(column, expected ? 1 : 0) << i;
  }
}

TEST_F(LineTest, RectangleIsFourLinesOnTheCorners) {
  g.setcolor(15);
  g.rectangle(20, 30, 25, 33);
  // Two horizontal sides of 6 pixels, and two vertical sides that add 2 each once the shared
  // corners are left out: 16 in all.
  EXPECT_EQ(count(15), 2 * 6 + 2 * 2);
  for (auto [x, y] : {std::pair{20, 30}, {25, 30}, {20, 33}, {25, 33}}) EXPECT_EQ(at(x, y), 15);
  EXPECT_EQ(at(21, 31), 0);
}

}  // namespace
}  // namespace km
