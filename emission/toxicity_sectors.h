// Which toxicity shares become sectors of the pie: exactly those above 1 %,
// in the fixed substance order, each with its own substance's colour, so the
// diagram always agrees with its legend.
#pragma once

#include <array>
#include <cstdint>

namespace km {

struct ToxicitySectors {
  std::array<float, 5> shares{};          // the first n are drawn
  std::array<std::int16_t, 5> colours{};  // colour of each drawn share
  int n = 0;
};

ToxicitySectors toxicity_sectors(const std::array<float, 5>& Ci);

}  // namespace km
