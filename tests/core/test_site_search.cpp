// The worst-wind search against the brute-force scan on sites that mix
// hot, cold, low and large stacks (whose uм lies above u*), for both
// methods, and the branch and bound's bound against the field inside its
// range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "core/site/site_field.h"

namespace km::site {
namespace {

// Everything random comes from one seeded generator in a fixed order, so a seed always gives the
// same site. Adding, dropping or moving a draw changes every value after it. The comma operators
// matter too: they fix the order in which H, D and w0 draw.
SiteInputs mixed_site(unsigned seed, Method method) {
  SiteInputs in;
  in.method = method;
  in.A = 160;
  in.Tv = 15;
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  // u* falls between 2 and 4 m/s, low enough for the large stacks' um to exceed it.
  in.u_max = 2 + 2 * unit(random);
  in.grid = Grid{-1500, -1500, 3000, 3000, 500};
  in.substances = {Substance{"0301", "NO2", 0.2, 1, 0.02, {}}, Substance{"2908", "dust", 0.3, 3, 0, {}}};
  in.groups = {Group{"6204", {"0301", "2908"}}};
  // This gives 6 to 13 sources, so the k % 4 cycle below yields each of the four kinds at least
  // once.
  const int n = 6 + static_cast<int>(8 * unit(random));
  for (int k = 0; k < n; ++k) {
    Source s;
    s.name = "S" + std::to_string(k);
    s.x = -1000 + 2000 * unit(random);
    s.y = -1000 + 2000 * unit(random);
    switch (k % 4) {
      case 0:  // low
        s.H = 3 + 7 * unit(random), s.D = 0.2 + 0.5 * unit(random), s.w0 = 1 + 5 * unit(random);
        s.Tg = 15 + 80 * unit(random);
        break;
      case 1:  // cold
        s.H = 15 + 30 * unit(random), s.D = 0.3 + unit(random), s.w0 = 2 + 8 * unit(random);
        // At most 0.4 degrees above the ambient 15, so there is almost no thermal rise.
        s.Tg = 15 + 0.4 * unit(random);
        break;
      case 2:  // hot
        s.H = 30 + 60 * unit(random), s.D = 1 + 2 * unit(random), s.w0 = 5 + 15 * unit(random);
        s.Tg = 100 + 150 * unit(random);
        break;
      default:  // large: its uм lies above u*
        s.H = 80 + 120 * unit(random), s.D = 3 + 4 * unit(random), s.w0 = 15 + 15 * unit(random);
        s.Tg = 150 + 100 * unit(random);
    }
    s.emissions = {{"0301", 0.1 + 5 * unit(random)}};
    // The second draw happens only when the first is below 0.5, so the choice also shifts the
    // values of later sources.
    if (unit(random) < 0.5) s.emissions.push_back({"2908", 0.1 + 3 * unit(random)});
    in.sources.push_back(s);
  }
  // Only odd seeds get a background by sectors. Of the seeds used here, 1 and 3 have it, while 2
  // and 4 do not.
  if (seed % 2) in.substances[0].background_sectors = BackgroundSectors{0.01, 0.03, 0.005, 0.04};
  return in;
}

TEST(SiteSearch, NeverMoreThanATenthOfAPercentBelowTheFineScan) {
  for (Method method : {Method::Mrr2017, Method::Ond86}) {
    double largest = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const SiteModel m = make_site_model(mixed_site(seed, method));
      bool above = false;
      // Confirms that the random site really contains the case this test is meant to cover.
      for (const Term& t : m.layers[0].terms) above = above || t.um > m.inputs.u_max;
      EXPECT_TRUE(above) << "a source whose uм lies above u*";
      for (std::size_t l = 0; l < m.layers.size(); ++l)
        for (int j = 0; j < m.grid.ny; ++j)
          for (int i = 0; i < m.grid.nx; ++i) {
            const double x = m.grid.x(i), y = m.grid.y(j);
            const WindValue scan = worst_by_fine_scan(m, m.layers[l], x, y);
            const WindValue found = worst_at(m, m.layers[l], x, y);
            // The check is one-sided: a search result above the scan passes. For a scan of 0.5 the
            // search must reach 0.4995.
            EXPECT_GE(found.c, scan.c * (1 - 0.001))
                << "seed " << seed << " layer " << l << " at " << x << ", " << y << ": scan from " << scan.from
                << "° at " << scan.speed << " m/s, search from " << found.from << "° at " << found.speed << " m/s";
            // The guard avoids dividing by zero where nothing arrives. Since largest starts at 0,
            // points where the search beats the scan leave it unchanged.
            if (scan.c > 0) largest = std::max(largest, (scan.c - found.c) / scan.c);
          }
    }
    std::printf("the search against the fine scan, %s: largest shortfall %.4f %%\n",
                method == Method::Ond86 ? "ОНД-86" : "МРР-2017", 100 * largest);
  }
}

TEST(SiteSearch, TheBoundHoldsOverItsRange) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0, 1);
  for (Method method : {Method::Mrr2017, Method::Ond86}) {
    const SiteModel m = make_site_model(mixed_site(2, method));
    for (int trial = 0; trial < 300; ++trial) {
      const LayerModel& layer = m.layers[trial % m.layers.size()];
      const double x = -1500 + 3000 * unit(random), y = -1500 + 3000 * unit(random);
      // Ranges from wide to narrow, never across a sector's bound or 2 m/s.
      const double width = 45 * std::pow(unit(random), 3);
      // Picks one of eight 45° sectors, then an offset that keeps a + width inside it. With a draw
      // of 0.5 the width is 5.625°, so in the sector from 90° a stays below 129.375° and the range
      // ends by 135°.
      const double a = 45 * std::floor(8 * unit(random)) + (45 - width) * unit(random);
      const bool calm = unit(random) < 0.5;
      // The windy range starts just above kCalmSpeed, so ua and ub always lie on the same side of
      // it.
      const double lo = calm ? kLowestSpeed : kCalmSpeed + 1e-9, hi = calm ? kCalmSpeed : m.inputs.u_max;
      // Squaring the draw favours narrow speed ranges, and ub never passes hi.
      const double ua = lo + (hi - lo) * unit(random), ub = ua + (hi - ua) * std::pow(unit(random), 2);
      // Sources set aside below a share of the layer's scale count by their bounds.
      const double least = (trial % 3) * 1e-4 * layer.scale_sum;
      const double bound = bound_over(m, layer, x, y, a, a + width, ua, ub, least);
      for (int k = 0; k <= 20; ++k) {
        // The 21 directions include both ends of the range, while each speed is drawn afresh
        // between ua and ub.
        const double from = a + width * k / 20, u = ua + (ub - ua) * unit(random);
        ASSERT_LE(total_at(m, layer, x, y, from, u).c, bound * (1 + 1e-12))
            << "at " << x << ", " << y << " over " << a << "–" << a + width << "°, " << ua << "–" << ub
            << " m/s, sources below " << least << " set aside";
      }
    }
  }
}

