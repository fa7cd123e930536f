// The ASCII grid read back as numbers, and the SVG map text.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/field_map/gis_text.h"
#include "core/field_map/svg_text.h"

namespace km {
namespace {

// The field is a cone-like peak at x = 40, y = 0 that falls off exponentially. The grid runs from
// -500 to 500 by -300 to 300, so the peak lies between two nodes of the row y = 0.
SiteMap cone_site() {
  SiteMap site;
  site.site_name = "Котельная \"Южная\"";
  site.method = "МРР-2017";
  site.grid = GridGeometry{-500, -300, 25, 41, 25};
  site.levels.assign(std::begin(kDefaultIsolineLevels), std::end(kDefaultIsolineLevels));
  MapLayer layer{"0301", "Азота диоксид", false, {}, {}};
  // Rows go from south to north and x runs fastest, which gives node j * nx + i; the reading test
  // indexes the nodes by the same rule.
  for (int j = 0; j < site.grid.ny; ++j)
    for (int i = 0; i < site.grid.nx; ++i) {
      const double share = 3 * std::exp(-std::hypot(site.grid.x(i) - 40, site.grid.y(j)) / 150);
      layer.nodes.push_back({share * 0.2, share, 270, 1.5});
    }
  // Node 7 is in the southernmost row, so the grid text must carry the no-data value in its last
  // row, and the SVG must not print "nan".
  layer.nodes[7].c_pdk = NAN;
  site.layers.push_back(layer);
  return site;
}

TEST(GisText, AsciiGridReadsBackAsTheGrid) {
  const SiteMap site = cone_site();
  std::istringstream text(ascii_grid(site, site.layers[0]));
  std::string key;
  int ncols = 0, nrows = 0;
  double xll = 0, yll = 0, cell = 0, nodata = 0;
  // The same string takes every header word in turn, so afterwards it holds the last one.
  text >> key >> ncols >> key >> nrows >> key >> xll >> key >> yll >> key >> cell >> key >> nodata;
  EXPECT_EQ(key, "NODATA_value");
  EXPECT_EQ(ncols, site.grid.nx);
  EXPECT_EQ(nrows, site.grid.ny);
  // The header gives the corner of the first cell while nodes are cell centres: -500 - 12.5 =
  // -512.5.
  EXPECT_EQ(xll, site.grid.x0 - site.grid.step / 2);
  EXPECT_EQ(yll, site.grid.y0 - site.grid.step / 2);
  EXPECT_EQ(cell, site.grid.step);
  for (int row = 0; row < nrows; ++row)
    for (int i = 0; i < ncols; ++i) {
      double v = 0;
      // A failed read must end the test here, or the remaining comparisons would use a meaningless
      // value.
      ASSERT_TRUE(text >> v);
      const int j = nrows - 1 - row;  // rows run from north to south
      const double expected = site.layers[0].nodes[j * ncols + i].c_pdk;
      if (std::isnan(expected))
        EXPECT_EQ(v, nodata);
      else
        EXPECT_EQ(v, expected) << i << " " << j;
    }
  double extra;
  // Nothing may follow the last node, so the text holds exactly nrows * ncols values.
  EXPECT_FALSE(text >> extra);
}

TEST(SvgText, OnePolylinePerIsolineAndTheNamesEscaped) {
  const SiteMap site = cone_site();
  const MapLayer& layer = site.layers[0];
  const auto lines = layer_isolines(site, layer);
  const std::string svg = map_svg_text(site, layer, lines, {"25.12.2026", "1.00"});
  std::size_t polylines = 0;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++polylines;
  EXPECT_EQ(polylines, lines.size());
  EXPECT_NE(svg.find("Котельная &quot;Южная&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace km
