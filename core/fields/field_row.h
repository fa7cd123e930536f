// One input of a calculation, described once: where its form shows it, what
// it means, how it is typed and checked, where the report prints it and
// which member of the calculation's inputs holds it. Each calculation has one
// constexpr table of these rows (core/emission/emission_fields.h,
// core/dispersion/dispersion_fields.h); the forms, the inputs handed to the
// calculation, the refusals, the reports and the case files read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "core/text/placed_text.h"

namespace km {

enum class EditorKind { Whole, Decimal };  // edit_whole_field, edit_decimal_field

// The whole codes a field takes, low to high; `text` names the set (UTF-8).
struct CodeRange {
  int low = 0, high = 0;
  std::string_view text{};
  constexpr bool contains(double value) const { return value >= low && value <= high; }
};

// Up to three lines of screen text; unused entries have an empty text.
using TextLines = std::array<PlacedText, 3>;

// The lines in use.
constexpr std::span<const PlacedText> used_lines(const TextLines& lines) {
  std::size_t n = 0;
  while (n < lines.size() && !lines[n].text.empty()) ++n;
  return {lines.data(), n};
}

// Where an editor writes its text: the anchor (x, y) of edit_whole_field/edit_decimal_field.
struct EditorAnchor {
  int x = 0, y = 0;
};

template <class Inputs>
struct FieldRow {
  int number = 0;             // the field's number on its form (1..7, 21..27, ...)
  int page = 0;               // page of its form, from 1; 0: the dispersion emission rates, which have a form of their own
  std::string_view key{};     // the working variable, e.g. "Tag"; also the case-file and JSON name
  std::string_view unit{};    // UTF-8, e.g. "°C", "kg/s"; empty for codes and counts
  std::string_view meaning{}; // UTF-8, one short line for case files and documents
  EditorKind editor = EditorKind::Decimal;
  int width = 0;              // most characters the editor takes
  std::optional<CodeRange> codes{};  // the form refuses any other value; none: every value the editor delivers
  TextLines label{};          // CP866, in the label column
  EditorAnchor at{};
  TextLines help{};           // CP866 context help lines
  int report_line = 0;        // its line among the report's inputs, from 1; 0: not printed
  std::string_view report_label{};  // CP866, the report line up to its value (with the line's number)
  std::string_view refusal_name{};  // UTF-8, how a refusal names the field; empty: refusals word it themselves
  std::variant<float Inputs::*, std::int16_t Inputs::*> member{};

  // The field's value in `in`; whole fields as their exact float.
  constexpr float get(const Inputs& in) const {
    if (const auto* p = std::get_if<float Inputs::*>(&member)) return in.**p;
    return static_cast<float>(in.*std::get<std::int16_t Inputs::*>(member));
  }
  // Stores `value`. A whole field takes its whole part, held within the
  // 16-bit range (a value beyond it, or not a number, becomes the nearest end,
  // or 0), since the conversion itself would be undefined there.
  constexpr void set(Inputs& in, float value) const {
    if (const auto* p = std::get_if<float Inputs::*>(&member)) {
      in.**p = value;
      return;
    }
    std::int16_t whole = 0;
    if (value >= 32767.0f)
      whole = 32767;
    else if (value <= -32768.0f)
      whole = -32768;
    else if (value == value)
      whole = static_cast<std::int16_t>(value);
    in.*std::get<std::int16_t Inputs::*>(member) = whole;
  }
};

// The row with `key` in `table`; nullptr when there is none.
template <class Row, std::size_t N>
constexpr const Row* find_field(const std::array<Row, N>& table, std::string_view key) {
  for (const Row& row : table)
    if (row.key == key) return &row;
  return nullptr;
}

// Index of the row with `key`; N when there is none.
template <class Row, std::size_t N>
constexpr std::size_t field_index(const std::array<Row, N>& table, std::string_view key) {
  for (std::size_t k = 0; k < N; ++k)
    if (table[k].key == key) return k;
  return N;
}

}  // namespace km
