/*
 * Tells what a form shows by redrawing the expected piece on a blank surface and comparing the
 * same rectangle of the screen. Each redraw first fills the rectangle with colour 7 and then
 * writes the text, so stray pixels count as a difference. The cursor search has no redraw: it
 * finds the shown page first and tests pixels only for that page's fields.
 */
#include "form_probe.h"

#include "platform/painter.h"

namespace km::test {
namespace {

// `number` is the field's own number, not its index, and must exist in the layout: the result of
// index_of is dereferenced untested.
const FormField& field_of(const FormLayout& layout, int number) { return layout.fields.at(*layout.index_of(number)); }

// Both corners belong to the rectangle.
bool same_region(const Surface& a, const Surface& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

}  // namespace

// The first matching page wins, so of two pages with the same caption the earlier is returned.
std::optional<std::size_t> shown_page(const Surface& screen, const FormLayout& layout) {
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    Surface expected;
    Painter g(expected);
    g.setfillstyle(SOLID_FILL, 7);
    g.bar(455, 79, 510, 92);
    g.settextstyle(kSmallText);
    g.setcolor(3);
    g.outtextxy(460, 83, layout.pages[p].caption);
    if (same_region(screen, expected, 455, 79, 510, 92)) return p;
  }
  return std::nullopt;
}

std::vector<int> fields_with_cursor(const Surface& screen, const FormLayout& layout) {
  std::vector<int> found;
  const auto page = shown_page(screen, layout);
  if (!page) return found;
  for (std::size_t k = layout.pages[*page].first; k <= layout.pages[*page].last; ++k) {
    const FormField& f = layout.fields[k];
    // The cursor counts as present only if all 9 * 2 pixels under the first cell have colour 3.
    bool cursor = true;
    for (int y = f.y - 1; y <= f.y; ++y)
      for (int x = f.x + 8; x <= f.x + 16; ++x) cursor = cursor && screen.pixel(x, y) == 3;
    if (cursor) found.push_back(f.number);
  }
  return found;
}

bool help_of(const Surface& screen, const FormLayout& layout, int number) {
  Surface expected;
  Painter g(expected);
  g.setfillstyle(SOLID_FILL, 7);
  g.bar(295, 345, 595, 410);
  g.settextstyle(kSmallText);
  for (const PlacedText& t : field_of(layout, number).help) {
    g.setcolor(t.colour);
    g.outtextxy(t.x, t.y, t.text);
  }
  return same_region(screen, expected, 295, 345, 595, 410);
}

bool value_column_is(const Surface& screen, const FormLayout& layout, int number, std::string_view text) {
  const FormField& f = field_of(layout, number);
  Surface expected;
  Painter g(expected);
  g.setfillstyle(SOLID_FILL, 7);
  g.bar(f.x + 8, f.y - 9, 609, f.y - 2);
  g.settextstyle(kBitmapText);
  g.setcolor(3);
  g.outtextxy(f.value_x(), f.value_y(), text);
  return same_region(screen, expected, f.x + 8, f.y - 9, 609, f.y - 2);
}

bool any_pixel(const Surface& screen, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (screen.pixel(x, y) == colour) return true;
  return false;
}

// An empty value still gives its {Enter}, which accepts the field without typing.
std::string entered(const std::vector<std::string>& values) {
  std::string script;
  for (const std::string& v : values) script += v + "{Enter}";
  return script;
}

}  // namespace km::test
