// The values the results screen derives from the emissions: the flue-gas
// concentrations as shown, the ground-level concentrations and the shares
// of each substance in the relative toxicity.
#include <cmath>

#include "core/emission/emission_calc.h"
#include "core/results/substances.h"

namespace km {

GroundLevel ground_level(const EmissionInputs& in, const EmissionResults& res) {
  GroundLevel gl;
  gl.Cno2V = static_cast<double>(res.Cno2) * 1000;
  gl.Cso2V = static_cast<double>(res.Cso2) * 1000;
  gl.C3V = static_cast<double>(res.C3) * 1000;
  gl.CcoV = static_cast<double>(res.Cco) * 10;
  gl.Cv2o5V = static_cast<double>(res.Cv2o5) * 1000;

  gl.g = (148.4 / std::pow(200.0, 2)) / std::pow(static_cast<double>(in.Bp) * in.Vg * 120, 0.3333333333333333);
  gl.Cno2 = static_cast<double>(res.Mno2) * gl.g / in.nk;
  gl.Cso2 = static_cast<double>(res.Mso2) * gl.g / in.nk;
  gl.C3 = static_cast<double>(res.M3) * gl.g / in.nk;
  gl.Cco = static_cast<double>(res.Mco) * gl.g / in.nk;

  // Vanadium pentoxide enters the shares with a fixed, negligible value.
  gl.Cv2o5 = 1e-7f;
  std::array<double, kSubstanceCount> ratio{};
  for (std::size_t k = 0; k < kSubstanceCount; ++k)
    ratio[k] = static_cast<double>(gl.*kSubstances[k].ground) / kSubstances[k].limit;
  gl.summa = ratio[0] + ratio[1] + ratio[2] + ratio[3] + ratio[4];
  gl.ff = 0;
  for (std::size_t k = 0; k < ratio.size(); ++k) {
    gl.Ci[k] = ratio[k] * 100 / gl.summa;
    if (gl.Ci[k] > 1) ++gl.ff;
  }
  return gl;
}

}  // namespace km
