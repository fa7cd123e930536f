// The two concentration profiles of the dispersion model: along the wind,
// centred on xm unless that would start behind the stack, and across the
// wind at the distance xm. Values are ten times mg/m3.
#include <cmath>

#include "core/dispersion/dispersion_model.h"

namespace km {

void dispersion_profiles(const DispersionInputs& in, DispersionResults& res) {
  const int points = in.n1 + 1;
  res.x.assign(points, 0.0f);
  res.cx.assign(points, 0.0f);
  res.cxu.assign(points, 0.0f);
  res.y.assign(points, 0.0f);
  res.cy.assign(points, 0.0f);
  res.cyu.assign(points, 0.0f);

  const double xm = res.xm, cm = res.cm, cmu = res.cmu;
  const double u = in.u, hx = in.hx, hy = in.hy;

  const float half_steps = static_cast<float>(in.n1 / 2);
  float x1 = static_cast<float>(xm - half_steps * hx);
  if (x1 < 0) x1 = 0;

  float y_i = 0.0f;  // y[i]; the loop also makes y[n1 + 1], which is not kept
  for (int i = 0; i < points; ++i) {
    res.y[i] = y_i;
    const double t = static_cast<float>(x1 / xm);

    float s1;
    if (t < 1)
      s1 = static_cast<float>(3 * std::pow(t, 4) - 8 * std::pow(t, 3) + 6 * std::pow(t, 2));
    else if (t <= 8)
      s1 = static_cast<float>(1.13 / (0.13 * std::pow(t, 2) + 1));
    else if (in.bf == 1)
      s1 = static_cast<float>(t / (3.58 * std::pow(t, 2) - 35.2 * t + 120));
    else
      s1 = static_cast<float>(1 / (0.1 * std::pow(t, 2) + 2.47 * t - 17.8));

    res.cx[i] = static_cast<float>(s1 * cm * 10);
    res.cxu[i] = static_cast<float>(s1 * cmu * 10);

    const double offset = y_i / xm;
    const float s2 =
        static_cast<float>(1 / (1 + 8.4 * u * std::pow(offset, 2) + 28.2 * std::pow(u, 2) * std::pow(offset, 4)));
    res.cy[i] = static_cast<float>(s2 * cm * 10);
    res.cyu[i] = static_cast<float>(s2 * cmu * 10);

    res.x[i] = static_cast<float>(t * xm);
    x1 = static_cast<float>(x1 + hx);
    y_i = static_cast<float>(y_i + hy);
  }
}

}  // namespace km
