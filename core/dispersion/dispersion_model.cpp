// The scalar part of the dispersion model: plume parameters, the maximum
// ground-level concentration and its distance for the dangerous and for the
// given wind speed.
//
// Every named quantity is rounded to a float when it is assigned; the
// expressions between two assignments run in double. Each `const double q =
// (r.q = float(...))` keeps the float value and a double view of it.
#include <cmath>

#include "core/dispersion/dispersion_model.h"

namespace km {
namespace {

double cube_root(double x) { return std::pow(x, 1 / 3.); }

}  // namespace

DispersionResults dispersion_scalars(const DispersionInputs& in) {
  const double Mno2 = in.Mno2, Mso2 = in.Mso2;
  const double h = in.h, d = in.d, w0 = in.w0, u = in.u, dt = in.dt, vw0 = in.vw0, tuh = in.tuh;
  const double alfa = in.alfa, a = in.a, bf = in.bf;
  const double vg0 = kVg0, b = kFuelB;

  DispersionResults r;
  const double sm = (r.sm = static_cast<float>(Mno2 + Mso2));
  const double v = (r.v = static_cast<float>((1.016 * vw0 * (alfa - 1) + vg0) * b * (273 + tuh) / 273));
  const double f = (r.f = static_cast<float>(((std::pow(w0, 2) * d * 1000) / std::pow(h, 2)) / dt));
  const double m = (r.m = static_cast<float>(1 / (0.67 + 0.1 * std::sqrt(f) + 0.34 * cube_root(f))));
  const double vm = (r.vm = static_cast<float>(0.65 * cube_root(v * dt / h)));

  double n;
  if (vm <= 0.3)
    n = (r.n = 3.0f);
  else if (vm <= 2)
    n = (r.n = static_cast<float>(3 - std::sqrt((vm - 0.3) * (4.36 - vm))));
  else
    n = (r.n = 1.0f);

  double d1;
  if (vm <= 2)
    d1 = (r.d1 = static_cast<float>(4.95 * vm * (1 + 0.28 * cube_root(f))));
  else
    d1 = (r.d1 = static_cast<float>(7 * std::sqrt(vm) * (1 + 0.28 * cube_root(f))));

  double xm;
  if (bf < 2)
    xm = (r.xm = static_cast<float>(d1 * h));
  else
    xm = (r.xm = static_cast<float>(d1 * h * (5 - bf) / 4));

  double um;
  if (vm <= 0.5)
    um = (r.um = 0.5f);
  else if (vm <= 2)
    um = (r.um = static_cast<float>(vm));
  else
    um = (r.um = static_cast<float>(vm * (1 + 0.12 * std::sqrt(f))));

  const double cm = (r.cm = static_cast<float>((bf * a * sm * m * n) / (cube_root(v * dt) * std::pow(h, 2))));
  const double u1 = (r.u1 = static_cast<float>(u / um));

  double ratio;
  if (u1 <= 1)
    ratio = (r.r = static_cast<float>(0.67 * u1 + 1.67 * std::pow(u1, 2) - 1.34 * std::pow(u1, 3)));
  else
    ratio = (r.r = static_cast<float>(3 * u1 / (2 * std::pow(u1, 2) - u1 + 2)));

  r.cmu = static_cast<float>(ratio * cm);

  double p;
  if (u1 <= 0.25)
    p = (r.p = 3.0f);
  else if (u1 <= 1)
    p = (r.p = static_cast<float>(8.43 * std::pow(1 - u1, 5) + 1));
  else
    p = (r.p = static_cast<float>(0.32 * u1 + 0.68));

  r.xmu = static_cast<float>(p * xm);
  return r;
}

}  // namespace km
