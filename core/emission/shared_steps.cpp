// The steps both nitrogen-oxide methods share: the nitrogen-oxide flue-gas
// concentration, then sulphur oxides, ash, vanadium pentoxide and carbon
// monoxide.
#include <cmath>

#include "core/emission/emission_calc.h"

namespace km {
namespace {

// Coefficients chosen by code; the codes are validated before (see
// emission_calc.cpp), other values keep the first entry.
float so2_capture_in_collector(int tip_zlul) {
  switch (tip_zlul) {
    case 2: return 0.02f;
    case 3: return 0.035f;
    default: return 0.0f;  // 1 dry collectors, 4 fabric filters
  }
}

float collector_efficiency(int tip_zlul) {
  switch (tip_zlul) {
    case 2: return 0.9f;
    case 3: return 0.98f;
    case 4: return 0.995f;
    default: return 0.85f;
  }
}

float co_factor(int topl) {
  switch (topl) {
    case 2: return 0.65f;
    case 3: return 0.5f;
    default: return 1.0f;
  }
}

// Flue-gas concentration of one emission, g/m3 per boiler.
float flue_gas(float M, const EmissionInputs& in) { return static_cast<double>(M) / in.Bp / in.Vg / in.nk; }

}  // namespace

void shared_steps(const EmissionInputs& in, EmissionResults& res) {
  const double thousand = std::pow(10.0, 3);
  res.Cno2 = flue_gas(res.Mno2, in);

  res.nso211 = so2_capture_in_collector(in.tip_zlul);
  res.Mso2 = thousand * 2 * (static_cast<double>(in.Sp) / 100) * in.Bp * (1 - static_cast<double>(in.nso21)) *
             (1 - static_cast<double>(res.nso211)) * in.nk;
  res.Cso2 = flue_gas(res.Mso2, in);

  res.aun = in.wid_t == 2 ? 0.8f : 0.95f;
  res.n3y = collector_efficiency(in.tip_zlul);
  res.M3 = thousand * (static_cast<double>(res.aun) * in.Ap / 100 + static_cast<double>(in.q4) * in.Qpn / 32680 / 100) *
           in.Bp * (1 - static_cast<double>(res.n3y)) * in.nk;
  res.C3 = flue_gas(res.M3, in);

  res.noc = in.prom == 2 ? 0.07f : 0.05f;
  res.Gv2o5 = 95.4 * in.Sp - 31.6;
  if (res.Gv2o5 < 0) res.Gv2o5 = 0;
  res.Mv2o5 = std::pow(10.0, -6) *
              (static_cast<double>(res.Gv2o5) * in.Bp * (1 - static_cast<double>(res.noc)) *
               (1 - static_cast<double>(res.n3y))) *
              in.nk;
  res.Cv2o5 = flue_gas(res.Mv2o5, in);

  res.R = co_factor(in.topl);
  res.Cco = static_cast<double>(in.q3) * res.R * in.Qpn / 1013;
  res.Mco = in.nk * ((1 - static_cast<double>(in.q4) / 100) * res.Cco);
}

}  // namespace km
