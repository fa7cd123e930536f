// Fuzz harness of the site-file reader: any bytes give sites or one error
// line naming the file, never a crash; what reads runs through the site's
// field (on a grid of a few nodes) and its outputs, every number finite.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cases/site_outputs.h"
#include "cases/site_reader.h"
#include "core/site/site_field.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const km::Result<km::SiteSet> set = km::parse_site_text(text, "fuzz.toml");
  if (!set) {
    if (set.error().rfind("fuzz.toml:", 0) != 0 || set.error().find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  if (set->sites.empty()) __builtin_trap();
  for (const km::SiteCase& sc : set->sites) {
    // At most 3 × 3 nodes: a file may ask for 4,000,000.
    km::site::SiteInputs small = sc.inputs;
    small.grid.width = std::min(small.grid.width, 2 * small.grid.step);
    small.grid.height = std::min(small.grid.height, 2 * small.grid.step);
    const km::site::SiteResult r = km::site::compute_site(small);
    for (const km::site::Layer& l : r.layers)
      for (std::size_t k = 0; k < l.c.size(); ++k)
        if (!std::isfinite(l.c[k]) || !std::isfinite(l.c_pdk[k]) || !std::isfinite(l.wind_from[k])) __builtin_trap();
    for (const km::site::SourceResult& s : r.sources)
      for (const km::site::SourceSubstance& ss : s.substances)
        if (!std::isfinite(ss.cm) || !std::isfinite(ss.xm) || !std::isfinite(ss.um)) __builtin_trap();
    for (const km::site::PointResult& p : r.points)
      for (const km::site::PointValue& v : p.values)
        if (!std::isfinite(v.c) || !std::isfinite(v.wind_speed)) __builtin_trap();
    if (km::site_json_line(small, r, sc.name).empty() || km::site_summary_text(small, r).empty()) __builtin_trap();
  }
  return 0;
}
