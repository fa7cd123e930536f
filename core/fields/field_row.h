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
#include <limits>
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

// The values a field can physically hold (a length or flow that must be
// positive, a percentage of at most 100 ...); a calculation with a value
// outside them is refused. Values that are merely unusual lie within them.
struct Limits {
  double low = -std::numeric_limits<double>::infinity();
  bool low_included = true;
  double high = std::numeric_limits<double>::infinity();
  bool high_included = true;
  constexpr bool contains(double v) const {
    return (low_included ? v >= low : v > low) && (high_included ? v <= high : v < high);
  }
};

inline constexpr Limits kAnyValue{};
inline constexpr Limits kPositive{.low = 0, .low_included = false};
inline constexpr Limits kNonNegative{.low = 0};
inline constexpr Limits kPercentage{.low = 0, .high = 100};
inline constexpr Limits kLossPercentage{
    .low = 0, .high = 100, .high_included = false};  // below 100 %: some heat is left
inline constexpr Limits kShare{.low = 0, .high = 1};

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
  int number = 0;          // the field's number on its form (1..7, 21..27, ...)
  int page = 0;            // page of its form, from 1; 0: the dispersion emission rates, which have a form of their own
  std::string_view key{};  // the working variable, e.g. "Tag"; also the case-file and JSON name
  std::string_view unit{};     // UTF-8, e.g. "°C", "kg/s"; empty for codes and counts
  std::string_view meaning{};  // UTF-8, one short line for case files and documents
  EditorKind editor = EditorKind::Decimal;
  int width = 0;                              // most characters the editor takes
  std::optional<CodeRange> codes{};           // the form refuses any other value; none: every value the editor delivers
  std::array<std::string_view, 4> choices{};  // UTF-8 names of the codes 1, 2, ... (documents); empty: a plain number
  std::string_view other_choice{};            // UTF-8 name of any code past the named ones; empty: none
  Limits limits{};    // what the calculation takes; a decimal field's typed 0 (1.0e-10) counts as 0
  TextLines label{};  // CP866, in the label column
  EditorAnchor at{};
  TextLines help{};                 // CP866 context help lines
  int report_line = 0;              // its line among the report's inputs, from 1; 0: not printed
  std::string_view report_label{};  // CP866, the report line up to its value (with the line's number)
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
      in.** p = value;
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

// The row whose member is `member` (a name the compiler checks, unlike a
// key's text); nullptr when there is none.
template <class Row, std::size_t N, class Member>
constexpr const Row* field_of_member(const std::array<Row, N>& table, Member member) {
  for (const Row& row : table)
    if (const auto* p = std::get_if<Member>(&row.member); p != nullptr && *p == member) return &row;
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
