// The map screen in-process: the cursor's panel against the field at its
// node, PgUp/PgDn through the layers, zoom about the cursor, Esc.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/site/site_field.h"
#include "core/text/cp866.h"
#include "core/text/number_text.h"
#include "platform/colours.h"
#include "platform/png_writer.h"
#include "site_map/map_labels.h"
#include "site_map/map_screen_view.h"
#include "site_map/site_map_screen.h"
#include "test_support.h"

namespace km {
namespace {

SiteMap ring_site() {
  SiteMap site;
  site.site_name = "Проба";
  site.method = "ОНД-86";
  site.grid = GridGeometry{-500, -400, 10, 101, 81};
  site.levels = {0.1, 0.5, 1, 2};
  site.sources = {{"Т1", 0, 0}};
  site.points = {{"КТ1", 200, 100}};
  for (int l = 0; l < 3; ++l) {
    MapLayer layer{l == 2 ? "6009" : l == 0 ? "0301" : "0330", l == 2 ? "0301 + 0330" : "Вещество", l == 2, {}, {}};
    for (int j = 0; j < site.grid.ny; ++j)
      for (int i = 0; i < site.grid.nx; ++i) {
        const double share = (l + 1) * std::exp(-std::hypot(site.grid.x(i) - 100, site.grid.y(j)) / 200);
        layer.nodes.push_back({share * 0.085, share, static_cast<double>(i), 0.5 + j / 10.0});
      }
    layer.points.push_back(layer.nodes[50 * 101 + 70]);
    site.layers.push_back(layer);
  }
  return site;
}

TEST(MapScreen, CursorPanelShowsTheFieldAtItsNode) {
  const SiteMap site = ring_site();
  const MapLayer& layer = site.layers[0];
  const auto lines = cursor_lines(site, layer, 60, 30);
  const WorstValue& v = layer.nodes[30 * 101 + 60];
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], to_cp866("x = 100 м"));
  EXPECT_EQ(lines[1], to_cp866("y = -100 м"));
  EXPECT_EQ(lines[2], to_cp866("c = " + significant(v.c, 4) + " мг/м3"));
  EXPECT_EQ(lines[3], to_cp866("  = " + rounded(v.c_pdk, Rounded::Share) + " ПДК"));
  EXPECT_EQ(lines[4], to_cp866("ветер 60° 3.5 м/с"));
  // A group has no mg/m³.
  EXPECT_EQ(cursor_lines(site, site.layers[2], 60, 30).size(), 4u);
}

// The panel names the source, point or zone nearest the cursor in full; a
// zone counts from its boundary, so a source inside it stays nearer.
TEST(MapScreen, PanelNamesTheNearestObjectInFull) {
  SiteMap site = ring_site();
  site.sources = {{"Котельная «Север», труба №1 основная дымовая", 0, 0}};
  site.zones = {{"СЗЗ", "СЗЗ", {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}}}};
  const MapLayer& layer = site.layers[0];
  // Node (50, 40) is the source's; (52, 40) 20 m east of it; (50, 65) 250 m north, 50 m in from the zone's side.
  const auto near_source = nearest_lines(site, layer, 52, 40);
  ASSERT_EQ(near_source.size(), 3u);
  EXPECT_EQ(near_source[0], to_cp866("ИСТОЧНИК, 20 м"));
  EXPECT_EQ(near_source[1], to_cp866("Котельная \"Север\", труба №1"));
  EXPECT_EQ(near_source[2], to_cp866("основная дымовая"));
  const auto in_zone = nearest_lines(site, layer, 50, 65);
  ASSERT_EQ(in_zone.size(), 3u);
  EXPECT_EQ(in_zone[0], to_cp866("ЗОНА, ВНУТРИ"));
  EXPECT_EQ(in_zone[1], to_cp866("СЗЗ"));
  // The control point (200, 100) with its share.
  const auto near_point = nearest_lines(site, layer, 70, 50);
  ASSERT_EQ(near_point.size(), 3u);
  EXPECT_EQ(near_point[0], to_cp866("ТОЧКА, 0 м"));
  EXPECT_EQ(near_point[2], to_cp866("c = " + rounded(layer.points[0].c_pdk, Rounded::Share) + " ПДК"));
  site.sources.clear();
  site.points.clear();
  site.zones.clear();
  EXPECT_TRUE(nearest_lines(site, layer, 50, 40).empty());
}

