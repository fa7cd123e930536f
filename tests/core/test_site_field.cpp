// The site's field: what any correct adding-up of the sources must show,
// and the worst-wind search against the scan of every direction and speed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/site/site_field.h"

namespace km::site {
namespace {

// The members are filled by position, so this depends on their order in Source. A new double
// placed among them would shift the values without a compile error. The empty braces at the end
// are from_case.
Source stack(std::string name, double x, double y, double H, double D, double w0, double Tg,
             std::vector<Emission> emissions) {
  return Source{std::move(name), x, y, H, D, w0, Tg, std::move(emissions), {}};
}

// Five unlike sources: hot and cold, a low one, a heavy substance, in a row
// and apart, so that bearings both coincide and differ.
SiteInputs test_site(Method method) {
  // The model gets three layers, in this order: 0301, 2908, then the group 6204. Tests below index
  // values and layers by it. Only 0301 has a background, 0.01, and the first source emits both
  // substances, so cutting the site down to that source leaves no layer without a term.
  SiteInputs in;
  in.name = "test";
  in.method = method;
  in.A = 160;
  in.eta = 1;
  in.Tv = 20;
  in.u_max = 7;
  in.grid = Grid{-1200, -1200, 2400, 2400, 300};
  in.substances = {Substance{"0301", "NO2", 0.2, 1, 0.01, {}}, Substance{"2908", "dust", 0.3, 3, 0, {}}};
  in.groups = {Group{"6204", {"0301", "2908"}}};
  in.sources = {
      stack("big", 0, 0, 60, 2, 12, 150, {{"0301", 5}, {"2908", 1}}),
      stack("behind", -250, -10, 35, 1, 8, 120, {{"0301", 1.5}}),
      stack("cold", 300, 400, 25, 0.6, 5, 22, {{"0301", 0.4}, {"2908", 0.8}}),
      stack("low", -500, 600, 6, 0.4, 3, 60, {{"0301", 0.1}}),
      stack("far", 900, -700, 80, 3, 15, 180, {{"0301", 8}}),
  };
  return in;
}

TEST(SiteField, TwoIdenticalSourcesGiveTwiceOne) {
  SiteInputs one = test_site(Method::Mrr2017);
  one.sources.resize(1);
  SiteInputs two = one;
  // The standard allows pushing back an element of the same vector, even when the vector has to
  // grow.
  two.sources.push_back(two.sources[0]);
  two.sources[1].name = "twin";
  const SiteModel m1 = make_site_model(one), m2 = make_site_model(two);
  for (std::size_t l = 0; l < m1.layers.size(); ++l)
    for (auto [x, y] : {std::pair{400.0, 0.0}, {-900.0, 300.0}, {50.0, -2000.0}}) {
      // First a fixed wind, where the doubling is plain addition; then the worst wind, which must
      // stay the same, since doubling the sources' share does not move its maximum and the
      // background is the same for every wind.
      EXPECT_NEAR(field_at(m2, m2.layers[l], x, y, 200, 3), 2 * field_at(m1, m1.layers[l], x, y, 200, 3), 1e-15);
      const WindValue w1 = worst_at(m1, m1.layers[l], x, y), w2 = worst_at(m2, m2.layers[l], x, y);
      EXPECT_NEAR(w2.c_sources, 2 * w1.c_sources, 1e-9 * w1.c_sources) << "layer " << l << " at " << x << ", " << y;
      EXPECT_NEAR(w2.c - w2.c_sources, w1.c - w1.c_sources, 1e-15) << "the background once";
      EXPECT_NEAR(w2.from, w1.from, 1e-6);
      EXPECT_NEAR(w2.speed, w1.speed, 1e-6);
    }
}

TEST(SiteField, RotatingTheSiteAndTheWindChangesNothing) {
  for (Method method : {Method::Mrr2017, Method::Ond86}) {
    const SiteInputs in = test_site(method);
    SiteInputs turned = in;
    constexpr double kTurn = 37;  // degrees clockwise
    const double a = kTurn * std::numbers::pi / 180;
    // Clockwise seen from above, as wind directions turn.
    const auto turn = [&](double x, double y) {
      // North, (0, 1), goes to (sin a, cos a) = (0.60, 0.80), which is bearing 37°. Adding kTurn
      // to the wind direction therefore keeps each source and receptor in the same position
      // relative to the wind.
      return std::pair{x * std::cos(a) + y * std::sin(a), -x * std::sin(a) + y * std::cos(a)};
    };
    // The turned pair is complete before either coordinate is assigned, so s.y is computed from
    // the old s.x. The grid stays unturned, as the receptors are passed in directly.
    for (Source& s : turned.sources) std::tie(s.x, s.y) = turn(s.x, s.y);
    const SiteModel m = make_site_model(in), t = make_site_model(turned);
    for (std::size_t l = 0; l < m.layers.size(); ++l)
      for (auto [x, y] : {std::pair{700.0, 100.0}, {-300.0, 800.0}, {-1000.0, -900.0}}) {
        const auto [tx, ty] = turn(x, y);
        for (auto [from, speed] : {std::pair{250.0, 2.0}, {100.0, 6.0}, {10.0, 0.7}}) {
          const double c = field_at(m, m.layers[l], x, y, from, speed);
          // The absolute part of the tolerance is for receptors no plume reaches: there c is 0 and
          // a relative tolerance would allow nothing.
          EXPECT_NEAR(field_at(t, t.layers[l], tx, ty, from + kTurn, speed), c, 1e-12 * c + 1e-18);
        }
        // The worst wind comes from a search, which may stop at a slightly different place in the
        // turned frame, so it gets 0.5 % and not the rounding tolerance of a fixed wind.
        const WindValue w = worst_at(m, m.layers[l], x, y), wt = worst_at(t, t.layers[l], tx, ty);
        EXPECT_NEAR(wt.c, w.c, 0.005 * w.c) << "layer " << l << " at " << x << ", " << y;
      }
  }
}

TEST(SiteField, APointUpwindOfEverySourceGetsOnlyTheBackground) {
  SiteInputs in = test_site(Method::Mrr2017);
  // A fixed wind replaces the search for the worst one; with the search, some direction would
  // always carry a plume to these points.
  in.wind = Wind{90, 4};  // from the east: everything east of the sources is upwind
  in.points = {Point{"east", 3000, 0}, Point{"just east of the easternmost", 900.5, -700}};
  const SiteResult r = compute_site(in);
  for (const PointResult& p : r.points) {
    // Exact equality is meant: upwind terms must add exactly zero, not a tiny remainder. The
    // second point is only half a metre east of the source at x = 900.
    EXPECT_EQ(p.values[0].c, 0.01) << p.name;  // the background of 0301
    EXPECT_EQ(p.values[1].c, 0) << p.name;
    EXPECT_NEAR(p.values[2].c, 0.01 / 0.2, 1e-15) << p.name;  // the group: the background's share
    EXPECT_TRUE(p.values[0].contributions.empty());
  }
}

TEST(SiteField, TheFineGridMaximumOfOneSourceIsItsCmAtItsUm) {
  for (Method method : {Method::Mrr2017, Method::Ond86}) {
    SiteInputs in = test_site(method);
    in.sources.resize(1);
    in.groups.clear();
    const SiteModel model = make_site_model(in);
    const Term& t = model.layers[0].terms[0];
    // A fine grid around the distance xm to the east.
    in.grid = Grid{t.xm - 60, -60, 120, 120, 4};
    // The grid is centred on (xm, 0) with a step of 4 m, and 60 is a multiple of 4, so one node
    // falls on the expected maximum itself. That is why the node maximum can be held to 1 % of cm
    // as well.
    const SiteResult r = compute_site(in);
    const GridMaximum& m = r.grid_max[0];
    // The background of 0.01 has to come off before the comparison, because cm is the source's
    // share alone.
    EXPECT_NEAR(m.c - 0.01, t.cm, 0.001 * t.cm);
    EXPECT_NEAR(m.c_sources, t.cm, 0.001 * t.cm);
    // The value is nearly flat in speed around um, so the speed is fixed less sharply than the
    // concentration and gets 5 %.
    EXPECT_NEAR(m.wind_speed, t.um, 0.05 * t.um);
    // The wind blows from the stack onto the maximum, found between the nodes.
    EXPECT_NEAR(m.wind_from, 270 + std::atan2(m.y, m.x) * 180 / std::numbers::pi, 0.5);
    // The refinement between nodes may only improve on the best node.
    EXPECT_GE(m.c, r.grid_max_node[0].c);
    EXPECT_NEAR(r.grid_max_node[0].c - 0.01, t.cm, 0.01 * t.cm);
    EXPECT_NEAR(r.sources[0].substances[0].cm, t.cm, 1e-15);
  }
}

TEST(SiteField, TheSearchAgreesWithTheScanAtEveryNode) {
  for (Method method : {Method::Mrr2017, Method::Ond86}) {
    const SiteModel m = make_site_model(test_site(method));
    for (std::size_t l = 0; l < m.layers.size(); ++l)
      for (int j = 0; j < m.grid.ny; ++j)
        for (int i = 0; i < m.grid.nx; ++i) {
          const double x = m.grid.x(i), y = m.grid.y(j);
          const WindValue scan = worst_by_scan(m, m.layers[l], x, y);
          const WindValue found = worst_at(m, m.layers[l], x, y);
          // The check is one-sided: a scan works on a set of directions and speeds, so the search
          // may well find more, but it must not miss over 0.1 % of what the scan found.
          EXPECT_GE(found.c, scan.c * (1 - 0.001)) << "layer " << l << " at " << x << ", " << y;
          // What it reports is what that wind gives.
          const WindValue at = total_at(m, m.layers[l], x, y, found.from, found.speed);
          EXPECT_NEAR(at.c, found.c, 1e-12 * found.c);
          EXPECT_NEAR(at.c_sources, found.c_sources, 1e-12 * found.c);
          EXPECT_LE(found.speed, m.inputs.u_max);
          EXPECT_GE(found.speed, kLowestSpeed);
        }
  }
}

TEST(SiteField, EveryValueIsFiniteEvenAtTheEdgesOfTheModel) {
  SiteInputs in = test_site(Method::Mrr2017);
  // Tg = -10 against air at 20 makes the excess temperature negative, on a stack only 1 m high.
  // The next source goes to the other extreme: 300 m high, 0.1 m wide, with hardly any flow.
  in.sources.push_back(stack("colder than air", 100, 100, 1, 0.2, 0.5, -10, {{"0301", 0.01}}));
  in.sources.push_back(stack("tall and thin", -100, 100, 300, 0.1, 0.1, 500, {{"2908", 0.01}}));
  // The step of 100 puts nodes at -100, 0 and 100, so three of the stacks have a receptor at
  // distance zero, where a quotient such as y²/x² would be 0/0.
  in.grid = Grid{-100, -100, 200, 200, 100};  // nodes on the sources themselves
  in.points = {Point{"on a stack", 100, 100}};
  for (Method method : {Method::Mrr2017, Method::Ond86}) {
    in.method = method;
    const SiteResult r = compute_site(in);
    for (const Layer& l : r.layers)
      for (std::size_t k = 0; k < l.c.size(); ++k) {
        // The assertion stops at the first bad node, since one NaN would otherwise be reported all
        // over the grid.
        ASSERT_TRUE(std::isfinite(l.c[k]) && std::isfinite(l.c_pdk[k]));
        ASSERT_TRUE(std::isfinite(l.wind_from[k]) && std::isfinite(l.wind_speed[k]));
      }
    for (const SourceResult& s : r.sources)
      for (const SourceSubstance& ss : s.substances)
        EXPECT_TRUE(std::isfinite(ss.cm) && std::isfinite(ss.xm) && std::isfinite(ss.um)) << s.name;
  }
}

}  // namespace
}  // namespace km::site
