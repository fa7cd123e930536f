/*
 * Packs the shares above 1 at the front, each keeping its substance's colour.
 */
#include "emission/toxicity_sectors.h"

#include "core/results/substances.h"

namespace km {

ToxicitySectors toxicity_sectors(const std::array<float, 5>& Ci) {
  ToxicitySectors s;
  for (std::size_t k = 0; k < Ci.size(); ++k) {
    // Negated so that NaN is skipped, as is exactly 1.
    if (!(Ci[k] > 1)) continue;
    s.shares[static_cast<std::size_t>(s.n)] = Ci[k];
    s.colours[static_cast<std::size_t>(s.n)] = static_cast<std::int16_t>(kSubstances[k].colour);
    ++s.n;
  }
  return s;
}

}  // namespace km
