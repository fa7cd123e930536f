// The site model of МРР-2017 and ОНД-86 for one point source: its plume
// parameters, the maximum ground-level concentration cм, its distance xм and
// the dangerous wind speed uм, their change with the wind speed (r, p), and
// the ground-level concentration along (s1) and across (s2) the plume axis.
// Pure functions of doubles; the site's field adds them up (site_field.h).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/site/site_inputs.h"

namespace km::site {

// The stack alone, the same for every substance it emits.
struct StackParameters {
  double H = 0;  // the height the formulas use (at least 2 m)
  double D = 0;
  double V1 = 0;       // gas flow at the mouth, m³/s
  double dT = 0;       // Tг − Tв, °C
  double f = 0;        // 0 for a cold source (not defined there)
  double vm = 0;       // vм (hot), m/s
  double vm_cold = 0;  // v'м, m/s
  double fe = 0;
  bool hot = false;
  double m = 0;  // hot only
  double n = 0;
  double d = 0;
  double um = 0;  // m/s
};

// The stack's parameters at the site's air temperature.
StackParameters stack_parameters(const Source& source, double Tv, Method method);

// The pieces, each one formula with its branches.
double f_parameter(double w0, double D, double H, double dT);
double m_coefficient(double f, double fe);
double n_coefficient(double v);
double d_hot(double vm, double f, double fe);
double d_cold(double vm_cold);
double um_hot(double vm, double f);
double um_cold(double vm_cold);
bool is_hot(double f, double dT);

// cм, mg/m³, of a rate M (g/s) of a substance with coefficient F.
double cm_value(const StackParameters& stack, double A, double eta, double M, double F);
// xм, m.
double xm_value(const StackParameters& stack, double F);

// At wind speed u, q = u/uм: cмu = r·cм, xмu = p·xм (here, to be inlined
// into the field's sums).
inline double r_factor(double q) {
  if (q <= 1) return 0.67 * q + 1.67 * q * q - 1.34 * q * q * q;
  return 3 * q / (2 * q * q - q + 2);
}
inline double p_factor(double q) {
  if (q <= 0.25) return 3;
  const double t = 1 - q;
  if (q <= 1) return 8.43 * (t * t * t * t * t) + 1;
  return 0.32 * q + 0.68;
}

// Along the axis, ξ = x/xмu > 0, for a source of height H (the low-source
// rule below 10 m) and a substance of coefficient F. Here, with s2 below,
// to be inlined into the field's sums.
namespace s1_detail {

// The substances that settle faster take the second curve beyond ξ = 8.
inline constexpr double kLightF = 1.5;
// Below this height a source's s1 near the stack is raised (s1н).
inline constexpr double kLowSourceHeight = 10;
// МРР-2017's s1 beyond this ξ is a power of ξ.
inline constexpr double kFarPowerXi = 100;

// Up to ξ = 1.
inline double rising(double xi) { return 3 * xi * xi * xi * xi - 8 * xi * xi * xi + 6 * xi * xi; }
// The low-source rule below ξ = 1: low_a(H) + low_b(H)·s1.
inline double low_a(double H) { return 0.125 * (10 - H); }
inline double low_b(double H) { return 0.125 * (H - 2); }
// From ξ = 1 to 8: kMiddleNumerator/middle_denominator(ξ).
inline constexpr double kMiddleNumerator = 1.13;
inline double middle_denominator(double xi) { return 0.13 * xi * xi + 1; }
// Beyond ξ = 8: ξ/(c2·ξ² + c1·ξ + c0) for the light substances, 1/(…) for
// the heavy ones.
struct FarCurve {
  double c2 = 0, c1 = 0, c0 = 0;
  double at(double xi) const { return c2 * xi * xi + c1 * xi + c0; }
};
inline constexpr FarCurve far_curve(Method method, bool heavy) {
  if (method == Method::Ond86) return heavy ? FarCurve{0.1, 2.47, -17.8} : FarCurve{3.58, -35.2, 120};
  return heavy ? FarCurve{0.1, 2.456, -17.8} : FarCurve{3.556, -35.2, 120};
}
inline double far_rational(double xi, Method method, bool heavy) {
  return (heavy ? 1 : xi) / far_curve(method, heavy).at(xi);
}
// ξ^(−1/3) for ξ ≥ 1 by plain arithmetic, so that the site's kernel computes
// it for many terms at once with the same result as here: a first guess z
// from the bits of ξ as a float (its exponent divided by −3: within 3 %),
// then twice z ← z·(1 + r/3 + 2r²/9 + 14r³/81) with r = 1 − ξ·z³ (the series
// of (1 − r)^(−1/3), which takes the error e to about e⁴: 1e-6, then below
// the last place). ξ is held within [1, 1e38] first so that any lane of the
// kernel converts to a float (ξ never comes near 1e38: a distance over a
// plume's xм of at least a metre).
inline double inverse_cube_root(double xi) {
  constexpr std::uint32_t kGuessBits = 0x54a23230;             // makes the guess's largest error least
  const double held = xi < 1 ? 1.0 : (xi > 1e38 ? 1e38 : xi);  // selects, not fmin/fmax: those don't vectorise
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(held));
  const auto step = [held](double z) {
    const double r = 1 - held * (z * z * z);
    return z * (1 + r * (1. / 3 + r * (2. / 9 + r * (14. / 81))));
  };
  return step(step(std::bit_cast<float>(kGuessBits - bits / 3)));
}
// МРР-2017 beyond ξ = 100: 37.76·ξ^(−7/3) (heavy) or 144.3·ξ^(−7/3), with
// ξ^(−7/3) = (ξ^(−1/3))⁷ (multiplications: a few units in the last place).
inline double far_power(double xi, bool heavy) {
  const double z = inverse_cube_root(xi), z2 = z * z, z3 = z2 * z;
  return (heavy ? 37.76 : 144.3) * (z3 * z3 * z);
}

}  // namespace s1_detail

inline double s1_factor(double xi, double F, double H, Method method) {
  if (xi <= 1) {
    const double s1 = s1_detail::rising(xi);
    if (H < s1_detail::kLowSourceHeight && xi < 1) return s1_detail::low_a(H) + s1_detail::low_b(H) * s1;
    return s1;
  }
  if (xi <= 8) return s1_detail::kMiddleNumerator / s1_detail::middle_denominator(xi);
  const bool heavy = F > s1_detail::kLightF;
  if (method == Method::Mrr2017 && xi > s1_detail::kFarPowerXi) return s1_detail::far_power(xi, heavy);
  return s1_detail::far_rational(xi, method, heavy);
}
// Across the axis (here, to be inlined into the field's sums). The wind
// speed counts up to 5 m/s.
inline double ty_value(double u, double x, double y) { return (u < 5.0 ? u : 5.0) * y * y / (x * x); }
namespace s2_detail {
inline double denominator(double ty) {
  return 1 + 5 * ty + 12.8 * ty * ty + 17 * ty * ty * ty + 45.1 * ty * ty * ty * ty;
}
}  // namespace s2_detail
inline double s2_factor(double ty) {
  const double den = s2_detail::denominator(ty);
  return 1 / (den * den);
}

}  // namespace km::site
