// karmitas run of a site file writes the maps and the site document beside
// its tables.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace km::test {
namespace {

TEST(SiteRunMaps, EveryLayerGetsItsFilesAndTheSiteItsDocument) {
  TempDir out;
  RunOptions run;
  run.args = {"run", std::string(KARMITAS_SOURCE_DIR) + "/examples/site_boiler_house.toml", "--out",
              out.path().string()};
  const RunResult done = run_binary(run);
  ASSERT_EQ(done.status, 0) << done.err;
  for (const char* code : {"0301", "0330", "6009"}) {
    for (const std::string name : {"field-%.asc", "map-%.svg", "map-%.png", "map-%.pdf"}) {
      std::string file = name;
      // The code takes the place of the percent sign, so "map-%.svg" with 0301 becomes
      // "map-0301.svg".
      file.replace(file.find('%'), 1, code);
      // A file of 100 bytes or fewer fails the check and the loop goes on; a missing one makes
      // file_size throw, which ends the test there.
      EXPECT_GT(std::filesystem::file_size(out.path() / file), 100u) << file;
    }
  }
  const std::string html = read_file(out.path() / "site.html");
  EXPECT_NE(html.find("Котельная квартала 12"), std::string::npos);
  EXPECT_NE(html.find("data:image/png;base64,"), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so 0 means the file
  // begins with the signature.
  EXPECT_EQ(read_file(out.path() / "site.pdf").rfind("%PDF", 0), 0u);
  // A GeoPackage is an SQLite database, hence this header.
  EXPECT_EQ(read_file(out.path() / "site.gpkg").rfind("SQLite format 3", 0), 0u);
}

}  // namespace
}  // namespace km::test
