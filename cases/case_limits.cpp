/*
 * Reads one limits table into a SubstanceLimits that starts as the program's own, so each key
 * given replaces one value. A faulty key doesn't end the loop: the remaining keys are still
 * checked and noted, and the result is dropped at the end.
 */
#include "cases/case_limits.h"

#include <array>
#include <cmath>

#include "cases/nearest_key.h"
#include "cases/toml_text.h"

namespace km {

std::optional<SubstanceLimits> read_limits(const toml::node& node, std::string_view title,
                                           const std::function<long(const toml::source_region&)>& line_of,
                                           const std::function<void(long, std::string)>& note) {
  const toml::table* table = node.as_table();
  // Takes the brackets off for the message: "[case.limits]" gives "case.limits". The title must
  // come with both.
  const std::string name(title.substr(1, title.size() - 2));
  if (table == nullptr) {
    note(line_of(node.source()), name + ": a table is expected");
    return std::nullopt;
  }
  // The five substances' keys, then NO2 and NO.
  std::array<std::string_view, kSubstanceCount + kNitrogenOxides.size()> keys;
  for (std::size_t k = 0; k < kSubstanceCount; ++k) keys[k] = kSubstances[k].key;
  for (std::size_t k = 0; k < kNitrogenOxides.size(); ++k) keys[kSubstanceCount + k] = kNitrogenOxides[k].key;
  SubstanceLimits limits = program_limits();
  limits.from_case = true;
  bool bad = false;
  for (auto&& [key, value] : *table) {
    const long line = line_of(key.source());
    std::size_t k = 0;
    while (k < keys.size() && keys[k] != key.str()) ++k;
    if (k == keys.size()) {
      note(line, "unknown key '" + std::string(key.str()) + "' in " + std::string(title) + " (nearest known key: '" +
                     std::string(nearest_key(key.str(), keys)) + "')");
      bad = true;
      continue;
    }
    const std::optional<double> number = file_double(value);
    if (!number) {
      note(line, std::string(key.str()) + ": a number is expected (mg/m³)");
      bad = true;
      continue;
    }
    const float limit = static_cast<float>(*number);
    // Tested after narrowing to float, so a double such as 1e-50, which becomes 0, is refused too.
    // Written as !(limit > 0) because NaN fails every comparison and is caught this way.
    if (!(limit > 0) || !std::isfinite(limit)) {
      note(line, std::string(key.str()) + ": a limit must be a positive number of mg/m³");
      bad = true;
      continue;
    }
    (k < kSubstanceCount ? limits.values[k] : limits.nitrogen_oxides[k - kSubstanceCount]) = limit;
  }
  // A partly filled set of limits never leaves this function.
  if (bad) return std::nullopt;
  return limits;
}

}  // namespace km
