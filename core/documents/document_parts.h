// Pieces both calculations' documents share: numbers and units as the
// documents write them, the title block and the table of inputs.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/document.h"
#include "core/emission/corrected_emission.h"
#include "core/fields/field_row.h"
#include "core/results/limits.h"

namespace km {

// A result: at most five significant digits, never an exponent for the
// values a calculation gives (very small ones keep theirs).
std::string document_number(double value);
// An input as typed: the shortest text that gives its float back.
std::string input_number(float value);
// A share of a limit, two decimals.
std::string share_text(double share);

// The unit in Russian ("kg/s" → "кг/с"); empty stays empty.
std::string_view unit_ru(std::string_view unit);

// The field's meaning without the list of codes ("вид топлива: 1 …" → "вид топлива").
std::string_view meaning_words(std::string_view meaning);
// A code with its name ("3 — газообразное"); a plain number for other fields.
std::string input_text(double value, EditorKind editor, const std::array<std::string_view, 4>& choices,
                       std::string_view other_choice);

// The word a row over its limit carries.
inline constexpr std::string_view kExceedance = "превышение";

Document document_frame(std::string title, const DocumentInfo& info);

// Which limits a document uses: as its title block names them, and as "by
// the limits ..." after a value.
std::string limits_source(const SubstanceLimits& limits);
std::string limits_by(const SubstanceLimits& limits);

// The emission table's optional keys as rows of the inputs table.
std::vector<std::vector<std::string>> option_rows(const EmissionOptions& options);

template <class Inputs, std::size_t N>
Table inputs_table(const std::array<FieldRow<Inputs>, N>& rows, const Inputs& in) {
  Table t;
  t.header = {"Обозначение", "Величина", "Значение", "Единица"};
  t.numeric = {false, false, true, false};
  for (const FieldRow<Inputs>& row : rows) {
    std::string meaning(meaning_words(row.meaning));
    t.rows.push_back({std::string(row.key), meaning, input_text(row.get(in), row.editor, row.choices, row.other_choice),
                      std::string(unit_ru(row.unit))});
  }
  return t;
}

}  // namespace km
