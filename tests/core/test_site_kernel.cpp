// The site's kernel against the plain formulas (to a few units in the last
// place; the builds alike to the last bit): every branch of s1 (the
// low-source rule, ξ = 1, 8 and МРР-2017's 100, light and heavy), the cut-offs
// downwind and across the plume, for both methods, in the build the
// processor runs and in the baseline build; and a receptor's sum against
// its sources' parts added up one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

#include "core/site/site_field.h"
#include "core/site/site_kernel.h"

namespace km::site {
namespace {

TEST(SiteKernel, EachPartIsThePlainFormulaInEveryBuild) {
  const double xis[] = {
      1e-3, 0.3, std::nextafter(1.0, 0.0),     1,  std::nextafter(1.0, 2.0), 4, 8, std::nextafter(8.0, 9.0),
      40,   100, std::nextafter(100.0, 200.0), 350};
  const double tys[] = {0, 0.02, 0.7, 3.999, 4.001};
  for (Method method : {Method::Mrr2017, Method::Ond86})
    for (double u : {0.7, 3.0, 9.0}) {
      // Downwind is +y: x is dy, y is dx.
      const double from = 180, uy = std::fmin(u, 5.0);
      KernelTerms terms;
      std::vector<double> cmu, inverse_xmu, F, H;
      for (double f : {1.0, 3.0})
        for (double h : {2.0, 6.5, 10.0, 55.0})
          for (double xi : xis)
            for (double ty : tys)
              for (double side : {1.0, -1.0}) {
                const double x = side * 250, y = 250 * std::sqrt(ty / uy);
                terms.add(y, x, f, h, method);
                cmu.push_back(0.01 * h);
                inverse_xmu.push_back(xi / 250);
                F.push_back(f);
                H.push_back(h);
              }
      const double a = from * std::numbers::pi / 180;
      KernelFarRoom far_room;
      far_room.fit(terms.size());
      const KernelWind wind{-std::sin(a), -std::cos(a), uy, cmu.data(), inverse_xmu.data(), &far_room};
      std::vector<double> parts(terms.size()), baseline(terms.size());
      kernel_parts(terms, wind, parts.data(), 0, terms.size());
      kernel_parts_baseline(terms, wind, baseline.data(), 0, terms.size());
      for (std::size_t k = 0; k < terms.size(); ++k) {
        const double x = terms.dx[k] * wind.ex + terms.dy[k] * wind.ey;
        const double y = terms.dx[k] * wind.ey - terms.dy[k] * wind.ex;
        double plain = 0;
        if (x > 0 && uy * y * y <= 4 * x * x)
          plain = cmu[k] * s1_factor(x * inverse_xmu[k], F[k], H[k], method) * s2_factor(uy * y * y / (x * x));
        // One quotient for s1·s2: a few units in the last place.
        ASSERT_NEAR(parts[k], plain, 1e-15 * plain)
            << "term " << k << " ξ " << x * inverse_xmu[k] << " F " << F[k] << " H " << H[k];
        ASSERT_EQ(baseline[k], parts[k]) << "term " << k;
      }
    }
}

TEST(SiteKernel, AReceptorsSumIsItsSourcesPartsAddedUp) {
  SiteInputs in;
  in.A = 160;
  in.Tv = 20;
  in.u_max = 6;
  in.grid = Grid{-1000, -1000, 2000, 2000, 500};
  in.substances = {Substance{"0301", "NO2", 0.2, 1, 0, {}}, Substance{"2908", "dust", 0.3, 3, 0, {}}};
  in.groups = {Group{"6204", {"0301", "2908"}}};
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  // Above 64 terms a receptor holds them by bearing and computes those a wind reaches.
  for (int k = 0; k < 90; ++k) {
    Source s;
    s.name = "S" + std::to_string(k);
    s.x = -800 + 1600 * unit(random), s.y = -800 + 1600 * unit(random);
    s.H = 3 + 90 * unit(random), s.D = 0.3 + 2 * unit(random), s.w0 = 2 + 12 * unit(random);
    s.Tg = 20 + 150 * unit(random);
    s.emissions = {{"0301", 0.1 + unit(random)}, {"2908", 0.1 + unit(random)}};
    if (k % 9 == 0) {
      s.kind = SourceKind::Area, s.x1 = s.x, s.y1 = s.y, s.x2 = s.x + 80, s.y2 = s.y + 30, s.width = 20, s.w0 = 0;
    }
    in.sources.push_back(s);
  }
  for (Method method : {Method::Mrr2017, Method::Ond86}) {
    in.method = method;
    const SiteModel m = make_site_model(in);
    for (int trial = 0; trial < 200; ++trial) {
      const LayerModel& layer = m.layers[trial % m.layers.size()];
      const double x = -1500 + 3000 * unit(random), y = -1500 + 3000 * unit(random);
      const double from = 360 * unit(random), u = 0.5 + 5.5 * unit(random);
      const std::vector<double> parts = contributions_at(m, layer, x, y, from, u);
      const double plain = std::accumulate(parts.begin(), parts.end(), 0.0);
      const double kernel = total_at(m, layer, x, y, from, u).c_sources;
      ASSERT_NEAR(kernel, plain, 1e-12 * plain) << x << ", " << y << " from " << from << " at " << u;
    }
  }
}

}  // namespace
}  // namespace km::site
