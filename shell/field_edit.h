// The edit in progress of one numeric field: its geometry, the text typed
// so far and the drawing steps both editors share.
#pragma once

#include <string>

#include "shell/app.h"

namespace km {

class FieldEdit {
 public:
  // (x, y) the field's anchor, n the most characters kept.
  FieldEdit(App& app, int x, int y, int n) : app_(app), x_(x), y_(y), n_(n) {}

  const std::string& text() const { return text_; }
  int count() const { return static_cast<int>(text_.size()); }

  // Empty text, 8x8 font, cursor under cell 0, drawing colour 3.
  void start();
  // Keeps c while fewer than n characters are typed and redraws the text.
  void append(char c);
  // Drops the last character (nothing when the text is empty).
  void erase_last();
  // Fills the typed text and the cursor with the field colour.
  void clear_text();
  // Fills the cursor under the next cell with the field colour.
  void clear_cursor();
  // Red "?" before the text, a beep, and a fresh start.
  void refuse();
  // The settings the forms rely on after an editor returns.
  void leave_settings();

 private:
  int cell_left(int k) const { return x_ + 8 * (k + 1); }
  void fill(int x1, int y1, int x2, int y2, int colour);
  void draw_cursor(int k);

  App& app_;
  int x_, y_, n_;
  std::string text_;
};

// Value of the typed text by the standard conversion: leading digits, an
// optional point and more digits; it stops at the first character that
// does not fit ("1.5/2" -> 1.5, "1.2.3" -> 1.2, "" or "." -> 0).
double decimal_value(const std::string& text);
// The digits' decimal value, held to the 16-bit range.
int whole_value(const std::string& text);

}  // namespace km
