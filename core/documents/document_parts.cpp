/*
 * Formats the numbers, units, codes and recurring phrases that the documents put into their tables
 * and sentences, and starts each document with its title block. Results go through
 * document_number, which rounds, while typed inputs go through input_number, which does not. The
 * functions keep no state and can be called in any order.
 */
#include "core/documents/document_parts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/emission/emission_option_keys.h"

namespace km {

std::string document_number(double value) {
  // Zero leaves early because log10 below has no finite value for it.
  if (value == 0) return "0";
  char text[32];
  const double magnitude = std::fabs(value);
  if (magnitude < 1e-4) {
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
  }
  // five significant digits, trailing zeros dropped
  const int whole_digits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  // Five digits less those before the point: 123.456 has three, which leaves two decimals and
  // 123.46. The floor at 0 matters from six whole digits on, as printf ignores a negative
  // precision and would write six decimals.
  int decimals = std::max(0, 5 - whole_digits);
  // Zeros right after the point are not significant digits: 0.0123456 has the exponent -2, so it
  // gets six decimals and becomes 0.012346.
  if (magnitude < 1) decimals = std::min(8, 4 - static_cast<int>(std::floor(std::log10(magnitude))));
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // Without a point the zeros belong to the number: 12300 must not turn into 123.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

std::string input_number(float value) {
  // The editors store a typed 0 as 1.0e-10; the forms show it as 0.
  if (std::fabs(value) < 1e-9f) return "0";
  char text[32];
  // to_chars writes no terminating zero, so the string is built up to the returned pointer.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string share_text(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", share);
  return text;
}

std::string_view unit_ru(std::string_view unit) {
  static constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
      {"kg/s", "кг/с"},   {"g/s", "г/с"},   {"kJ/kg", "кДж/кг"}, {"m³/kg", "м³/кг"}, {"m", "м"}, {"m/s", "м/с"},
      {"mg/m³", "мг/м³"}, {"g/m³", "г/м³"}, {"m³/s", "м³/с"},    {"g/t", "г/т"},     {"h", "ч"}, {"t/year", "т/год"},
  };
  for (const auto& [latin, russian] : kUnits)
    if (unit == latin) return russian;
  // An unknown unit comes back unchanged, as a view of the caller's own text, which must outlive
  // it.
  return unit;
}

// Without a colon find returns npos and substr keeps the whole text.
std::string_view meaning_words(std::string_view meaning) { return meaning.substr(0, meaning.find(':')); }

std::string input_text(double value, EditorKind editor, const std::array<std::string_view, 4>& choices,
                       std::string_view other_choice) {
  if (editor == EditorKind::Whole) {
    const long code = std::lround(value);
    std::string text = std::to_string(code);
    // An empty choices[0] means the field has no named codes and the bare number is returned.
    // Otherwise a code outside 1 to 4, or one whose entry is empty, takes other_choice.
    std::string_view name;
    if (code >= 1 && code <= 4 && !choices[static_cast<std::size_t>(code - 1)].empty())
      name = choices[static_cast<std::size_t>(code - 1)];
    else if (!choices[0].empty())
      name = other_choice;
    if (!name.empty()) text += " — " + std::string(name);
    return text;
  }
  // Narrowing to float comes first: 0.1f held as a double would print a long tail of digits.
  return input_number(static_cast<float>(value));
}

Document document_frame(std::string title, const DocumentInfo& info) {
  Document d;
  d.title = std::move(title);
  d.subtitle = info.case_name;
  // These facts lead the title block; a caller appends its own after them.
  d.facts = {{"Объект (расчетный случай)", info.case_name},
             {"Дата и время расчета", info.date_time},
             {"Программа", "КАРМИТАС, версия " + info.version}};
  return d;
}

std::string limits_source(const SubstanceLimits& limits) {
  return limits.from_case ? "заданы в файле случая (таблица [limits])" : "принятые в программе (по умолчанию)";
}

std::string limits_by(const SubstanceLimits& limits) {
  return limits.from_case ? "по ПДК, заданным в файле случая (таблица [limits])" : "по ПДК, принятым в программе";
}

std::vector<std::vector<std::string>> option_rows(const EmissionOptions& options) {
  std::vector<std::vector<std::string>> rows;
  for (const EmissionOptionKey& row : kEmissionOptionKeys) {
    // An option set to 0 is present and prints as 0; only an empty optional counts as not given.
    const std::optional<double> value = row.get(options);
    // A key not given has no unit: "не задано", not "не задано ч".
    rows.push_back({std::string(row.key), std::string(row.meaning), value ? document_number(*value) : "не задано",
                    value ? std::string(unit_ru(row.unit)) : std::string()});
  }
  return rows;
}

}  // namespace km