TEST(MapLabels, ShortenedLabelsNeverReadTheSame) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> labels;
  } cases[] = {
      {{"Труба 1 котельной", "Труба 2 котельной"}, {"Труба 1", "Труба 2"}},
      {{"Котельная А1", "Котельная Б", "Котельная А2"}, {"Котельная А1", "Котельная Б", "Котельная А2"}},
      {{"Склад угля", "Склад"}, {"Склад у", "Склад"}},  // a cut never ends on a space
      {{"Труба", "Труба", "Труба"}, {"Труба", "Труба (2)", "Труба (3)"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names, expected;
    for (const std::string& n : c.names) names.push_back(to_cp866(n));
    for (const std::string& l : c.labels) expected.push_back(to_cp866(l));
    EXPECT_EQ(unique_labels(names, 7), expected) << c.names.front();
  }
  // The code page's lacks drawn as look-alikes; «№» kept.
  EXPECT_EQ(screen_text("«Север» — №2, ґ…"), to_cp866("\"Север\" - №2, г..."));
}

TEST(MapScreen, KeysMoveTheCursorStepLayersZoomAndLeave) {
  const SiteMap site = ring_site();
  struct Case {
    const char* keys;
    MapScreenEnd end;
  };
  // At zoom 1 a node is about 4 pixels: an arrow moves one node at a time
  // until the zoom makes nodes wider than the cursor's step; PgUp wraps.
  const Case cases[] = {
      {"{Esc}", {0, 50, 40, 1}},
      {"{Right}{Right}{Up}{Esc}", {0, 52, 41, 1}},
      {"{0}{81}{0}{81}{0}{81}{Esc}", {0, 50, 40, 1}},
      {"{0}{73}{Esc}", {2, 50, 40, 1}},
      {"++-+{Esc}", {0, 50, 40, 4}},
      {"-{Left}{Esc}", {0, 49, 40, 1}},
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
       "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
       "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Esc}",
       {0, 50, 0, 1}},
      // Shift with an arrow: ten nodes whatever the zoom, held on the grid.
      {"{Shift+Right}{Shift+Up}{Esc}", {0, 60, 50, 1}},
      {"+++{Shift+Down}{Shift+Left}{Esc}", {0, 40, 30, 8}},
      {"{Shift+Left}{Shift+Left}{Shift+Left}{Shift+Left}{Shift+Left}{Shift+Left}{Shift+Down}{Esc}", {0, 0, 30, 1}},
  };
  for (const Case& c : cases) {
    test::ScreenHarness harness(c.keys);
    MapScreenEnd end;
    const auto exit = harness.run([&](App& app) { end = run_site_map(app, site); });
    EXPECT_FALSE(exit) << c.keys;
    EXPECT_EQ(end.layer, c.end.layer) << c.keys;
    EXPECT_EQ(end.cursor_i, c.end.cursor_i) << c.keys;
    EXPECT_EQ(end.cursor_j, c.end.cursor_j) << c.keys;
    EXPECT_EQ(end.zoom, c.end.zoom) << c.keys;
  }
}

TEST(MapScreen, ZoomKeepsTheCursorInPlaceOnScreen) {
  const GridGeometry grid{-500, -400, 10, 101, 81};
  MapScreenView view(grid, PixelBox{8, 34, 442, 446});
  view.place_cursor(70, 45);
  const double x = view.px(grid.x(70)), y = view.py(grid.y(45));
  view.zoom_in();
  EXPECT_DOUBLE_EQ(view.px(grid.x(70)), x);
  EXPECT_DOUBLE_EQ(view.py(grid.y(45)), y);
  view.zoom_in();
  view.zoom_out();
  EXPECT_DOUBLE_EQ(view.px(grid.x(70)), x);
  // Near the grid's corner the view stops at the grid's edge.
  view.place_cursor(0, 0);
  for (int k = 0; k < 5; ++k) view.zoom_in();
  EXPECT_NEAR(view.px(grid.x0), 8 + 0.0, 0.6);
  EXPECT_NEAR(view.py(grid.y0), 446, 0.6);
}

