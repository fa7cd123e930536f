// Reading an input form off the screen: which field is being edited, which
// help is shown, what the value column says. Each expectation is drawn on a
// scratch surface the way the form draws it and compared pixel by pixel.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"
#include "shell/form_engine.h"

namespace km::test {

// The page of `layout` whose caption stands at (460, 83) (a page without a
// caption when that place is blank); nothing when none matches.
std::optional<std::size_t> shown_page(const Surface& screen, const FormLayout& layout);

// Numbers of the fields of the shown page whose editor cursor stands under
// the first cell (a field just opened for editing).
std::vector<int> fields_with_cursor(const Surface& screen, const FormLayout& layout);

// Whether the context-help box shows exactly the help lines of field `number`
// (nothing else inside the box).
bool help_of(const Surface& screen, const FormLayout& layout, int number);

// What the value column of field `number` shows: `text` in the 8x8 font from
// the value position up to x = 609 and nothing else; "" for a blank field.
bool value_column_is(const Surface& screen, const FormLayout& layout, int number, std::string_view text);

// Whether any pixel of the rectangle has `colour`.
bool any_pixel(const Surface& screen, int x1, int y1, int x2, int y2, int colour);

// "v1{Enter}v2{Enter}...": typing each value and accepting it.
std::string entered(const std::vector<std::string>& values);

}  // namespace km::test
