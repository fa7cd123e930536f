// Text justification in both fonts and both directions: every setting moves
// the whole text by a share of its width or height, nothing else changes.
#include <string>

#include "core/text/cp866.h"
#include "tests/platform/text_canvas.h"

namespace km {
namespace {

using text_test::InkBox;

struct Style {
  const char* name;
  int font, direction, size;
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const Style& c, std::ostream* os) { *os << c.name; }

struct Justified {
  int horizontal, vertical;
  int along_shift_w;   // the text moves by -shift/2 * textwidth along its direction
  int across_shift_h;  // and by -shift/2 * textheight across it
};

struct JustifyTest : text_test::TextCanvas, ::testing::WithParamInterface<Style> {};

TEST_P(JustifyTest, ShiftsTheTextByItsWidthAndHeight) {
  const Style style = GetParam();
  g.settextstyle(style.font, style.direction, style.size);
  const std::string text = "Расчет 12,5"_cp.str();
  const int w = g.textwidth(text), h = g.textheight(text);
  ASSERT_GT(w, 0);
  const InkBox base = draw(320, 240, text);
  ASSERT_FALSE(base.empty());
  const bool vertical = style.direction == VERT_DIR;
  for (Justified j : {Justified{CENTER_TEXT, TOP_TEXT, 1, 0}, Justified{RIGHT_TEXT, TOP_TEXT, 2, 0},
                      Justified{LEFT_TEXT, VCENTER_TEXT, 0, 1}, Justified{LEFT_TEXT, BOTTOM_TEXT, 0, 2},
                      Justified{RIGHT_TEXT, BOTTOM_TEXT, 2, 2}, Justified{CENTER_TEXT, VCENTER_TEXT, 1, 1}}) {
    g.settextjustify(j.horizontal, j.vertical);
    const InkBox moved = draw(320, 240, text);
    const int along = j.along_shift_w == 1 ? w / 2 : j.along_shift_w == 2 ? w : 0;
    const int across = j.across_shift_h == 1 ? h / 2 : j.across_shift_h == 2 ? h : 0;
    // Horizontal text moves left and up; vertical text moves up along the
    // text and, across it, from left of x to right of x.
    const int dx = vertical ? across : -along;
    const int dy = vertical ? -along : -across;
    EXPECT_EQ(moved.pixels, base.pixels) << style.name << " " << j.horizontal << "," << j.vertical;
    EXPECT_EQ(moved.left, base.left + dx) << style.name << " " << j.horizontal << "," << j.vertical;
    EXPECT_EQ(moved.top, base.top + dy) << style.name << " " << j.horizontal << "," << j.vertical;
  }
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
}

INSTANTIATE_TEST_SUITE_P(BothFonts, JustifyTest,
                         ::testing::Values(Style{"bitmap", DEFAULT_FONT, HORIZ_DIR, 0},
                                           Style{"bitmap-vertical", DEFAULT_FONT, VERT_DIR, 0},
                                           Style{"small", SMALL_FONT, HORIZ_DIR, 4}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST(TextJustifyDefaults, LeftTopAtTheGivenPoint) {
  Surface s;
  Painter g(s);
  EXPECT_EQ(g.justify_horizontal(), LEFT_TEXT);
  EXPECT_EQ(g.justify_vertical(), TOP_TEXT);
  g.setcolor(15);
  g.outtextxy(10, 20, "\xDB");  // full block: the whole cell
  EXPECT_EQ(s.pixel(10, 20), 15);
  EXPECT_EQ(s.pixel(17, 27), 15);
  EXPECT_EQ(s.pixel(9, 20), 0);
  EXPECT_EQ(s.pixel(10, 19), 0);
  EXPECT_EQ(s.pixel(18, 27), 0);
  EXPECT_EQ(s.pixel(17, 28), 0);
}

}  // namespace
}  // namespace km
