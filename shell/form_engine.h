// The input form engine both calculations use: a table of fields, split
// into pages, walked with the numeric field editors. Each field remembers
// its value and two page-state flags in the ProgramState (StoredField):
// `accepted_in_pass` in the current pass, `ever_accepted` since the reset.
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
#include <string_view>
#include <vector>

#include "core/fields/field_row.h"
#include "shell/app.h"
#include "shell/program_state.h"

namespace km {

struct FormRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Lines written below the help of the form's last field, and the area that
// is cleared when the user steps back out of that field.
struct FieldWarning {
  std::vector<PlacedText> lines;
  FormRect erase;
};

// A field as the form walks it, taken from its row of the calculation's
// field table.
struct FormField {
  int number = 0;                     // the field's number on its form (1..7, 21..27 ...)
  int page = 0;                       // its page in the field table
  std::span<const PlacedText> label;  // one or two lines in the label column
  EditorKind editor = EditorKind::Decimal;
  int x = 0, y = 0, n = 0;           // editor anchor and most characters
  std::span<const PlacedText> help;  // context help lines
  std::optional<FieldWarning> warning;
  // The values the field takes; none: every value the editor delivers.
  std::optional<CodeRange> codes;

  bool accepts(float value) const { return !codes || codes->contains(value); }
  // The stored value stands where the editor writes its text.
  int value_x() const { return x + 9; }
  int value_y() const { return y - 9; }
};

template <class Inputs>
FormField form_field(const FieldRow<Inputs>& row) {
  FormField f;
  f.number = row.number;
  f.page = row.page;
  f.label = used_lines(row.label);
  f.editor = row.editor;
  f.x = row.at.x;
  f.y = row.at.y;
  f.n = row.width;
  f.help = used_lines(row.help);
  f.codes = row.codes;
  return f;
}

// The fields of the rows of `table` on pages first_page to last_page, in table order.
template <class Inputs, std::size_t N>
std::vector<FormField> form_fields(const std::array<FieldRow<Inputs>, N>& table, int first_page, int last_page) {
  std::vector<FormField> fields;
  for (const FieldRow<Inputs>& row : table)
    if (row.page >= first_page && row.page <= last_page) fields.push_back(form_field(row));
  return fields;
}

struct FormPage {
  std::string caption;                 // CP866, at (460, 83); empty: none
  std::vector<PlacedText> extra_text;  // written with the labels (group captions)
  std::size_t first = 0, last = 0;     // the page's fields, indexes into FormLayout::fields
};

struct FormLayout {
  std::vector<FormField> fields;  // in screen order; stored values in the same order
  std::vector<FormPage> pages;    // consecutive, covering every field
  // false: accepting or leaving a field sets no flags, so every pass edits
  // each field in turn (fields that have no flags).
  bool page_flags = true;
  // The run-wide flag of a completed calculation the end-of-page rule reads
  // (emission_done for the emission form, dispersion_done for the dispersion form).
  std::int16_t ProgramState::*completed = nullptr;
  // Filled with colour 7 once the last field is accepted; none: nothing.
  std::optional<FormRect> finish_fill;

  // Index of the field with `number`; nothing when the form has none.
  std::optional<std::size_t> index_of(int number) const;
  std::size_t page_of(std::size_t field) const;
};

// One page per run of fields with the same page number, captioned
// "СТР. p/N" (N the last page's number).
std::vector<FormPage> numbered_pages(const std::vector<FormField>& fields);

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
