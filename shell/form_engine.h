// The input form engine both calculations use: a table of fields, split
// into pages, walked with the numeric field editors. Each field remembers
// its value and two page-state flags in the ProgramState (StoredField):
// `pr` accepted in the current pass, `list` ever accepted since the reset.
//
// The walk, as both forms do it:
//  - drawing a page clears the label and value column, writes the caption
//    and labels, then checks the page's fields from the first: a field never
//    visited is edited; otherwise its stored value is written and, while the
//    next field has been visited, the next one is checked; if it has not, the
//    page's first field is edited;
//  - when every value of a page is written, the end-of-page rule picks the
//    field to edit (or the next page);
//  - Enter accepts and goes on (the next field, the next page, or the end
//    after the last field); the back marker steps back one field (from a
//    page's first field to the previous page, from the form's first field to
//    itself);
//  - a field may refuse values the calculation has no coefficients for: red
//    "?", a beep, and the same field is edited again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/fields/field_row.h"
#include "shell/app.h"
#include "shell/program_state.h"

namespace km {

// A CP866 text with the point where its top-left corner goes.
struct TextAt {
  std::string text;
  int x = 0, y = 0;
  int colour = 3;
};

struct FormRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Lines written below the help of the form's last field, and the area that
// is cleared when the user steps back out of that field.
struct FieldWarning {
  std::vector<TextAt> lines;
  FormRect erase;
};

struct FormField {
  int number = 0;             // the field's number on its form (1..7, 21..27 ...)
  std::vector<TextAt> label;  // one or two lines in the label column
  EditorKind editor = EditorKind::Decimal;
  int x = 0, y = 0, n = 0;   // editor anchor and most characters
  std::vector<TextAt> help;  // context help lines
  std::optional<FieldWarning> warning;
  // The values the field takes; nullptr: every value the editor delivers.
  bool (*accepts)(float value) = nullptr;

  // The stored value stands where the editor writes its text.
  int value_x() const { return x + 9; }
  int value_y() const { return y - 9; }
};

struct FormPage {
  std::string caption;              // at (460, 83); empty: none
  std::vector<TextAt> extra_text;   // written with the labels (group captions)
  std::size_t first = 0, last = 0;  // the page's fields, indexes into FormLayout::fields
};

struct FormLayout {
  std::vector<FormField> fields;  // in screen order; stored values in the same order
  std::vector<FormPage> pages;    // consecutive, covering every field
  // false: accepting or leaving a field sets no flags, so every pass edits
  // each field in turn (fields that have no flags).
  bool page_flags = true;
  // The run-wide flag of a completed calculation the end-of-page rule reads
  // (sled1 for the emission form, sled2 for the dispersion form).
  std::int16_t ProgramState::*completed = nullptr;
  // Filled with colour 7 once the last field is accepted; none: nothing.
  std::optional<FormRect> finish_fill;

  // Index of the field with `number`; nothing when the form has none.
  std::optional<std::size_t> index_of(int number) const;
  std::size_t page_of(std::size_t field) const;
};

FormField form_field(int number, std::vector<TextAt> label, EditorKind editor, int x, int y, int n,
                     std::vector<TextAt> help);
FormPage form_page(std::string caption, std::size_t first, std::size_t last, std::vector<TextAt> extra_text = {});

// Runs the form until its last field is accepted. `stored` holds one entry
// per field of `layout`. start_field 0 (or a number the form lacks): from the
// first page with its field walk; otherwise the page of that field is drawn
// with its stored values and that field is edited, as after a calculation
// that could not be carried out.
void run_form(App& app, const FormLayout& layout, std::span<StoredField> stored, int start_field = 0);

// Every stored value and flag back to 0.
void reset_fields(std::span<StoredField> stored);

// A value as the value column shows it: "%.5g".
std::string value_column_text(float value);

// Fills the inside of the context-help box (295,345)-(595,410) with colour 7.
void clear_help_box(Painter& g);

}  // namespace km