// Every view move ends, whatever the grid's extent against the rounding of
// its coordinates: each extent at every zoom with every cursor move keeps the
// cursor on the grid and the transform finite.
TEST(MapScreen, EveryViewMoveEndsOnEveryExtentAndZoom) {
  const struct {
    const char* what;
    GridGeometry grid;
  } extents[] = {
      {"far below the coordinates' rounding", {9999999, 9999999, 1e-8, 11, 11}},
      {"below the rounding, one way only", {-1e15, 0, 1e-3, 101, 101}},
      {"one node", {250, -40, 10, 1, 1}},
      {"one row", {0, 0, 5, 2000, 1}},
      {"the largest grid, square", {-1e6, -1e6, 1000, 2000, 2000}},
      {"the largest grid, one row", {0, 0, 0.5, static_cast<int>(site::kMostGridNodes), 1}},
  };
  const struct {
    const char* what;
    int di, dj;
  } moves[] = {{"left", -1, 0}, {"right", 1, 0}, {"up", 0, 1}, {"down", 0, -1}};
  for (const auto& extent : extents) {
    const GridGeometry& grid = extent.grid;
    for (int zooms = 0; zooms <= 6; ++zooms) {
      for (const auto& move : moves) {
        MapScreenView view(grid, PixelBox{8, 34, 442, 446});
        for (int k = 0; k < zooms; ++k) view.zoom_in();
        for (int k = 0; k < 40; ++k) view.move_cursor(move.di, move.dj);
        view.place_cursor(grid.nx, grid.ny);
        view.zoom_out();
        view.move_cursor(-move.di, -move.dj);
        const std::string where = std::string(extent.what) + ", " + std::to_string(zooms) + " zooms, " + move.what;
        EXPECT_GE(view.cursor_i(), 0) << where;
        EXPECT_LT(view.cursor_i(), grid.nx) << where;
        EXPECT_GE(view.cursor_j(), 0) << where;
        EXPECT_LT(view.cursor_j(), grid.ny) << where;
        EXPECT_EQ(view.zoom(), std::max(1, (1 << std::min(zooms, 5)) / 2)) << where;
        EXPECT_TRUE(std::isfinite(view.px(grid.x(view.cursor_i())))) << where;
        EXPECT_TRUE(std::isfinite(view.py(grid.y(view.cursor_j())))) << where;
      }
    }
  }
}

// Where the coordinates can tell the nodes apart, the cursor stays in view
// after every move.
TEST(MapScreen, TheCursorStaysInViewAtEveryZoom) {
  const GridGeometry grid{-500, -400, 10, 101, 81};
  for (int zooms = 0; zooms <= 5; ++zooms) {
    MapScreenView view(grid, PixelBox{8, 34, 442, 446});
    for (int k = 0; k < zooms; ++k) view.zoom_in();
    for (const auto& [di, dj] : {std::pair{-1, 0}, {0, 1}, {1, 0}, {0, -1}}) {
      for (int k = 0; k < 60; ++k) {
        view.move_cursor(di, dj);
        const double x = view.px(grid.x(view.cursor_i())), y = view.py(grid.y(view.cursor_j()));
        ASSERT_TRUE(x >= 8 && x <= 442 && y >= 34 && y <= 446)
            << zooms << " zooms, at " << view.cursor_i() << ", " << view.cursor_j();
      }
    }
  }
}

// The screen itself over a grid below the rounding of its coordinates: six
// zooms, then the arrows, then Esc.
TEST(MapScreen, AGridBelowTheRoundingIsShownAndLeft) {
  SiteMap site = ring_site();
  site.grid = GridGeometry{9999999, 9999999, 1e-8, 11, 11};
  site.sources = {{"Т1", 9999999, 9999999}};
  site.points = {{"КТ1", 9999999 + 5e-8, 9999999}};
  site.boundary.clear();
  for (MapLayer& layer : site.layers) layer.nodes.resize(site.grid.nodes(), layer.nodes.front());
  test::ScreenHarness harness("++++++{Left}{Up}{Right}{Down}-{Left}{Esc}");
  MapScreenEnd end;
  EXPECT_FALSE(harness.run([&](App& app) { end = run_site_map(app, site); }));
  EXPECT_EQ(end.zoom, 16);
}

TEST(MapScreen, DrawsEverySiteObject) {
  const SiteMap site = ring_site();
  test::ScreenHarness harness("{Esc}");
  harness.run([&](App& app) { run_site_map(app, site); });
  const test::TempDir scratch("km-map-screen");
  const std::filesystem::path shot = scratch.path() / "map_screen.png";
  EXPECT_TRUE(write_png(shot.string(), harness.surface).ok());
  // The 0.5 ПДК line crosses the row of the source twice, left and right of it.
  int left = 0, right = 0;
  for (int x = 8; x <= 442; ++x)
    (x < 270 ? left : right) += harness.pixel(x, 250) == level_colour_index(site.levels, 1);
  EXPECT_GE(left, 1);
  EXPECT_GE(right, 1);
  EXPECT_EQ(harness.pixel(224, 242), colours::kText) << "the source, under the cursor";
}

}  // namespace
}  // namespace km
