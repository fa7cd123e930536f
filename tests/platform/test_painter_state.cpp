// The painter-state saver: whatever the scope changes, the painter leaves it
// with the state it entered with, also when the scope ends by an exception.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/painter_state.h"

namespace km {
namespace {

TEST(PainterStateSaver, PutsEveryPartOfTheStateBackWhenTheScopeEnds) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  g.setcolor(5);
  g.setfillstyle(INTERLEAVE_FILL, 6);
  g.setlinestyle(DOTTED_LINE, 0xAAAA, 3);
  g.settextstyle(SMALL_FONT, VERT_DIR, 4);
  g.settextjustify(CENTER_TEXT, VCENTER_TEXT);
  const DrawingState entered = g.drawing_state();

  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "ended by an exception" : "ended normally");
    try {
      const PainterStateSaver saved(g);
      g.setcolor(1);
      g.setfillstyle(SOLID_FILL, 2);
      g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
      g.settextstyle(kBitmapText);
      g.settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
      g.bar(0, 0, 9, 9);
      ASSERT_EQ(g.getcolor(), 1);  // the setters work while it is saved
      if (throws) throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(g.drawing_state(), entered);
    EXPECT_EQ(g.getcolor(), 5);
    EXPECT_EQ(g.fill_pattern(), INTERLEAVE_FILL);
    EXPECT_EQ(g.fill_colour(), 6);
    EXPECT_EQ(g.line_style(), DOTTED_LINE);
    EXPECT_EQ(g.line_thickness(), 3);
    EXPECT_EQ(g.text_font(), SMALL_FONT);
    EXPECT_EQ(g.text_direction(), VERT_DIR);
    EXPECT_EQ(g.text_size(), 4);
    EXPECT_EQ(g.justify_horizontal(), CENTER_TEXT);
    EXPECT_EQ(g.justify_vertical(), VCENTER_TEXT);
    // The drawing itself stays: only the state goes back.
    EXPECT_EQ(surface->pixel(9, 9), 2);
  }
}

}  // namespace
}  // namespace km
