// The formulas as the methods state them; each constant stands once, in the
// formula it belongs to. Checked against values computed by hand from the
// formulas (tests/core/test_site_model.cpp) and against the continuity the
// methods' s1 and r, p curves have at their joins.
#include "core/site/site_model.h"

#include <cmath>
#include <numbers>

namespace km::site {
namespace {

double cube_root(double x) { return std::cbrt(x); }

// A hot source needs this much excess temperature. The methods leave the
// threshold between a hot and a cold source open below f = 100; a gas less
// than half a degree warmer than the air is taken as cold.
constexpr double kHotMinimumDT = 0.5;
// Both methods compute a source lower than 2 m as one of 2 m (МРР-2017 says
// so; under ОНД-86 the low-source s1 turns negative below 2 m, and H = 1 m
// would give more than cм near the stack).
constexpr double kMinimumHeight = 2;

}  // namespace

double f_parameter(double w0, double D, double H, double dT) { return 1000 * w0 * w0 * D / (H * H * dT); }

bool is_hot(double f, double dT) { return dT >= kHotMinimumDT && f < 100; }

// The methods give the fe rule (fe < f < 100: f = fe) for m; it is applied
// to m only, the other formulas keep f.
double m_coefficient(double f, double fe) {
  if (fe < f && f < 100) f = fe;
  return 1 / (0.67 + 0.1 * std::sqrt(f) + 0.34 * cube_root(f));
}

double n_coefficient(double v) {
  if (v >= 2) return 1;
  if (v >= 0.5) return 0.532 * v * v - 2.13 * v + 3.13;
  return 4.4 * v;
}

double d_hot(double vm, double f, double fe) {
  if (vm <= 0.5) return 2.48 * (1 + 0.28 * cube_root(fe));
  if (vm <= 2) return 4.95 * vm * (1 + 0.28 * cube_root(f));
  return 7 * std::sqrt(vm) * (1 + 0.28 * cube_root(f));
}

double d_cold(double vm_cold) {
  if (vm_cold <= 0.5) return 5.7;
  if (vm_cold <= 2) return 11.4 * vm_cold;
  return 16 * std::sqrt(vm_cold);
}

double um_hot(double vm, double f) {
  if (vm <= 0.5) return 0.5;
  if (vm <= 2) return vm;
  return vm * (1 + 0.12 * std::sqrt(f));
}

double um_cold(double vm_cold) {
  if (vm_cold <= 0.5) return 0.5;
  if (vm_cold <= 2) return vm_cold;
  return 2.2 * vm_cold;
}

StackParameters stack_parameters(const Source& source, double Tv, Method) {
  StackParameters s;
  s.H = source.H;
  if (s.H < kMinimumHeight) s.H = kMinimumHeight;
  s.D = source.D;
  s.V1 = std::numbers::pi * source.D * source.D * source.w0 / 4;
  s.dT = source.Tg - Tv;
  s.vm_cold = 1.3 * source.w0 * source.D / s.H;
  s.fe = 800 * s.vm_cold * s.vm_cold * s.vm_cold;
  // No flow at the mouth (an unorganised source, w0 = 0) is cold whatever its
  // temperature: the cold low-wind branch.
  if (s.dT > 0 && s.V1 > 0) {
    const double f = f_parameter(source.w0, source.D, s.H, s.dT);
    s.hot = is_hot(f, s.dT);
    if (s.hot) s.f = f;
  }
  if (s.hot) {
    s.vm = 0.65 * cube_root(s.V1 * s.dT / s.H);
    s.m = m_coefficient(s.f, s.fe);
    s.n = n_coefficient(s.vm);
    s.d = d_hot(s.vm, s.f, s.fe);
    s.um = um_hot(s.vm, s.f);
  } else {
    s.n = n_coefficient(s.vm_cold);
    s.d = d_cold(s.vm_cold);
    s.um = um_cold(s.vm_cold);
  }
  return s;
}

double cm_value(const StackParameters& s, double A, double eta, double M, double F) {
  const double H2 = s.H * s.H;
  const double H43 = std::pow(s.H, 4. / 3);
  const double H73 = std::pow(s.H, 7. / 3);
  if (s.hot) {
    if (s.vm >= 0.5) return A * M * F * s.m * s.n * eta / (H2 * cube_root(s.V1 * s.dT));
    return A * M * F * (2.86 * s.m) * eta / H73;
  }
  if (s.vm_cold >= 0.5) return A * M * F * s.n * eta * s.D / (8 * s.V1 * H43);
  return 0.9 * A * M * F * eta / H73;
}

double xm_value(const StackParameters& s, double F) { return (5 - F) / 4 * s.d * s.H; }

}  // namespace km::site
