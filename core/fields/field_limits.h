// How a refusal names a field (by its label on the form, as the user sees
// it) and the check of every input against its field's limits.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/calculation_problem.h"
#include "core/fields/field_row.h"
#include "core/text/cp866.h"
#include "core/text/number_text.h"

namespace km {

// The field's label lines joined by blanks, in UTF-8.
template <class Inputs>
std::string field_label(const FieldRow<Inputs>& row) {
  std::string label;
  for (const PlacedText& line : used_lines(row.label)) {
    if (!label.empty()) label += ' ';
    label += cp866_to_utf8(line.text);
  }
  return label;
}

// The value a field's limits judge: a decimal field's typed 0 is 0.
template <class Inputs>
double limited_value(const FieldRow<Inputs>& row, const Inputs& in) {
  const float v = row.get(in);
  return row.editor == EditorKind::Decimal && v == 1.0e-10f ? 0.0 : v;
}

// The limits in words (UTF-8): "БОЛЬШЕ 0", "ОТ 0 ДО 100", "НЕ МЕНЬШЕ 0 И МЕНЬШЕ 100" ...
std::string limits_text(const Limits& limits);

// "LABEL: VALUE, А ДОЛЖНО БЫТЬ ..."; a value that is not a number is not quoted.
template <class Inputs>
CalculationProblem out_of_limits(const FieldRow<Inputs>& row, double value) {
  if (!std::isfinite(value)) return {row.key, field_label(row) + ": ЧИСЛО НЕ ОПРЕДЕЛЕНО"};
  return {row.key, field_label(row) + ": " + significant(value, 5) + ", А ДОЛЖНО БЫТЬ " + limits_text(row.limits)};
}

// The first field, in table order, whose value lies outside its limits (a
// value that is not a finite number lies outside any).
template <class Inputs, std::size_t N>
std::optional<CalculationProblem> check_limits(const std::array<FieldRow<Inputs>, N>& table, const Inputs& in) {
  for (const FieldRow<Inputs>& row : table) {
    const double value = limited_value(row, in);
    if (!std::isfinite(value) || !row.limits.contains(value)) return out_of_limits(row, value);
  }
  return std::nullopt;
}

}  // namespace km
