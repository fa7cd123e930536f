// The small site the site-map tests and benchmarks draw: a boiler house of
// stacks emitting nitrogen and sulphur dioxide (and their group 6009) on a
// 2 × 2 km grid about its middle, a boundary and a control point. Each test
// asks for its grid step and number of stacks, and adds what it shows on top
// (backgrounds, areas, zones, more points). Header only: the benchmarks,
// which link no test library, use it too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/site/site_inputs.h"

namespace km::test {

struct SmallSite {
  double step = 40;            // m, of the 2000 × 2000 m grid
  std::size_t stacks = 2;      // the first of the three stacks below
  double background_0301 = 0;  // mg/m³
  double background_0330 = 0;  // mg/m³
};

inline site::SiteInputs small_site(const SmallSite& options = {}) {
  site::SiteInputs in;
  in.name = "Котельная";
  in.A = 160, in.eta = 1, in.Tv = 25, in.u_max = 7;
  in.grid = {-1000, -1000, 2000, 2000, options.step};
  in.substances = {{"0301", "Азота диоксид", 0.2, 1, options.background_0301, ""},
                   {"0330", "Серы диоксид", 0.5, 1, options.background_0330, ""}};
  in.groups = {{"6009", {"0301", "0330"}}};
  const std::vector<site::Source> stacks = {{"Труба 1", -60, 0, 45, 1.8, 12, 150, {{"0301", 4.2}, {"0330", 9.0}}, ""},
                                            {"Труба 2", 120, -80, 30, 1.2, 9, 130, {{"0301", 1.1}, {"0330", 0.4}}, ""},
                                            {"Труба 3", 40, 30, 45, 1.8, 11, 145, {{"0301", 3.8}, {"0330", 8.1}}, ""}};
  in.sources.assign(stacks.begin(),
                    stacks.begin() + static_cast<std::ptrdiff_t>(std::min(options.stacks, stacks.size())));
  in.points = {{"Жилой дом", 600, 350}};
  in.boundary = {{-250, -200}, {250, -200}, {250, 200}, {-250, 200}};
  return in;
}

}  // namespace km::test
