// The printed map's choices and layout before any drawing: the levels it
// picks when the site's miss the field, the standard scale, the palette in
// grey, the headings' wrapping, and the figure's zones, areas and the
// background's two maps as the browser's SVG writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/field_map/map_figure.h"
#include "core/field_map/map_style.h"
#include "core/field_map/svg_text.h"
#include "core/field_map/text_width.h"

namespace km {
namespace {

// A level equal to the field's lowest value is left out, as 0.001 is in the first case, and so is
// one equal to its highest, as 1.02 is; the exception is 1, which stays when the field just
// reaches it.
TEST(MapLevels, AutomaticLevelsOfTheSeriesSpanTheFieldWithOnePdkWhenItIsReached) {
  const struct {
    double low, high;
    std::vector<double> levels;
  } cases[] = {
      {0.001, 0.37, {0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2}},  // the highest seven of the series
      {0.3, 3.7, {0.5, 1, 2}},
      {0.02, 250, {1, 2, 5, 10, 20, 50, 100, 200}},  // 1 ПДК beside the highest seven
      {0.81, 0.86, {0.82, 0.83, 0.84, 0.85}},        // a background and a small addition: a 1-2-5 step
      {0.95, 1.02, {0.96, 0.97, 0.98, 0.99, 1, 1.01}},
      {1.2, 1.6, {1.3, 1.4, 1.5}},             // all above 1 ПДК: no 1
      {0.4, 1, {0.5, 0.6, 0.7, 0.8, 0.9, 1}},  // reaching 1 ПДК exactly: one of the series, then a step
      {0.5, 0.5, {}},                          // a flat field
      {0, 0, {}},
      {-1, NAN, {}},
  };
  for (const auto& c : cases) {
    const std::vector<double> levels = automatic_levels(c.low, c.high);
    // Sizes are asserted first because the loop below indexes both lists with one counter.
    ASSERT_EQ(levels.size(), c.levels.size()) << c.low << " .. " << c.high;
    // The comparison is exact, so a level found by stepping must be the very double that its
    // decimal literal gives, without the drift of repeated addition.
    for (std::size_t k = 0; k < levels.size(); ++k) EXPECT_EQ(levels[k], c.levels[k]) << c.low << " .. " << c.high;
  }
}

// The field is a cone over 1000 × 1000 m, with the highest share at the centre node (500, 500) and
// the lowest at the four corners, so a test sets the field's range directly through its two
// arguments.
SiteMap field_site(double low, double high) {
  SiteMap site;
  site.site_name = "Котельная";
  site.method = "МРР-2017";
  site.grid = GridGeometry{0, 0, 50, 21, 21};
  site.levels = {0.05, 0.1, 0.25, 0.5, 0.75, 1};
  MapLayer layer{"0301", "Азота диоксид", false, {}, {}};
  for (int j = 0; j < site.grid.ny; ++j)
    for (int i = 0; i < site.grid.nx; ++i) {
      // The distance is divided by that of a corner: 0 at the centre, 1 at the corners, about 0.71
      // in the middle of a side.
      const double r = std::hypot(i - 10, j - 10) / std::hypot(10, 10);
      // The concentration is left as NAN; tests on this site work from the share in the second
      // member.
      layer.nodes.push_back({NAN, high - (high - low) * r, 270, 2});
    }
  site.layers.push_back(layer);
  return site;
}

// One level inside the field keeps the whole list: between 0.2 and 0.6 lie just 0.25 and 0.5 of
// the site's six, yet all six stay. A layer's own list replaces the site's. When the own list
// misses the field the choice is automatic and does not fall back to the site's list, although
// 0.25 and 0.5 would have cut the field.
TEST(MapLevels, TheLayersOwnOrTheSitesLevelsUnlessNoneLiesInTheField) {
  const struct {
    const char* what;
    double low, high;
    std::vector<double> own;
    bool automatic;
    std::vector<double> levels;
  } cases[] = {
      {"the site's levels cut the field", 0.2, 0.6, {}, false, {0.05, 0.1, 0.25, 0.5, 0.75, 1}},
      {"the layer's own levels", 0.2, 0.6, {0.3}, false, {0.3}},
      {"a background above every level but 1", 0.81, 0.86, {}, true, {0.82, 0.83, 0.84, 0.85}},
      {"the layer's own level outside the field", 0.2, 0.6, {2}, true, {0.3, 0.4, 0.5}},
  };
  for (const auto& c : cases) {
    SiteMap site = field_site(c.low, c.high);
    site.layers[0].levels = c.own;
    const MapLevels levels = map_levels(site, site.layers[0]);
    EXPECT_EQ(levels.automatic, c.automatic) << c.what;
    EXPECT_EQ(levels.levels, c.levels) << c.what;
    const std::vector<Isoline> lines = layer_isolines(site, site.layers[0]);
    // The lines may cover fewer levels than were chosen, because a level outside the field yields
    // no line; the reverse, a line at a level not chosen, is the failure.
    for (const Isoline& line : lines)
      EXPECT_NE(std::find(c.levels.begin(), c.levels.end(), line.level), c.levels.end()) << c.what;
    const std::string svg = map_svg_text(site, site.layers[0], lines, {"25.12.2026", "1.00"});
    // The note has to be present with automatic levels and absent otherwise, so both directions
    // are compared at once.
    EXPECT_EQ(svg.find("выбраны автоматически") != std::string::npos, c.automatic) << c.what;
  }
}

TEST(MapScale, TheLargestStandardScaleThatFitsOrTheOneAskedFor) {
  // The frame holds 197.6 × 189.8 mm.
  const struct {
    // Ground sizes in metres. At 1:2 000 the frame holds 395.2 × 379.6 m, so 380 × 360 fits and a
    // width of 400 moves on to 1:5 000. Height can decide too: at 1:10 000 the frame is 1898 m
    // tall, which takes 1890 but not 1900.
    double width, height;
    // A scale asked for is used even when the field overflows the frame, as with 9000 m at 1:10
    // 000, which would need 900 mm of paper. Zero counts as not asked.
    std::optional<double> asked;
    double denominator;
    const char* printed;
  } cases[] = {
      {300, 300, {}, 2000, "М 1:2 000"},        {380, 360, {}, 2000, "М 1:2 000"},
      {400, 300, {}, 5000, "М 1:5 000"},        {1000, 400, {}, 10000, "М 1:10 000"},
      {400, 1890, {}, 10000, "М 1:10 000"},     {400, 1900, {}, 25000, "М 1:25 000"},
      {3000, 3000, {}, 25000, "М 1:25 000"},    {9000, 9000, {}, 50000, "М 1:50 000"},
      {19000, 100, {}, 100000, "М 1:100 000"},  {40000, 100, {}, 500000, "М 1:500 000"},
      {9000, 9000, 10000, 10000, "М 1:10 000"}, {300, 300, 25000, 25000, "М 1:25 000"},
      {300, 300, 0, 2000, "М 1:2 000"},         {1e9, 1e9, {}, 1e10, "М 1:10 000 000 000"},
  };
  for (const auto& c : cases) {
    const double d = map_scale_denominator(c.width, c.height, c.asked);
    EXPECT_EQ(d, c.denominator) << c.width << " × " << c.height;
    EXPECT_EQ(map_scale_text(d), c.printed);
  }
  // The page's view at that scale: a metre is 72 / 0.0254 / N points.
  SiteMap site = field_site(0.1, 0.5);
  site.scale = 10000;
  const MapView v = fit_map_view(site);
  EXPECT_EQ(v.denominator, 10000);
  // That is about 0.283 points for a metre of ground, so this 1000 m field is some 283 points
  // wide.
  EXPECT_NEAR(v.scale * 10000, 72 / 0.0254, 1e-9);
  const std::string svg = map_svg_text(site, site.layers[0], layer_isolines(site, site.layers[0]), {"d", "v"});
  EXPECT_NE(svg.find(">М 1:10 000</text>"), std::string::npos);
}

// Relative luminance of an sRGB colour, as a grey print shows it.
double grey(MapColour c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

TEST(MapPalette, EachNextLevelDarkerInGreyAndOnePdkRed) {
  for (std::size_t count : {2u, 5u, 10u}) {
    // Starts above any possible grey value, so the first level passes the comparison.
    double previous = 2;
    for (std::size_t rank = 0; rank < count; ++rank) {
      // The level passed stays at 0.11 or below, well clear of 1, whose colour does not follow the
      // rank.
      const MapColour c = map_level_colour(rank, count, 0.01 * (rank + 2));
      // The required drop shrinks as levels are added: 0.175 for two, 0.07 for five and 0.035 for
      // ten. Merely being darker is not enough, since neighbouring lines must differ visibly in
      // print.
      EXPECT_LT(grey(c), previous - 0.35 / count) << rank << " of " << count;
      previous = grey(c);
    }
    EXPECT_GT(grey(map_level_colour(0, count, 0.01)), 0.5);  // the lightest still shows on white
  }
  // Rank 3 of 10 would be a colour from the middle of the palette; the value 1 overrides it.
  const MapColour one = map_level_colour(3, 10, 1);
  EXPECT_EQ(one.r, kLimitColour.r);
  EXPECT_EQ(one.g, kLimitColour.g);
  EXPECT_GT(kLimitLineWidth, kLevelLineWidth * 1.5);
}

TEST(MapHeading, AGroupWrapsAfterItsCodeAndBetweenWholeMembers) {
  MapLayer group{"6009", "0301 + 0330", true, {}, {}};
  EXPECT_EQ(map_heading_lines(group, 196, 10), (std::vector<std::string>{"Группа суммации 6009:", "0301 + 0330"}));
  group.name = "0301 + 0330 + 0337 + 0342 + 0143 + 2902 + 2908 + 0184";
  const std::vector<std::string> lines = map_heading_lines(group, 120, 10);
  ASSERT_GE(lines.size(), 3u);
  // The opening words may themselves wrap at this narrow width, so the members' start is found by
  // the colon and not by a fixed line number.
  std::size_t first = 0;  // the members' first line, after "Группа суммации 6009:"
  while (first < lines.size() && lines[first].back() != ':') ++first;
  ++first;
  std::string joined;
  for (std::size_t k = first; k < lines.size(); ++k) {
    EXPECT_LE(text_width(lines[k], 10, true), 120) << lines[k];
    // A continued line may begin with the plus but none may end with it: "+ 0337 + 0342" matches,
    // "0301 +" does not. Four digits are required, so a split code fails as well.
    EXPECT_TRUE(std::regex_match(lines[k], std::regex(R"((\+ )?[0-9]{4}( \+ [0-9]{4})*)"))) << lines[k];
    // Joining with single spaces must restore the name exactly, which shows that no code was lost,
    // repeated or reordered at a break.
    joined += (k > first ? " " : "") + lines[k];
  }
  EXPECT_EQ(joined, group.name);
  const MapLayer substance{"0301", "Азота диоксид", false, {}, {}};
  EXPECT_EQ(map_heading_lines(substance, 196, 10), (std::vector<std::string>{"0301 Азота диоксид"}));
  EXPECT_EQ(wrap_text("Взвешенные вещества недифференцированные по составу", 100, 10),
            (std::vector<std::string>{"Взвешенные", "вещества", "недифференцированные", "по составу"}));
  // The coordinate stays in one piece: the break comes before "y", not around the equals sign or
  // before the unit.
  EXPECT_EQ(wrap_text("4.177 ПДК в x = -80, y = -280 м", 90, 6.5),
            (std::vector<std::string>{"4.177 ПДК в x = -80,", "y = -280 м"}));
}

TEST(MapFigure, TheLegendKeepsClearOfTheTitleBlockHoweverManyLevels) {
  for (int levels : {5, 12, 20, 40}) {
    // The range is wide enough for the highest level used here, 0.05 * 40 = 2, to lie inside the
    // field, so every level is kept.
    SiteMap site = field_site(0.001, 50);
    site.levels.clear();
    for (int k = 1; k <= levels; ++k) site.levels.push_back(0.05 * k);
    // Two kinds of zone and a boundary are added so that the legend has more to hold than the
    // levels.
    site.zones = {{"СЗЗ", "СЗЗ", {{100, 100}, {900, 100}, {900, 900}}},
                  {"Дом", "жилая зона", {{0, 0}, {50, 50}, {0, 50}}}};
    site.boundary = {{0, 0}, {100, 0}, {100, 100}};
    const MapFigure figure = map_figure(site, site.layers[0], layer_isolines(site, site.layers[0]), {"d", "v"});
    // On the page y grows downwards, so the legend's bottom is a maximum that starts from 0 and
    // the title block's top is a minimum that starts from the page height.
    double legend_bottom = 0, block_top = kMapPageHeight, level_texts = 0;
    for (const MapItem& item : figure.items) {
      const auto* t = std::get_if<MapText>(&item.what);
      if (!t) continue;
      if (t->role == MapItemRole::Legend) {
        // The y of a text is its baseline: the descent is added for its lower edge here, and the
        // ascent is subtracted for the block's upper edge below.
        legend_bottom = std::max(legend_bottom, t->y + kTextDescent * t->size);
        // A text made up of digits and points is taken as a level's label. The count must equal
        // the number of levels, so the legend cannot gain room by leaving some out.
        level_texts += t->text.find_first_not_of("0123456789.") == std::string::npos;
        EXPECT_LE(t->x + text_width(t->text, t->size), kMapPageWidth - 18) << levels << ": " << t->text;
      }
      if (t->role == MapItemRole::TitleBlock) block_top = std::min(block_top, t->y - kTextAscent * t->size);
    }
    EXPECT_EQ(level_texts, levels);
    EXPECT_LT(legend_bottom, block_top) << levels << " levels";
  }
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after the last match began, so overlapping matches would be
  // counted too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(MapFigure, ZonesAsNamedOutlinesAndAreasAsRectangles) {
  SiteMap site = field_site(0.1, 0.5);
  // The first source is a point. The other two set the flag and add the two ends of an axis and a
  // width: the store runs from (200, 700) to (400, 700) and is 60 m wide.
  site.sources = {{"Труба 1", 500, 500},
                  {"Склад угля", 300, 700, true, 200, 700, 400, 700, 60},
                  {"Дорога", 600, 300, true, 600, 100, 600, 500, 12}};
  site.zones = {{"СЗЗ котельной", "СЗЗ", {{100, 100}, {900, 100}, {900, 900}, {100, 900}}},
                {"Квартал 5", "жилая зона", {{700, 700}, {950, 700}, {950, 950}}}};
  const MapLayer& layer = site.layers[0];
  const MapFigure figure = map_figure(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  std::size_t zones = 0, areas = 0;
  for (const MapItem& item : figure.items)
    if (const auto* s = std::get_if<MapShape>(&item.what)) {
      if (s->role == MapItemRole::Zone) {
        ++zones;
        EXPECT_TRUE(s->closed);
        // Zones can reach beyond the map's frame, so their outlines must be cut at it.
        EXPECT_TRUE(item.clipped);
      }
      // Clipping marks the shapes that belong to the map itself, so a sample of the same role in
      // the legend would not be counted.
      if (s->role == MapItemRole::Area && item.clipped) {
        ++areas;
        ASSERT_EQ(s->points.size(), 4u);
      }
    }
  EXPECT_EQ(zones, 2u);
  EXPECT_EQ(areas, 2u);
  // The road runs north, 12 m wide: its rectangle on the page is as tall as
  // 400 m and as wide as 12 m at the map's scale.
  const MapView v = fit_map_view(site);
  const std::string svg = map_svg_text(figure);
  // The corner order matters to the checks: the first side runs along the road and the second
  // across it.
  const std::vector<PlanePoint> road = source_corners(site.sources[2]);
  EXPECT_NEAR(std::hypot(road[1].x - road[0].x, road[1].y - road[0].y), 400, 1e-9);
  EXPECT_NEAR(std::hypot(road[2].x - road[1].x, road[2].y - road[1].y), 12, 1e-9);
  char corner[64];
  std::snprintf(corner, sizeof corner, "%.2f,%.2f", v.px(road[0].x), v.py(road[0].y));
  std::string c = corner;  // as the writer prints a number: no trailing zeros
  // The body runs at most once, because the step sets the position to npos; the loop serves as a
  // condition with its own variable.
  for (std::size_t comma = c.find(','); comma != std::string::npos; comma = std::string::npos) {
    std::string x = c.substr(0, comma), y = c.substr(comma + 1);
    // Both parts were printed with two decimals, so the stripping of zeros stops at the point at
    // the latest: "100.00" becomes "100." and then "100", never "1".
    for (std::string* part : {&x, &y}) {
      while (part->back() == '0') part->pop_back();
      if (part->back() == '.') part->pop_back();
    }
    c = x + "," + y;
  }
  // The corner, converted by the view computed here, must appear among the drawn points, which
  // ties the figure to the same view.
  EXPECT_NE(svg.find(c), std::string::npos) << c;
  // Each zone's name on the map and its kind in the legend, each kind's line its own.
  for (const char* text : {">СЗЗ котельной</text>", ">Квартал 5</text>", ">СЗЗ</text>", ">жилая зона</text>",
                           ">площадной или линейный источник</text>", ">Склад угля</text>"})
    EXPECT_EQ(count(svg, text), 1u) << text;
  EXPECT_EQ(count(svg, "stroke-dasharray=\"7 2 1.5 2\""), 2u);  // the sanitary zone and its legend line
  // No stack symbol for a rectangle: one source circle pair plus the legend's.
  EXPECT_EQ(count(svg, "r=\"3.6\""), 2u);
}

// The numbers agree with each other: a background of 0.08 against a limit of 0.2 is a share of
// 0.4, so the peak of 0.9 leaves 0.5 to the site's own sources, and the point's 0.18 is likewise
// 0.9 with the background and 0.5 without.
TEST(MapFigure, WithABackgroundTheSitesOwnSourcesHaveTheirOwnMap) {
  SiteMap site = field_site(0.4, 0.9);
  MapLayer& layer = site.layers[0];
  layer.pdk = 0.2;
  layer.background = {0.08, 0.4, false, false};
  for (const WorstValue& v : layer.nodes) layer.own_c_pdk.push_back(v.c_pdk - 0.4);
  site.points = {{"КТ1", 500, 500}};
  layer.points = {{0.18, 0.9, 270, 2}};
  layer.own_points_c_pdk = {0.5};
  const std::optional<MapLayer> own = sources_only_layer(layer);
  ASSERT_TRUE(own);
  // The suffix keeps the two maps of one substance from sharing a file name.
  EXPECT_EQ(own->file_code(), "0301-sources");
  // Splitting the result again gives nothing, so a layer yields at most one extra map.
  EXPECT_FALSE(sources_only_layer(*own));
  EXPECT_NEAR(share_range(*own)->high, 0.5, 1e-12);
  // The field's concentrations are NAN, so the own map's concentration has to come from its share
  // times the limit.
  EXPECT_NEAR(own->nodes[0].c, own->nodes[0].c_pdk * 0.2, 1e-15);
  const std::string with = map_svg_text(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  const std::string without = map_svg_text(site, *own, layer_isolines(site, *own), {"25.12.2026", "1.00"});
  EXPECT_NE(with.find(">с фоном</text>"), std::string::npos);
  EXPECT_NE(with.find("учтён: 0.08 мг/м³ (0.4 ПДК)"), std::string::npos);
  EXPECT_NE(with.find("КТ1: 0.9 ПДК"), std::string::npos);
  EXPECT_NE(without.find(">без фона: вклад источников площадки</text>"), std::string::npos);
  EXPECT_NE(without.find("не учтён; на карте с фоном"), std::string::npos);
  EXPECT_NE(without.find("КТ1: 0.5 ПДК"), std::string::npos);
  EXPECT_NE(without.find("макс. 0.5 ПДК"), std::string::npos);
  // Without a background there is one map.
  layer.background = {};
  // The own shares are still filled in at this point; it is the background that decides whether a
  // second map exists.
  EXPECT_FALSE(sources_only_layer(layer));
}

TEST(MapFigure, TheMaximumIsTheOneBetweenTheNodesWhereTheCalculationFoundIt) {
  SiteMap site = field_site(0.4, 0.9);
  MapLayer& layer = site.layers[0];
  const long node = grid_maximum_node(layer);
  // The index is used on the nodes below, so a negative one must stop the test.
  ASSERT_GE(node, 0);
  // Without the calculation's maximum: the best node.
  const std::optional<MapMaximum> at_node = grid_maximum(site, layer);
  ASSERT_TRUE(at_node);
  EXPECT_EQ(at_node->c_pdk, layer.nodes[node].c_pdk);
  // The remainder by the row length is the column. The peak is node 10 * 21 + 10 = 220, and 220 %
  // 21 = 10, which is x = 500.
  EXPECT_EQ(at_node->x, site.grid.x(static_cast<int>(node % site.grid.nx)));
  // With it: its place and value, on the map and in the title block; the
  // site's own sources alone have no such value and take their best node.
  layer.between_nodes = MapMaximum{123.4, -56.7, 0.937, NAN};
  EXPECT_EQ(grid_maximum(site, layer)->x, 123.4);
  const std::string svg = map_svg_text(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  EXPECT_NE(svg.find("макс. 0.937 ПДК"), std::string::npos);
  // The stored place keeps its decimals and the printed text rounds to whole metres: 123.4 to 123
  // and -56.7 to -57.
  EXPECT_NE(svg.find("в x = 123, y = -57 м"), std::string::npos);
  layer.pdk = 0.2;
  layer.background = {0.08, 0.4, false, false};
  // A background is added to the same layer because the map of the own sources exists only with
  // one.
  for (const WorstValue& v : layer.nodes) layer.own_c_pdk.push_back(v.c_pdk - 0.4);
  const std::optional<MapLayer> own = sources_only_layer(layer);
  ASSERT_TRUE(own);
  EXPECT_FALSE(own->between_nodes);
}

}  // namespace
}  // namespace km
