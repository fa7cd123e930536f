// karmitas run of a site file writes its GIS files beside the tables: the
// GeoPackage's raster holds field.csv's values, and without a `crs` one line
// says why there is no GeoJSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gdal_open.h"
#include "gis/gis_files.h"
#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// The example site, placed in UTM zone 37N when `crs` is set.
test::RunResult run_example(const fs::path& out, bool crs) {
  std::string text = test::read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml");
  if (crs) text.replace(text.find("[site]\n"), 7, "[site]\ncrs = \"EPSG:32637\"\norigin = [413000, 6180000]\n");
  test::write_file(out / "site.toml", text);
  test::RunOptions run;
  run.args = {"run", (out / "site.toml").string(), "--out", (out / "out").string()};
  return test::run_binary(run);
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

TEST(SiteRunGis, TheGeoPackagesRasterHoldsFieldCsvsValuesInTheSitesSystem) {
  test::TempDir dir("km-site-gis");
  const test::RunResult done = run_example(dir.path(), true);
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.err, "");
  const fs::path out = dir.path() / "out";
  for (const char* name : {"isolines-0301.geojson", "sources.geojson", "points.geojson", "zones.geojson",
                           "field-0301.prj", "field-0330.prj", "field-6009.prj", "site.gpkg"})
    EXPECT_TRUE(fs::exists(out / name)) << name;
  EXPECT_FALSE(fs::exists(out / "boundary.geojson"));  // the example has no boundary
  std::ifstream csv(out / "field.csv");
  std::string line;
  std::getline(csv, line);
  const std::vector<std::string> header = split(line);
  // The grid: 61 × 61 nodes from (-1500, -1500) by 50 m; the node (i, j) is line j·61 + i after the header.
  const int i = 37, j = 12, nx = 61;
  for (int k = 0; k <= j * nx + i; ++k) std::getline(csv, line);
  const std::vector<std::string> node = split(line);
  ASSERT_EQ(node.size(), header.size());
  EXPECT_EQ(std::stod(node[0]), -1500 + 50 * i);
  EXPECT_EQ(std::stod(node[1]), -1500 + 50 * j);
  for (const char* code : {"0301", "0330", "6009"}) {
    const Dataset raster = open("GPKG:" + (out / "site.gpkg").string() + ":field_" + code, GDAL_OF_RASTER);
    ASSERT_TRUE(raster) << code;
    ASSERT_EQ(raster->GetRasterXSize(), nx);
    double t[6];
    ASSERT_EQ(raster->GetGeoTransform(t), CE_None);
    EXPECT_DOUBLE_EQ(t[0], 413000 - 1500 - 25);
    EXPECT_DOUBLE_EQ(t[3], 6180000 + 1500 + 25);
    EXPECT_EQ(epsg_code(raster->GetSpatialRef()), "EPSG:32637");
    float value = 0;
    ASSERT_EQ(
        raster->GetRasterBand(1)->RasterIO(GF_Read, i, nx - 1 - j, 1, 1, &value, 1, 1, GDT_Float32, 0, 0, nullptr),
        CE_None);
    std::size_t column = 0;
    while (column < header.size() && header[column] != std::string(code) + "_c_pdk") ++column;
    ASSERT_LT(column, header.size()) << code;
    // field.csv's c/ПДК to 0.001, against the raster's 32-bit float.
    const double expected = std::stod(node[column]);
    EXPECT_GT(expected, 0) << code;
    EXPECT_NEAR(value, expected, 5e-4 + 1e-6 * expected) << code;
    // And the grid's .prj names the system to gdalinfo's reader.
    const Dataset asc = open((out / ("field-" + std::string(code) + ".asc")).string(), GDAL_OF_RASTER);
    ASSERT_TRUE(asc);
    EXPECT_EQ(epsg_code(asc->GetSpatialRef()), "EPSG:32637") << code;
  }
}

TEST(SiteRunGis, WithoutACrsOneLineSaysWhyThereIsNoGeoJson) {
  test::TempDir dir("km-site-gis");
  const test::RunResult done = run_example(dir.path(), false);
  ASSERT_EQ(done.status, 0) << done.err;
  const fs::path out = dir.path() / "out";
  EXPECT_EQ(done.err, std::string("karmitas: Котельная квартала 12: ") + kNoGeoJsonNote + "\n");
  EXPECT_TRUE(fs::exists(out / "site.gpkg"));
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_NE(entry.path().extension(), ".geojson") << entry.path();
    EXPECT_NE(entry.path().extension(), ".prj") << entry.path();
  }
}

}  // namespace
}  // namespace km
