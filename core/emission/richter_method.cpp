// L. A. Richter's nitrogen-oxide method: the boiler's heat input scaled by a
// load coefficient and by factors for underburning, fuel nitrogen, burner
// type, slag removal, recirculation and tertiary air.
#include <cmath>

#include "core/emission/emission_calc.h"

namespace km {
namespace {

// 70 t/h in kg/s, the double value of 70/3.6.
constexpr double kLargeBoilerLoad = 19.444444444444443;

}  // namespace

RichterCoefficients richter_coefficients(const EmissionInputs& in) {
  RichterCoefficients c;
  const double Dn = in.Dn, Df = in.Df;
  if (Dn / Df > 0.75f)
    c.K = Dn > kLargeBoilerLoad ? 12 * Df / (200 + Dn) : Df / 20;
  else
    c.K = Dn > kLargeBoilerLoad ? 9 * Dn / (200 + Dn) : 0.75 * Dn / 20;
  c.betta1 = 0.47 * in.Np + 0.178;
  c.betta2 = in.tip_gor == 1 ? 1.0f : 0.85f;
  c.betta3 = in.wid_t == 1 ? 1.0f : 1.4f;
  c.f = 0.6 * Df / Dn + 0.4;
  // Only slag codes 1 and 2 reach here (refused otherwise).
  const float e1_full = in.wid_t == 1 ? 0.02f : 0.0075f;
  c.e1 = Df >= Dn ? e1_full : static_cast<double>(e1_full) * c.f;
  c.e2 = 1 - 0.025 * in.Vtr;
  return c;
}

float richter_Mno2(const EmissionInputs& in, const RichterCoefficients& c) {
  float Mno2 = std::pow(10.0, -7) * 0.34 * c.K * in.Bp * in.Qpn * (1 - static_cast<double>(in.q4) / 100) * c.betta1 *
               (1 - static_cast<double>(c.e1) * in.r) * c.betta2 * c.betta3 * c.e2 * in.nk;
  Mno2 = static_cast<double>(Mno2) * 3600;
  return Mno2;
}

}  // namespace km
