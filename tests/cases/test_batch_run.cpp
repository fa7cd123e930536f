// `karmitas run`: the reports byte for byte as the forms write them, the
// output layout of one case and of [[case]] entries, JSON Lines, CSV, PNG,
// UTF-8 reports, and a refused case among others.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "case_test_files.h"
#include "core/text/cp866.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The golden typed cases: key scripts (from the main menu) and the same
// values as case files.
struct TypedCase {
  const char* name;
  std::string keys;
  std::string toml;
  const char* report;
  const char* golden;  // under tests/
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedGolden : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedGolden, KeyScriptAndCaseFileWriteTheSameReport) {
  const TypedCase& c = GetParam();
  const RunResult typed_run = run_karmitas(c.keys);
  ASSERT_EQ(typed_run.status, 0) << typed_run.err;

  TempDir dir("km-batch-typed");
  write_file(dir.path() / "case.toml", c.toml);
  const RunResult batch = run_cases(dir.path(), {"case.toml"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.err, "");

  const std::string from_keys = read_file(typed_run.workdir / c.report);
  EXPECT_EQ(read_file(dir.path() / c.report), from_keys);
  EXPECT_EQ(from_keys, read_file(fs::path(KARMITAS_SOURCE_DIR) / "tests" / c.golden));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, TypedGolden,
    ::testing::Values(TypedCase{"vti", emission_keys(1), emission_toml(1), "vybros.out", "emission/golden/vybros_vti.out"},
                      TypedCase{"richter", emission_keys(2), emission_toml(2), "vybros.out",
                                "emission/golden/vybros_richter.out"},
                      TypedCase{"dispersion", kDispersionKeys, kDispersionToml, "rasseiv.out",
                                "dispersion/golden/typed_case.out"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

std::vector<nlohmann::json> json_lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(BatchRun, EntriesGetADirectoryEachAndEveryOutputAsked) {
  TempDir dir("km-batch-entries");
  const RunResult run =
      run_cases(dir.path(), {example("load_variants.toml").string(), "--out", "out", "--json", "--csv", "--png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(entries(dir.path() / "out"), (std::vector<std::string>{"full", "half", "three-quarters"}));
  for (const char* name : {"full", "half", "three-quarters"})
    EXPECT_EQ(entries(dir.path() / "out" / name),
              (std::vector<std::string>{"profiles.csv", "rasseiv.out", "rasseiv.png", "vybros.out", "vybros.png"}))
        << name;

  const std::vector<nlohmann::json> lines = json_lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  const nlohmann::json& full = lines[0];
  EXPECT_EQ(full["case"], 1);
  EXPECT_EQ(full["name"], "full");
  EXPECT_EQ(full["refused"], false);
  EXPECT_EQ(full["emission"]["inputs"]["Bp"].get<float>(), 111.1111f) << "the stored 32-bit value";
  EXPECT_EQ(full["emission"]["results"]["Mno2"]["unit"], "g/s");
  EXPECT_NEAR(full["emission"]["results"]["Mno2"]["value"].get<double>(), 278.16, 0.01);
  EXPECT_EQ(full["emission"]["ground_level"]["Cno2"]["limit"].get<float>(), 0.085f);
  EXPECT_EQ(full["emission"]["ground_level"]["Cno2"]["over_limit"], false);
  EXPECT_NEAR(full["emission"]["toxicity_percent"]["Cno2"].get<double>(), 68.88, 0.01);
  EXPECT_EQ(full["dispersion"]["rates_from_emission"], true);
  EXPECT_EQ(full["dispersion"]["inputs"]["Mno2"], full["emission"]["results"]["Mno2"]["value"]);
  EXPECT_EQ(full["dispersion"]["results"]["xm"]["unit"], "m");
  EXPECT_EQ(full["dispersion"]["profiles"]["along"]["x"].size(), 21u);
  EXPECT_EQ(full["dispersion"]["profiles"]["across"]["Cyu"].size(), 21u);

  const std::string csv = read_file(dir.path() / "out/full/profiles.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "x,Cx,Cxu,y,Cy,Cyu");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 22);

  const auto picture = read_png_indices((dir.path() / "out/full/rasseiv.png").string());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 640);
  EXPECT_EQ(picture->height, 480);
  EXPECT_EQ(picture->pixels[static_cast<std::size_t>(300 * 640 + 620)], 7) << "the grey results panel";
}

TEST(BatchRun, PicturesShowTheClockAsked) {
  TempDir dir("km-batch-clock");
  ASSERT_EQ(run_cases(dir.path(), {example("emission_vti.toml").string(), "--png", "--clock", "10:00"}).status, 0);
  const auto picture = read_png_indices((dir.path() / "vybros.png").string());
  const auto golden =
      read_png_indices((fs::path(KARMITAS_SOURCE_DIR) / "tests/screens/golden/emission_results_vti.png").string());
  ASSERT_TRUE(picture && golden);
  // The status bar's clock box, as the screen shows 10:00.
  for (int y = 456; y < 480; ++y)
    for (int x = 560; x < 640; ++x) {
      const auto at = static_cast<std::size_t>(y * 640 + x);
      ASSERT_EQ(picture->pixels[at], golden->pixels[at]) << "at (" << x << ", " << y << ")";
    }

  const RunResult bad = run_cases(dir.path(), {example("emission_vti.toml").string(), "--png", "--clock", "25:00"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "karmitas: --clock takes a time of day HH:MM from 0:00 to 23:59, not '25:00'\n");
}

TEST(BatchRun, OneCaseWritesIntoTheDirectoryItselfInTheEncodingAsked) {
  TempDir dir("km-batch-one");
  ASSERT_EQ(run_cases(dir.path(), {example("emission_vti.toml").string(), "--out", "cp"}).status, 0);
  ASSERT_EQ(run_cases(dir.path(), {example("emission_vti.toml").string(), "--out", "utf", "--encoding", "utf-8"}).status,
            0);
  EXPECT_EQ(entries(dir.path() / "cp"), std::vector<std::string>{"vybros.out"});
  const std::string cp866 = read_file(dir.path() / "cp/vybros.out");
  EXPECT_EQ(read_file(dir.path() / "utf/vybros.out"), cp866_to_utf8(cp866));
  EXPECT_NE(cp866.find("278.16"), std::string::npos);
}

TEST(BatchRun, ARefusedCaseSaysWhyAndTheOthersGoOn) {
  TempDir dir("km-batch-refused");
  std::string text = read_file(example("load_variants.toml"));
  // Richter's method has no coefficients for 40 % tertiary air.
  const std::size_t half = text.find("name = \"half\"");
  text.replace(text.find("metod = 1", half), 9, "metod = 2");
  text.replace(text.find("Vtr = 0", half), 7, "Vtr = 40");
  write_file(dir.path() / "cases.toml", text);
  const RunResult run = run_cases(dir.path(), {"cases.toml", "--json"});
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err.rfind("karmitas: cases.toml: case half: emission: Vtr: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("karmitas: cases.toml: case half: dispersion: Mno2: no emission results"), std::string::npos)
      << run.err;
  EXPECT_EQ(entries(dir.path() / "half"), std::vector<std::string>{});
  EXPECT_EQ(entries(dir.path() / "full"), (std::vector<std::string>{"rasseiv.out", "vybros.out"}));
  const std::vector<nlohmann::json> lines = json_lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["refused"], true);
  EXPECT_EQ(lines[2]["emission"]["refused"]["key"], "Vtr");
}

}  // namespace
}  // namespace km::test
