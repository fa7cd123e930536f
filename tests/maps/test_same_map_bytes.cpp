// The same map gives the same bytes however many surfaces the process made
// before it: cairo's process-wide SVG surface ids numbered in order, no
// creation date in the PDF without SOURCE_DATE_EPOCH.
#include <gtest/gtest.h>

#include "core/field_map/from_site.h"
#include "core/site/site_field.h"
#include "maps/map_files.h"
#include "maps/svg_surface_ids.h"
#include "small_site.h"

namespace km {
namespace {

TEST(SvgSurfaceIds, NumberedInTheOrderTheyFirstAppearIdsAndReferencesAlike) {
  EXPECT_EQ(number_svg_surfaces_in_order(R"(<g id="surface583"><use xlink:href="#surface590"/></g>)"
                                         R"(<g id="surface590"/>)"),
            R"(<g id="surface1"><use xlink:href="#surface2"/></g><g id="surface2"/>)");
  // Words that only look like ids stay.
  for (const char* text : {"", "surface", "a surface3 b", R"(id="surface")", R"(id="surfaces2")"})
    EXPECT_EQ(number_svg_surfaces_in_order(text), text);
}

TEST(SameMapBytes, TheSameLayerDrawnAgainLaterInTheProcess) {
  unsetenv("SOURCE_DATE_EPOCH");
  const site::SiteInputs in = test::small_site({.step = 100, .stacks = 2});
  const SiteMap site = site_map_from(site::compute_site(in), in);
  const MapLayer& layer = site.layers[0];
  const auto first = render_map_files(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  ASSERT_TRUE(first) << first.error();
  // Other layers drawn in between take cairo's next surface ids.
  for (const MapLayer& other : site.layers) ASSERT_TRUE(render_map_files(site, other, {}, {"25.12.2026", "1.00"}));
  const auto again = render_map_files(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(first->svg, again->svg);
  EXPECT_EQ(first->pdf, again->pdf);
  EXPECT_EQ(first->png, again->png);
  EXPECT_EQ(first->pdf.find("/CreationDate"), std::string::npos);
}

TEST(SameMapBytes, ThePdfKeepsSourceDateEpochsDate) {
  setenv("SOURCE_DATE_EPOCH", "1798156800", 1);
  const site::SiteInputs in = test::small_site({.step = 100, .stacks = 1});
  const SiteMap site = site_map_from(site::compute_site(in), in);
  const auto files = render_map_files(site, site.layers[0], {}, {"25.12.2026", "1.00"});
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_TRUE(files) << files.error();
  EXPECT_NE(files->pdf.find("/CreationDate (20261225000000Z)"), std::string::npos);
}

}  // namespace
}  // namespace km
