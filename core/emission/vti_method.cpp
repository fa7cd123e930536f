// The VTI nitrogen-oxide method: a thermal term Kno2b from the furnace
// temperature and the excess air, and a fuel term Kno2t from the fuel
// nitrogen with its burner, air, recirculation and temperature corrections.
#include <cmath>

#include "core/emission/emission_calc.h"

namespace km {

VtiCoefficients vti_method(const EmissionInputs& in) {
  VtiCoefficients c;
  // Only slag codes 1 and 2 reach here (refused otherwise); 2 is the liquid one.
  c.Tag11 = in.wid_t == 1 ? 0.78 * in.Tag : 0.81 * in.Tag;
  c.aag11 = in.a + static_cast<double>(in.dat) / 2;
  c.Kno2b = 1.54 * std::pow(10.0, 16) *
            std::sqrt((static_cast<double>(c.aag11) - 1) / (static_cast<double>(c.aag11) * c.Tag11)) *
            std::exp(-64500 / static_cast<double>(c.Tag11));
  const double dW = in.dW;
  c.ecm = in.tip_gor == 1 ? 0.4 * (dW * dW) + 0.32 : 0.98 * (dW * dW) - 0.47;
  c.ev = c.Tag11 > 1100 ? 0.11 * std::pow(static_cast<double>(c.Tag11) - 1100, 0.3333333333333333) : 0.11f;
  c.er = 1 - 0.016 * std::sqrt(static_cast<double>(in.r));
  c.ea1 = 1.73 * in.a1 + 0.48;
  const double eag_root = in.tip_gor == 1 ? 0.35 * in.ag + 0.4 : 0.53 * in.ag + 0.12;
  c.eag = eag_root * eag_root;
  c.en = 1.0f;
  c.Nt = 10 * static_cast<double>(in.Np) / in.Qpn;
  c.Kno2t = static_cast<double>(c.Nt) * 0.7 * c.eag * c.ea1 * c.er * c.ev * c.ecm * c.en;
  c.Kno2 = static_cast<double>(c.Kno2t) + c.Kno2b;
  return c;
}

// No factor 3600 here, unlike the Richter method: Kno2 is already per second.
float vti_Mno2(const EmissionInputs& in, const VtiCoefficients& c) {
  return static_cast<double>(in.Bp) * in.Qpn * c.Kno2 * in.nk;
}

}  // namespace km
