// A site run writes zones.csv when the site has zones (the table of
// cases/site_outputs.h, byte for byte), and no such file without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/site_run.h"
#include "cases/site_outputs.h"
#include "cases/site_reader.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

TEST(SiteRun, ZonesAreWrittenToZonesCsvOnlyWhenTheSiteHasThem) {
  const fs::path example = fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml";
  const std::string text = read_file(example);
  const std::size_t first_zone = text.find("[[zone]]");
  ASSERT_NE(first_zone, std::string::npos);
  // The example's zones are its last tables.
  for (const bool zones : {true, false}) {
    TempDir dir("km-site-zones");
    const fs::path file = dir.path() / "site.toml";
    std::ofstream(file) << (zones ? text : text.substr(0, first_zone));
    RunOptions o;
    o.args = {"run", file.string(), "--out", "out"};
    o.workdir = dir.path().string();
    const RunResult run = run_binary(o);
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path csv = dir.path() / "out/zones.csv";
    ASSERT_EQ(fs::exists(csv), zones);
    if (!zones) continue;
    const Result<SiteSet> set = read_site_file(file.string());
    ASSERT_TRUE(set) << set.error();
    const SiteComputation done = compute_site_on_all_cores(set->sites[0].inputs);
    ASSERT_EQ(done.result.zones.size(), 2u);
    const std::string written = read_file(csv);
    EXPECT_EQ(written, site_zones_csv(done.result));
    // Per zone and layer, the boundary and the inside.
    EXPECT_EQ(static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')),
              1 + 2 * done.result.layers.size() * 2);
    EXPECT_NE(written.find("СЗЗ котельной"), std::string::npos);
  }
}

}  // namespace
}  // namespace km::test
