// The optional keys of a case file's emission table ([emission],
// [case.emission]) beside the form's fields: no form fields (the forms and
// their screens do not show them); they reach the documents, the workbook
// and the JSON through EmissionOptions. One row per key.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/emission/corrected_emission.h"
#include "core/result.h"

namespace km {

struct EmissionOptionKey {
  std::string_view key;
  std::string_view unit;     // empty: none
  std::string_view meaning;  // UTF-8, Russian, for the documents
  double low, high;          // accepted values; `low` itself only when low_included
  bool low_included;
  void (*set)(EmissionOptions&, double);
  std::optional<double> (*get)(const EmissionOptions&);
};

// A year has at most 366 days.
inline constexpr double kHoursInAYear = 366 * 24;

inline constexpr auto kEmissionOptionKeys = std::to_array<EmissionOptionKey>({
    {"nox_to_no2", "", "доля диоксида азота NO2 в выбросе оксидов азота Mno2", 0, 1, true,
     [](EmissionOptions& o, double v) { o.nox_to_no2 = v; },
     [](const EmissionOptions& o) -> std::optional<double> { return o.nox_to_no2; }},
    {"nox_to_no", "", "доля оксида азота NO в выбросе оксидов азота Mno2", 0, 1, true,
     [](EmissionOptions& o, double v) { o.nox_to_no = v; },
     [](const EmissionOptions& o) -> std::optional<double> { return o.nox_to_no; }},
    {"hours", "h", "время работы в году", 0, kHoursInAYear, false, [](EmissionOptions& o, double v) { o.hours = v; },
     [](const EmissionOptions& o) -> std::optional<double> { return o.hours; }},
});

// The row of `key`, or nullptr.
inline const EmissionOptionKey* emission_option_key(std::string_view key) {
  for (const EmissionOptionKey& row : kEmissionOptionKeys)
    if (row.key == key) return &row;
  return nullptr;
}

// The value of `row` from a file's number, or "KEY: reason".
inline Result<double> emission_option_value(const EmissionOptionKey& row, double v) {
  const bool above_low = row.low_included ? v >= row.low : v > row.low;
  if (above_low && v <= row.high) return v;
  char text[128];
  std::snprintf(
      text, sizeof text,
      row.low_included ? "%s: a number from %g to %g is expected" : "%s: a number above %g, at most %g, is expected",
      std::string(row.key).c_str(), row.low, row.high);
  std::string reason = text;
  if (!row.unit.empty()) reason += " (" + std::string(row.unit) + ")";
  return Failure{reason};
}

}  // namespace km
