// The map screen of `karmitas map SITE.toml` as whole images, as the other
// screens' goldens: the last shot of a script that ends where the screen
// waits for its next key.
#include <gtest/gtest.h>

#include <string>

#include "golden_image.h"
#include "test_support.h"

namespace km::test {
namespace {

struct MapScreenCase {
  const char* name;  // the golden's file name without ".png"
  const char* site;  // from the source tree
  std::string keys;
};

void PrintTo(const MapScreenCase& c, std::ostream* os) { *os << c.name; }

const MapScreenCase kMapScreens[] = {
    // The cursor moved north-east of the stack and the view zoomed in twice about it.
    {"site_map_one_source", "tests/site_map/data/one_source.toml", "{Right}{Right}{Right}{Up}{Up}++"},
    // The boiler house's group of summation (PgDn three times), the cursor west of the stacks.
    {"site_map_example", "examples/site_boiler_house.toml", "{0}{81}{0}{81}{0}{81}{Left}{Left}{Left}{Left}{Up}"},
    // Names that share a long prefix, with «№» and quotes; an area, a line and two zones; the
    // panel names the stack nearest the cursor (Shift with the arrows ten nodes there and back).
    {"site_map_names", "tests/site_map/data/named_objects.toml", "{Shift+Down}{Shift+Up}{Left}{Left}{Left}{Down}"},
    // Zoomed in to x16 ten nodes north-east of the stack: the nodes' values around the cursor, the
    // scale bar at 20 m.
    {"site_map_values", "tests/site_map/data/one_source.toml", "{Shift+Right}{Shift+Up}++++"},
};

class MapScreenGolden : public ::testing::TestWithParam<MapScreenCase> {};

TEST_P(MapScreenGolden, LastShotMatchesTheGolden) {
  const MapScreenCase& c = GetParam();
  const RunResult run = run_karmitas(c.keys, {"map", std::string(KARMITAS_SOURCE_DIR) + "/" + c.site});
  ASSERT_EQ(run.status, 3) << "the script must end with the program waiting for a key\n" << run.err;
  ASSERT_FALSE(run.shots.empty());
  const std::filesystem::path golden =
      std::filesystem::path(KARMITAS_SOURCE_DIR) / "tests/screens/golden" / (std::string(c.name) + ".png");
  EXPECT_TRUE(matches_golden(run.shots.back(), golden));
}

INSTANTIATE_TEST_SUITE_P(MapScreens, MapScreenGolden, ::testing::ValuesIn(kMapScreens),
                         [](const ::testing::TestParamInfo<MapScreenCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(MapScreenProgram, EscLeavesWithStatusZeroAndAFaultySiteFileStopsTheStart) {
  const std::string site = std::string(KARMITAS_SOURCE_DIR) + "/tests/site_map/data/one_source.toml";
  EXPECT_EQ(run_karmitas("{0}{81}{Esc}", {"map", site}).status, 0);
  TempDir dir;
  write_file(dir.path() / "bad.toml", "[site]\nname = \"x\"\n");
  const RunResult bad = run_karmitas("{Esc}", {"map", (dir.path() / "bad.toml").string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("karmitas: ", 0), 0u) << bad.err;
  EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1) << bad.err;
  EXPECT_TRUE(bad.shots.empty());
}

}  // namespace
}  // namespace km::test
