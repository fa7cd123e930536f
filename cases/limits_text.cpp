/*
 * Prints the limits by walking kSubstances and limits.values with one index, so the two must keep
 * the same order.
 */
#include "cases/limits_text.h"

#include <charconv>

namespace km {

std::string limits_text(const SubstanceLimits& limits, bool commented) {
  const std::string start = commented ? "# " : "";
  std::string text = "\n" + start + "[limits]\n";
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, limits.values[k]).ptr;
    std::string line = start + std::string(kSubstances[k].key) + " = " + std::string(number, end);
    // Lines up the comments: "Cno2 = 0.085" has 12 characters and gets two spaces, while a line
    // past 14 stays uncut.
    line.resize(std::max<std::size_t>(line.size(), start.size() + 14), ' ');
    text += line + "  # ПДК: " + std::string(kSubstances[k].name) + ", mg/m³\n";
  }
  return text;
}

}  // namespace km
