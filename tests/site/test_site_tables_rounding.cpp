// The site's tables round for people while the JSON keeps every digit:
// points.csv and zones.csv hold the JSON's values rounded (concentrations to
// 4 significant digits, ПДК shares to 0.001, directions to 1°, speeds to
// 0.1 m/s), field.csv's cells have those forms, and site.txt writes the same
// rounded figures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/number_text.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The fields of one CSV line; a quoted field may hold commas.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

std::vector<std::vector<std::string>> rows(const fs::path& csv) {
  std::istringstream in(read_file(csv));
  std::vector<std::vector<std::string>> out;
  for (std::string line; std::getline(in, line);) out.push_back(fields(line));
  return out;
}

TEST(SiteTables, RoundForPeopleWhileTheJsonKeepsEveryDigit) {
  TempDir dir("km-site-rounding");
  RunOptions o;
  o.args = {"run", (fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml").string(), "--out", "out",
            "--json"};
  o.workdir = dir.path().string();
  const RunResult run = run_binary(o);
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json site = nlohmann::json::parse(run.out).at("site");
  std::vector<std::string> groups;
  for (const auto& g : site["groups"]) groups.push_back(g["code"]);
  const auto concentration = [&](const std::string& code) {
    return std::find(groups.begin(), groups.end(), code) != groups.end() ? Rounded::Share : Rounded::Concentration;
  };

  // points.csv: name, x, y, then per layer c, c_sources, c_pdk, wind_from, wind_speed.
  const auto points = rows(dir.path() / "out/points.csv");
  ASSERT_EQ(points.size(), 1 + site["points"].size());
  for (std::size_t p = 0; p < site["points"].size(); ++p) {
    const auto& row = points[p + 1];
    const auto& values = site["points"][p]["substances"];
    std::size_t column = 3;
    for (const auto& [code, v] : values.items()) {
      const std::string where = "point " + std::to_string(p) + " " + code;
      EXPECT_EQ(row[column], rounded(v["c"], concentration(code))) << where;
      EXPECT_EQ(row[column + 1], rounded(v["c_sources"], concentration(code))) << where;
      EXPECT_EQ(row[column + 2], rounded(v["c_pdk"], Rounded::Share)) << where;
      EXPECT_EQ(row[column + 3], rounded(v["wind_from"], Rounded::Direction)) << where;
      EXPECT_EQ(row[column + 4], rounded(v["wind_speed"], Rounded::Speed)) << where;
      column += 5;
    }
  }

  // zones.csv: zone, kind, code, where, c, c_sources, c_pdk, x, y, wind_from, wind_speed.
  const auto zones = rows(dir.path() / "out/zones.csv");
  std::size_t z = 1;
  for (const auto& zone : site["zones"])
    for (const auto& [code, per] : zone["substances"].items())
      for (const char* where : {"boundary_max", "inside_max"}) {
        ASSERT_LT(z, zones.size());
        const auto& row = zones[z++];
        const auto& m = per[where];
        const std::string what = zone["name"].get<std::string>() + " " + code + " " + where;
        EXPECT_EQ(row[4], rounded(m["c"], concentration(code))) << what;
        EXPECT_EQ(row[6], rounded(m["c_pdk"], Rounded::Share)) << what;
        EXPECT_EQ(row[9], rounded(m["wind_from"], Rounded::Direction)) << what;
        EXPECT_EQ(row[10], rounded(m["wind_speed"], Rounded::Speed)) << what;
      }
  EXPECT_EQ(z, zones.size());

  // field.csv: every cell of its column's form.
  const auto field = rows(dir.path() / "out/field.csv");
  const std::regex share(R"(\d+\.\d{3})"), degrees(R"(\d{1,3})"), speed(R"(\d+\.\d)");
  const std::regex four_digits(R"(0|0\.0*[1-9]\d{0,3}|[1-9][\d.]{0,4}|\d\.\d{0,3}e-\d+)");
  for (std::size_t r = 1; r < field.size(); r += 97)
    for (std::size_t c = 2; c < field[0].size(); ++c) {
      const std::string& name = field[0][c];
      const std::string& cell = field[r][c];
      const bool group = concentration(name.substr(0, name.find('_'))) == Rounded::Share;
      const std::regex& form = name.ends_with("_wind_from")        ? degrees
                               : name.ends_with("_wind_speed")     ? speed
                               : name.ends_with("_c_pdk") || group ? share
                                                                   : four_digits;
      EXPECT_TRUE(std::regex_match(cell, form)) << name << " = " << cell << " at row " << r;
    }

  // site.txt: the grid maxima as the JSON's, rounded.
  const std::string summary = read_file(dir.path() / "out/site.txt");
  const auto& m = site["grid_max"]["0301"];
  EXPECT_NE(summary.find(rounded(m["c"], Rounded::Concentration) + " мг/м³ = " + rounded(m["c_pdk"], Rounded::Share) +
                         " ПДК"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("ветер откуда " + rounded(m["wind_from"], Rounded::Direction) + "°, " +
                         rounded(m["wind_speed"], Rounded::Speed) + " м/с"),
            std::string::npos)
      << summary;
}

}  // namespace
}  // namespace km::test
