/*
 * Edits one form field on screen: the typed characters are kept in text_, and each change repaints
 * the cells it affects, with a short bar at the next free cell as the cursor. start() must come
 * first, as it empties the text and sets the font append() draws in. The two functions at the end
 * turn a text into a number and report no error: text without a leading number gives 0.
 */
#include "shell/field_edit.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string_view>

#include "core/text/cp866.h"
#include "platform/colours.h"

namespace km {

void FieldEdit::fill(int x1, int y1, int x2, int y2, int colour) {
  app_.g.setfillstyle(SOLID_FILL, colour);
  app_.g.bar(x1, y1, x2, y2);
}

void FieldEdit::draw_cursor(int k) { fill(cell_left(k), y_ - 1, cell_left(k) + 8, y_, colours::kText); }

void FieldEdit::start() {
  text_.clear();
  app_.g.settextstyle(kBitmapText);
  draw_cursor(0);
  app_.g.setcolor(colours::kText);
}

void FieldEdit::append(char c) {
  if (count() >= n_) return;
  const int i = count();
  text_.push_back(c);
  // Clears the old cursor, the caller's value and any "?" up to x = 609 at most.
  if (cell_left(i) <= 609) fill(cell_left(i), y_ - 9, 609, y_, colours::kGrey);
  app_.g.setcolor(colours::kText);
  app_.g.outtextxy(x_ + 9, y_ - 9, text_);
  draw_cursor(i + 1);
}

void FieldEdit::erase_last() {
  if (text_.empty()) return;
  text_.pop_back();
  const int i = count();
  // The erased character's cell is cleared before the cursor is drawn in it; the next cell still
  // holds the old cursor and is cleared last.
  fill(cell_left(i), y_ - 9, cell_left(i) + 8, y_, colours::kGrey);
  draw_cursor(i);
  fill(cell_left(i + 1), y_ - 9, cell_left(i + 1) + 8, y_, colours::kGrey);
}

void FieldEdit::clear_text() {
  const int i = count();
  fill(x_ + 8, y_ - 9, x_ + 8 * i + 8, y_, colours::kGrey);
  fill(x_ + 8, y_ - 1, cell_left(i) + 8, y_, colours::kGrey);
}

void FieldEdit::clear_cursor() {
  const int i = count();
  fill(cell_left(i), y_ - 1, cell_left(i) + 8, y_, colours::kGrey);
}

void FieldEdit::refuse() {
  app_.g.setcolor(colours::kRed);
  app_.g.settextstyle(kBitmapText);
  app_.g.outtextxy(x_ + 8, y_ - 9, "?");
  app_.io.beep();
  // Empties the text but leaves the "?" on screen until the next append() clears it.
  start();
}

void FieldEdit::leave_settings() {
  app_.g.settextstyle(kSmallText);
  app_.g.setcolor(colours::kText);
  app_.g.setfillstyle(SOLID_FILL, colours::kGrey);
}

double decimal_value(const std::string& text) {
  double value = 0.0;
  // Reads the longest valid prefix without an exponent: "12.5x" gives 12.5. When the number is out
  // of range `value` is left unchanged, so that case is decided by hand below.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // Too large for a double when a non-zero digit stands before the point;
    // otherwise too small, and the standard conversion gives 0.
    const std::string_view whole(text.data(), static_cast<std::size_t>(std::find(text.data(), end, '.') - text.data()));
    return whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : DBL_MAX;
  }
  if (error != std::errc{}) return 0.0;
  return value;
}

int whole_value(const std::string& text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capped at each step, so int cannot overflow: "40000" goes 4, 40, 400, 4000, 32767.
    value = std::min(value * 10 + (c - '0'), 32767);
  }
  return value;
}

}  // namespace km