// The bound takes s1 as rising to ξ = 1 and falling beyond, r as rising to
// its peak just below q = 1 (where r′ = 0) and falling beyond.
TEST(SiteSearch, TheShapesTheBoundRestsOn) {
  for (Method method : {Method::Mrr2017, Method::Ond86})
    for (double F : {1.0, 2.0, 3.0})
      for (double H : {2.0, 5.0, 9.99, 50.0}) {
        double last = s1_factor(1e-6, F, H, method);
        // Steps of 0.1 % give the same relative resolution near zero and far out, about 12,900
        // points per combination.
        for (double xi = 1e-3; xi < 400; xi *= 1.001) {
          const double s = s1_factor(xi, F, H, method);
          // The first point past 1 is compared with the last one before it, so changing the start
          // or the step also changes that comparison at the peak.
          if (xi <= 1)
            ASSERT_GE(s, last) << xi;
          else
            ASSERT_LE(s, last * (1 + 1e-12)) << xi << " F " << F << " H " << H;
          last = s;
        }
      }
  // The positive root of 4.02q² − 3.34q − 0.67 = 0: (3.34 + 4.683) / 8.04, about 0.9979.
  const double peak = (3.34 + std::sqrt(3.34 * 3.34 + 4 * 4.02 * 0.67)) / (2 * 4.02);
  double last = 0;
  for (double q = 1e-3; q < 50; q *= 1.001) {
    const double r = r_factor(q);
    if (q <= peak)
      ASSERT_GE(r, last) << q;
    else
      ASSERT_LE(r, last) << q;
    last = r;
  }
}

TEST(SiteSearch, TheBranchAndBoundAgreesWithTheSearch) {
  const SiteModel m = make_site_model(mixed_site(4, Method::Mrr2017));
  // One point lies inside the square that holds the sources and two lie outside it.
  for (auto [x, y] : {std::pair{-1500.0, -300.0}, {500.0, 500.0}, {1500.0, -1500.0}}) {
    const WindValue bb = worst_by_bound(m, m.layers[0], x, y), found = worst_at(m, m.layers[0], x, y);
    // The two checks limit the gap in both directions: the search may fall 0.1 % short of the
    // branch and bound, which in turn may fall short of the search by kWorstTolerance.
    EXPECT_GE(found.c, bb.c * (1 - 0.001)) << x << ", " << y;
    EXPECT_GE(bb.c, found.c * (1 - kWorstTolerance)) << x << ", " << y;
  }
}

}  // namespace
}  // namespace km::site
