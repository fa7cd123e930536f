// Area and line sources: the point kernel averaged over the rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "core/site/site_area.h"
#include "core/site/site_field.h"

namespace km::site {
namespace {

// The points (x1, y1) and (x2, y2) are the ends of the centre line and width lies across it. With
// w0 = 0 and Tg equal to the Tv of site_of, the source has neither flow nor excess temperature and
// takes the cold branch.
Source area(std::string name, double x1, double y1, double x2, double y2, double width, double rate) {
  Source s;
  s.name = std::move(name);
  s.kind = SourceKind::Area;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.width = width;
  s.x = (x1 + x2) / 2, s.y = (y1 + y2) / 2;
  s.H = 5;
  s.D = 0;
  s.w0 = 0;
  s.Tg = 20;
  s.emissions = {{"2908", rate}};
  return s;
}

// One substance without background or groups: layers[0] is then the whole result, and a total
// concentration is the sources' share alone.
SiteInputs site_of(std::vector<Source> sources) {
  SiteInputs in;
  in.A = 160;
  in.Tv = 20;
  in.u_max = 5;
  in.grid = Grid{-100, -100, 200, 200, 100};
  in.substances = {Substance{"2908", "dust", 0.3, 3, 0, {}}};
  in.sources = std::move(sources);
  return in;
}

// Each call searches for its own worst wind, so two compared sites may reach their values at
// different directions and speeds.
double worst(const SiteInputs& in, double x, double y) {
  const SiteModel m = make_site_model(in);
  return worst_at(m, m.layers[0], x, y).c;
}

// The copy keeps the centre, rate and height, so only the averaging over 10 m by 6 m differs. At
// 400 m and more that may change the result by 0.5 % at most.
TEST(SiteArea, ASmallAreaFarAwayIsAStackAtItsCentre) {
  Source store = area("store", -5, 0, 5, 0, 6, 0.4);
  Source point = store;
  point.kind = SourceKind::Point;
  for (auto [x, y] : {std::pair{400.0, 30.0}, {-250.0, 600.0}}) {
    const double a = worst(site_of({store}), x, y), p = worst(site_of({point}), x, y);
    EXPECT_NEAR(a, p, 0.005 * p) << x << ", " << y;
  }
}

TEST(SiteArea, ARectangleIsItsTwoHalves) {
  const Source whole = area("whole", -60, -20, 60, 20, 40, 1.2);
  // Halves along the centre line, each with half the rate.
  const Source a = area("a", -60, -20, 0, 0, 40, 0.6), b = area("b", 0, 0, 60, 20, 40, 0.6);
  // The points cover the joint of the two halves, a place just beyond one end, and two distances
  // where the rectangle is small.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {90.0, 10.0}, {-200.0, 150.0}, {700.0, -300.0}}) {
    const double one = worst(site_of({whole}), x, y), two = worst(site_of({a, b}), x, y);
    EXPECT_NEAR(two, one, 0.01 * one) << x << ", " << y;
  }
}

TEST(SiteArea, ALongLineDoesNotDependOnItsPieces) {
  Source road = area("road", -500, 0, 500, 0, 8, 2);
  road.kind = SourceKind::Line;
  std::vector<Source> pieces;
  for (int k = 0; k < 4; ++k) {
    Source p = road;
    // The pieces share their ends without gap or overlap: k = 0 runs from -500 to -250, k = 3 from
    // 250 to 500. Four rates of 0.5 add up to the road's 2.
    p.x1 = -500 + 250 * k, p.x2 = p.x1 + 250;
    p.emissions = {{"2908", 0.5}};
    pieces.push_back(p);
  }
  for (auto [x, y] : {std::pair{0.0, 40.0}, {300.0, -15.0}, {-800.0, 100.0}}) {
    const double one = worst(site_of({road}), x, y), four = worst(site_of(pieces), x, y);
    EXPECT_NEAR(four, one, 0.01 * one) << x << ", " << y;
  }
}

TEST(SiteArea, TheSplitConvergesAsTheToleranceShrinks) {
  const SiteInputs in = site_of({area("store", -40, 0, 40, 0, 30, 1)});
  SiteModel m = make_site_model(in);
  for (auto [x, y] : {std::pair{0.0, 10.0}, {60.0, 20.0}}) {
    std::vector<double> values;
    for (double tolerance : {0.05, 0.01, 0.002, 0.0005}) {
      // The tolerance is read when the field is evaluated, so one model serves all four values
      // without being built again.
      m.area_tolerance = tolerance;
      values.push_back(field_at(m, m.layers[0], x, y, 250, 1));
    }
    const double last = values.back();
    EXPECT_NEAR(values[2], last, 0.004 * last) << x << ", " << y;
    // The finest tolerance stands in for the exact value. The small allowance matters when both
    // differences are zero or mere rounding.
    EXPECT_LE(std::abs(values[2] - last), std::abs(values[0] - last) + 1e-15 * last) << x << ", " << y;
  }
  // Far away one cell is enough; nearer, finer.
  const Term& t = m.layers[0].terms[0];
  const AreaSplit far = area_split(in.sources[0], t, 5000, 0, 0.5, 5, Method::Mrr2017, 0.005);
  const AreaSplit near = area_split(in.sources[0], t, 0, 10, 0.5, 5, Method::Mrr2017, 0.005);
  // The product along × across is the number of cells.
  EXPECT_EQ(far.along * far.across, 1);
  EXPECT_GT(near.along * near.across, 16);
}

}  // namespace
}  // namespace km::site
