// The site's rules beyond the formulas: the background by sectors and its
// bounds, the exclusion of the site's own share, the groups' coefficient,
// the terrain per source, the zones and what every output holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/site/site_field.h"
#include "core/site/site_finish.h"

namespace km::site {
namespace {

Source stack(std::string name, double x, double y, double H, std::vector<Emission> emissions) {
  Source s;
  s.name = std::move(name);
  s.x = x;
  s.y = y;
  s.H = H;
  s.D = 1;
  s.w0 = 8;
  s.Tg = 120;
  s.emissions = std::move(emissions);
  return s;
}

SiteInputs one_stack() {
  SiteInputs in;
  in.A = 160;
  in.Tv = 20;
  in.u_max = 6;
  in.grid = Grid{-600, -600, 1200, 1200, 300};
  in.substances = {Substance{"0301", "NO2", 0.2, 1, 0, {}}};
  in.sources = {stack("1", 0, 0, 30, {{"0301", 2}})};
  return in;
}

TEST(SiteRules, TheBackgroundBySectorAndItsBounds) {
  const WindBackground b{0.1, 1, 2, 3, 4};
  struct Case {
    double from, speed, value;
  } cases[] = {
      {0, 2, 0.1},     {0, 2.0001, 1}, {200, 0.5, 0.1}, {315, 3, 1}, {314.999, 3, 4}, {44.999, 3, 1}, {45, 3, 2},
      {134.999, 3, 2}, {135, 3, 3},    {224.999, 3, 3}, {225, 3, 4}, {359.999, 3, 1}, {-45, 3, 1},    {405, 3, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(b.at(c.from, c.speed), c.value) << c.from << "°, " << c.speed << " m/s";
}

TEST(SiteRules, TheExclusionRuleOnBothSidesOfTwiceTheBackground) {
  struct Case {
    double c, cf, without;
  } cases[] = {
      {0, 0.1, 0.1},
      {0.1, 0.1, 0.1 * (1 - 0.4)},
      {0.2, 0.1, 0.1 * (1 - 0.8)},  // c = 2·cф: the first formula
      {0.2001, 0.1, 0.02},
      {5, 0.1, 0.02},
      {0.05, 0, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(background_without_site(c.c, c.cf), c.without, 1e-15) << c.c << ", " << c.cf;
  // The total c + c′ф is continuous at c = 2·cф and rises with c.
  EXPECT_NEAR(0.2 + background_without_site(0.2, 0.1), 0.2 + background_without_site(0.2 + 1e-12, 0.1), 1e-11);
}

TEST(SiteRules, TheWorstWindAddsTheBackgroundOfEachWind) {
  SiteInputs in = one_stack();
  in.substances[0].background = 0.001;
  in.substances[0].background_sectors = BackgroundSectors{0.001, 0.001, 0.001, 0.05};  // W: from 225° to 315°
  const SiteModel m = make_site_model(in);
  // South-east of the stack the plume comes from the north-west (W sector
  // up to 315°); its own worst direction lies in the N sector.
  const double x = 400, y = -400;
  const WindValue w = worst_at(m, m.layers[0], x, y);
  EXPECT_GT(w.speed, kCalmSpeed);
  EXPECT_GE(w.from, 225);
  EXPECT_LT(w.from, 315);
  EXPECT_NEAR(w.c - w.c_sources, 0.05, 1e-15);
  const WindValue scan = worst_by_fine_scan(m, m.layers[0], x, y);
  EXPECT_GE(w.c, scan.c * (1 - 0.001));
}

TEST(SiteRules, TheBackgroundThatHoldsTheSite) {
  for (double cf : {0.001, 0.02, 1.0}) {  // c far above 2·cф, near it, far below
    SiteInputs in = one_stack();
    in.substances[0].background = cf;
    in.substances[0].background_includes_site = true;
    const SiteModel m = make_site_model(in);
    const WindValue w = worst_at(m, m.layers[0], 500, 0);
    EXPECT_NEAR(w.c, w.c_sources + background_without_site(w.c_sources, cf), 1e-15) << cf;
    in.substances[0].background_includes_site = false;
    const SiteModel plain = make_site_model(in);
    EXPECT_LT(w.c, worst_at(plain, plain.layers[0], 500, 0).c) << cf;
  }
}

TEST(SiteRules, AGroupsCoefficientAndBackground) {
  SiteInputs in = one_stack();
  in.substances = {Substance{"0301", "NO2", 0.2, 1, 0.02, {}}, Substance{"0330", "SO2", 0.5, 1, 0.05, {}}};
  in.sources[0].emissions = {{"0301", 2}, {"0330", 3}};
  for (double coefficient : {1.0, 1.6}) {
    for (bool includes : {false, true}) {
      SiteInputs g = in;
      g.substances[1].background_includes_site = includes;
      g.groups = {Group{"6009", {"0301", "0330"}, coefficient, {}}};
      const SiteModel m = make_site_model(g);
      for (auto [from, speed] : {std::pair{270.0, 3.0}, {250.0, 1.0}}) {
        const WindValue no2 = total_at(m, m.layers[0], 400, 0, from, speed);
        const WindValue so2 = total_at(m, m.layers[1], 400, 0, from, speed);
        const WindValue group = total_at(m, m.layers[2], 400, 0, from, speed);
        EXPECT_NEAR(group.c, (no2.c / 0.2 + so2.c / 0.5) / coefficient, 1e-12) << coefficient << includes;
        EXPECT_NEAR(group.c_sources, (no2.c_sources / 0.2 + so2.c_sources / 0.5) / coefficient, 1e-12);
      }
      const SiteResult r = compute_site(g);
      EXPECT_EQ(r.layers[2].coefficient, coefficient);
      EXPECT_NEAR(r.layers[2].background, (0.02 / 0.2 + 0.05 / 0.5) / coefficient, 1e-15);
    }
  }
}

TEST(SiteRules, TheTerrainPerSource) {
  SiteInputs in = one_stack();
  const SiteModel base = make_site_model(in);
  in.sources[0].eta = 2.5;
  const SiteModel rough = make_site_model(in);
  EXPECT_NEAR(field_at(rough, rough.layers[0], 500, 0, 270, 3), 2.5 * field_at(base, base.layers[0], 500, 0, 270, 3),
              1e-15);
  EXPECT_NEAR(compute_site(in).sources[0].substances[0].cm, 2.5 * base.layers[0].terms[0].cm, 1e-15);
}

TEST(SiteRules, OnlySpeedsUpToTheSitesUStar) {
  SiteInputs in = one_stack();
  in.sources[0].D = 3;
  in.sources[0].w0 = 20;
  in.sources[0].Tg = 200;
  in.u_max = 2;
  const SiteModel m = make_site_model(in);
  ASSERT_GT(m.layers[0].terms[0].um, in.u_max);
  const SiteResult r = compute_site(in);
  EXPECT_TRUE(r.sources[0].um_above_u_max);
  for (float u : r.layers[0].wind_speed) EXPECT_LE(u, 2.0f);
  EXPECT_NEAR(r.grid_max[0].wind_speed, 2, 1e-9);  // the closest to its uм
}

TEST(SiteRules, AZonesBoundaryAndInside) {
  SiteInputs in = one_stack();
  in.grid = Grid{-1000, -1000, 2000, 2000, 100};
  in.zones = {Zone{"СЗЗ", "СЗЗ", {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}},
              Zone{"дом", "жилая зона", {{500, -50}, {650, -50}, {650, 50}, {500, 50}}}};
  const SiteResult r = compute_site(in);
  ASSERT_EQ(r.zones.size(), 2u);
  const ZoneLayer& szz = r.zones[0].layers[0];
  EXPECT_EQ(szz.boundary_samples, 36u);  // 2400 m at most 100 m apart: 24, at least 36
  EXPECT_EQ(szz.inside_nodes, 49u);      // 7 × 7 nodes, the boundary's included
  EXPECT_GE(szz.inside_max.c, szz.boundary_max.c);
  // The boundary's worst is on the boundary, at its own worst wind.
  const double bx = szz.boundary_max.x, by = szz.boundary_max.y;
  EXPECT_NEAR(std::max(std::abs(bx), std::abs(by)), 300, 1e-9);
  const SiteModel m = make_site_model(in);
  EXPECT_NEAR(szz.boundary_max.c, worst_at(m, m.layers[0], bx, by).c, 1e-15);
  EXPECT_FALSE(szz.boundary_max.contributions.empty());
  EXPECT_EQ(r.zones[1].layers[0].inside_nodes, 2u);  // (500, 0) and (600, 0)
}

// Every corner of a zone is a boundary sample (a boundary's worst often lies
// at the corner nearest a source), the samples at most a grid step apart and
// at least 36 of them.
TEST(SiteRules, AZonesBoundarySamplesHoldItsCorners) {
  SiteInputs in = one_stack();
  in.grid = Grid{-1000, -1000, 2000, 2000, 50};
  const std::vector<std::vector<std::array<double, 2>>> polygons = {
      {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}},  // 2400 m: 48 samples 50 m apart
      {{350, 300}, {600, 300}, {600, 520}, {350, 520}},      // edges not a whole number of samples
      {{0, 0}, {40, 0}, {0, 30}},                            // small: at least 36
      {{400, 200}, {700, 200}, {700, 200}, {400, 500}},      // a corner given twice
  };
  const SiteModel m = make_site_model(in);
  for (const auto& polygon : polygons) {
    const auto samples = zone_samples(m, Zone{"z", "СЗЗ", polygon});
    EXPECT_GE(samples.size(), 36u) << polygon[0][0];
    for (const auto& corner : polygon)
      EXPECT_NE(std::find(samples.begin(), samples.end(), corner), samples.end()) << corner[0] << ", " << corner[1];
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const auto& a = samples[k];
      const auto& b = samples[(k + 1) % samples.size()];
      EXPECT_LE(std::hypot(b[0] - a[0], b[1] - a[1]), 50 + 1e-9) << a[0] << ", " << a[1];
    }
  }
  EXPECT_EQ(zone_samples(m, Zone{"z", "СЗЗ", polygons[0]}).size(), 48u);

  // A housing area whose corner points at the stack: its boundary's worst is
  // that corner, the highest of its nodes.
  in.zones = {Zone{"дом", "жилая зона", {{700, 700}, {1000, 700}, {1000, 1000}, {700, 1000}}}};
  const SiteResult r = compute_site(in);
  const ZoneLayer& z = r.zones[0].layers[0];
  EXPECT_EQ(z.boundary_max.x, 700);
  EXPECT_EQ(z.boundary_max.y, 700);
  EXPECT_GE(z.boundary_max.c, z.inside_max.c);
}

}  // namespace
}  // namespace km::site
