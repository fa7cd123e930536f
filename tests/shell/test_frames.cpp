// Frame primitives: edge colours, the order that decides the corners, the
// erase frame over both highlight variants, etched and dotted frames.
#include <gtest/gtest.h>

#include "rig_keys.h"
#include "shell/frames.h"
#include "test_support.h"

namespace km::test {
namespace {

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.painter.setfillstyle(SOLID_FILL, 7);
    rig.painter.bar(0, 0, 639, 479);
  }
  int px(int x, int y) const { return rig.pixel(x, y); }
  ScreenHarness rig{std::vector<int>{}};
};

struct EdgeCase {
  const char* name;
  void (*frame)(Painter&, int, int, int, int, int);
  int light_edges;  // left and top
  int dark_edges;   // bottom and right
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class FrameEdgesTest : public FramesTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FrameEdgesTest, OnePixelEdgesWithLaterEdgesWinningTheCorners) {
  const EdgeCase& c = GetParam();
  c.frame(rig.painter, 100, 50, 200, 80, 0);
  EXPECT_EQ(px(100, 60), c.light_edges);  // left
  EXPECT_EQ(px(150, 50), c.light_edges);  // top
  EXPECT_EQ(px(150, 80), c.dark_edges);   // bottom
  EXPECT_EQ(px(200, 60), c.dark_edges);   // right
  EXPECT_EQ(px(100, 50), c.light_edges);  // top-left: left and top agree
  EXPECT_EQ(px(100, 80), c.dark_edges);   // bottom-left: the bottom edge is drawn after the left
  EXPECT_EQ(px(200, 50), c.dark_edges);   // top-right: the right edge is drawn after the top
  EXPECT_EQ(px(200, 80), c.dark_edges);
  // One pixel thick: the neighbours inside and outside are untouched.
  EXPECT_EQ(px(101, 60), 7);
  EXPECT_EQ(px(99, 60), 7);
  EXPECT_EQ(px(150, 51), 7);
  EXPECT_EQ(px(150, 79), 7);
  EXPECT_EQ(px(199, 60), 7);
  // The fill setting left behind is solid in the last edge's colour.
  EXPECT_EQ(rig.painter.fill_pattern(), SOLID_FILL);
  EXPECT_EQ(rig.painter.fill_colour(), c.dark_edges);
}

TEST_P(FrameEdgesTest, EdgeWidthOneGivesTwoPixelEdges) {
  const EdgeCase& c = GetParam();
  c.frame(rig.painter, 100, 50, 200, 80, 1);
  EXPECT_EQ(px(101, 60), c.light_edges);
  EXPECT_EQ(px(150, 51), c.light_edges);
  EXPECT_EQ(px(150, 79), c.dark_edges);
  EXPECT_EQ(px(199, 60), c.dark_edges);
  EXPECT_EQ(px(102, 60), 7);
  EXPECT_EQ(px(150, 52), 7);
  // The bottom bar starts at a1 + h, so the left edge keeps (a1, b2).
  EXPECT_EQ(px(100, 80), c.light_edges);
  EXPECT_EQ(px(101, 80), c.dark_edges);
  // The right bar starts at b1 + h, so the top edge keeps (a2, b1).
  EXPECT_EQ(px(200, 50), c.light_edges);
  EXPECT_EQ(px(200, 51), c.dark_edges);
}

INSTANTIATE_TEST_SUITE_P(Looks, FrameEdgesTest,
                         ::testing::Values(EdgeCase{"raised", raised_frame, 15, 3},
                                           EdgeCase{"sunken", sunken_frame, 3, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramesTest, EraseFrameWithEdgeWidthOneRemovesBothHighlightVariants) {
  for (int a1 : {24, 25}) {
    SCOPED_TRACE(a1);
    sunken_frame(rig.painter, a1, 362, 178, 392, 0);
    erase_frame(rig.painter, 24, 362, 178, 392, 1);
    for (int x = 20; x <= 182; ++x)
      for (int y = 358; y <= 396; ++y) ASSERT_EQ(px(x, y), 7) << x << "," << y;
  }
}

TEST_F(FramesTest, EtchedSeparatorIsDarkAboveLight) {
  etched_frame(rig.painter, 115, 320, 525, 320);
  EXPECT_EQ(px(115, 320), 8);
  EXPECT_EQ(px(300, 320), 8);
  EXPECT_EQ(px(525, 320), 8);
  EXPECT_EQ(px(300, 321), 15);
  EXPECT_EQ(px(526, 321), 15);
  EXPECT_EQ(px(116, 321), 15);
  EXPECT_EQ(px(115, 321), 7);  // the light copy is one pixel right and down
  EXPECT_EQ(px(300, 319), 7);
  EXPECT_EQ(px(300, 322), 7);
  EXPECT_EQ(rig.painter.getcolor(), 8);
  EXPECT_EQ(rig.painter.line_style(), SOLID_LINE);
}

TEST_F(FramesTest, EtchedFrameDrawsTheDarkRectangleOverTheLightOne) {
  etched_frame(rig.painter, 100, 100, 200, 150);
  EXPECT_EQ(px(100, 100), 8);
  EXPECT_EQ(px(100, 120), 8);
  EXPECT_EQ(px(101, 120), 15);  // the light copy, one pixel right and down, shows inside
  EXPECT_EQ(px(101, 101), 15);
  EXPECT_EQ(px(102, 120), 7);
  EXPECT_EQ(px(150, 100), 8);
  EXPECT_EQ(px(150, 101), 15);
  EXPECT_EQ(px(201, 120), 15);
  EXPECT_EQ(px(150, 151), 15);
  EXPECT_EQ(px(200, 120), 8);
  EXPECT_EQ(px(150, 150), 8);
}

TEST_F(FramesTest, DottedFrameLeavesGapsAndTheDottedStyle) {
  dotted_frame(rig.painter, 5, 460, 53, 475);
  int dark = 0, other = 0;
  for (int x = 5; x <= 53; ++x) (px(x, 460) == 8 ? dark : other)++;
  EXPECT_GT(dark, 10);
  EXPECT_GT(other, 10);
  for (int y = 461; y < 475; ++y) EXPECT_NE(px(4, y), 8);
  EXPECT_EQ(px(30, 468), 7);
  EXPECT_EQ(rig.painter.line_style(), DOTTED_LINE);
  EXPECT_EQ(rig.painter.getcolor(), 8);
}

}  // namespace
}  // namespace km::test
