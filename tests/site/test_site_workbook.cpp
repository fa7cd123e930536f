// The workbook of a site run with --xlsx (site.xlsx), read back with
// openpyxl: every sheet's numbers as numbers equal to the JSON's and the
// field's, units in the headers, no field sheet past 100,000 nodes, and the
// same bytes from the same run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/site_workbook.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// Runs the example site with --xlsx and compares the workbook with the other outputs of the same
// run. run_site starts the binary, workbook turns site.xlsx into JSON through a Python script, and
// rows_of keys each row by its header so that cells are looked up by column name. The summary
// sheets are checked against the JSON on stdout, and the field sheet against field.csv within that
// file's rounding. Two further tests cover identical bytes between runs and the node limit of the
// field sheet. The fixed epoch goes into the environment of each run.
constexpr const char* kEpoch = "1700000000";

const fs::path kExample = fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml";

// The output goes to "out" under dir, since the path is relative to the working directory. `more`
// is appended after the fixed arguments; callers that read stdout pass --json in it.
RunResult run_site(const fs::path& dir, const fs::path& file, std::vector<std::string> more = {}) {
  RunOptions o;
  o.args = {"run", file.string(), "--out", "out", "--xlsx"};
  o.args.insert(o.args.end(), more.begin(), more.end());
  o.workdir = dir.string();
  o.env = {{"SOURCE_DATE_EPOCH", kEpoch}};
  return run_binary(o);
}

// The workbook as {"sheets": {name: [header, rows...]}, "created": seconds},
// read by Debian's python3 with openpyxl; `cells` false: the sheets' names only.
nlohmann::json workbook(const fs::path& xlsx, bool cells = true) {
  // The script is written beside the workbook, inside the output directory. The stream is a
  // temporary, so the file is flushed and closed before Python opens it. "names" is a separate
  // array because the keys of a parsed JSON object are sorted and would lose the order of the
  // sheets.
  const fs::path script = xlsx.parent_path() / "read_workbook.py";
  std::ofstream(script) << "import json, sys, calendar, openpyxl\n"
                           "book = openpyxl.load_workbook(sys.argv[1], read_only=sys.argv[2] == '0')\n"
                           "sheets = {}\n"
                           "for sheet in book.worksheets:\n"
                           "    sheets[sheet.title] = [list(r) for r in sheet.iter_rows(values_only=True)]"
                           " if sys.argv[2] == '1' else []\n"
                           "created = calendar.timegm(book.properties.created.timetuple())\n"
                           "print(json.dumps({'sheets': sheets, 'names': book.sheetnames, 'created': created}))\n";
  // The last argument picks the mode: 1 loads all cells, 0 opens the book read-only and leaves the
  // sheets empty, which spares reading a large field. Stderr is merged so that a Python traceback
  // reaches the failure message.
  const std::string command =
      "/usr/bin/python3 '" + script.string() + "' '" + xlsx.string() + "' " + (cells ? "1" : "0") + " 2>&1";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A null JSON value stands for failure here and below; callers assert is_object() before they
  // use the result.
  if (pipe == nullptr) return nullptr;
  char buffer[65536];
  // Reads to the end of the output before pclose, as the script could otherwise block on a full
  // pipe or be cut off.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (::pclose(pipe) != 0) {
    ADD_FAILURE() << out;
    return nullptr;
  }
  return nlohmann::json::parse(out);
}

// A sheet's rows as objects by their header's names.
std::vector<nlohmann::json> rows_of(const nlohmann::json& sheet) {
  std::vector<nlohmann::json> rows;
  // Row 0 is the header, so data starts at 1. A sheet with just a header gives an empty list.
  for (std::size_t r = 1; r < sheet.size(); ++r) {
    nlohmann::json row = nlohmann::json::object();
    for (std::size_t c = 0; c < sheet[0].size(); ++c) row[sheet[0][c].get<std::string>()] = sheet[r][c];
    rows.push_back(row);
  }
  return rows;
}

// A number kept as a number, equal to the JSON's (the workbook keeps 16
// significant digits).
void expect_number(const nlohmann::json& cell, double expected, const std::string& what) {
  // ASSERT leaves this helper but not the calling test, so one text cell is reported and the other
  // cells are still compared.
  ASSERT_TRUE(cell.is_number()) << what << ": " << cell;
  // The tolerance is relative above 1 and absolute below: 2e-12 for an expected 200, 1e-14 for
  // 0.001.
  EXPECT_NEAR(cell.get<double>(), expected, 1e-14 * std::max(1.0, std::abs(expected))) << what;
}

// Shared tail of the concentration headers, as in "c, mg/m³ (a group: ПДК shares)". A changed
// header text in the workbook has to be changed here too.
const char* kValue = ", mg/m³ (a group: ПДК shares)";

// A worst value's columns against the JSON's (`place`: with x and y).
void expect_maximum(const nlohmann::json& row, const nlohmann::json& m, bool place, const std::string& what) {
  expect_number(row[std::string("c") + kValue], m["c"], what + " c");
  expect_number(row[std::string("c_sources") + kValue], m["c_sources"], what + " c_sources");
  expect_number(row["c_pdk"], m["c_pdk"], what + " c_pdk");
  if (place) {
    expect_number(row["x, m"], m["x"], what + " x");
    expect_number(row["y, m"], m["y"], what + " y");
  }
  expect_number(row["wind_from, °"], m["wind_from"], what + " wind_from");
  expect_number(row["wind_speed, m/s"], m["wind_speed"], what + " wind_speed");
  // The sheet has five pairs of source and contribution columns whatever the number of sources.
  // With three contributions, pairs 1 to 3 are compared and the source cells of 4 and 5 must be
  // empty.
  for (std::size_t k = 0; k < 5; ++k) {
    const std::string n = std::to_string(k + 1);
    if (k < m["contributions"].size()) {
      EXPECT_EQ(row["source " + n], m["contributions"][k]["source"]) << what;
      expect_number(row["c " + n + kValue], m["contributions"][k]["c"], what + " contribution " + n);
    } else {
      EXPECT_TRUE(row["source " + n].is_null()) << what;
    }
  }
}

// Each section walks the JSON and the sheet side by side with a row counter. The counter is
// asserted below the row count before use and equal to it at the end where it is checked, so both
// missing and surplus rows are caught.
TEST(SiteWorkbook, EverySheetHoldsTheJsonsNumbers) {
  TempDir dir("km-site-workbook");
  const RunResult run = run_site(dir.path(), kExample, {"--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json site = nlohmann::json::parse(run.out)["site"];
  const nlohmann::json book = workbook(dir.path() / "out/site.xlsx");
  ASSERT_TRUE(book.is_object());
  EXPECT_EQ(book["names"],
            (std::vector<std::string>{"sources", "substances", "grid maxima", "points", "zones", "field"}));
  const nlohmann::json& sheets = book["sheets"];

  // A row per source and substance it emits.
  const std::vector<nlohmann::json> sources = rows_of(sheets["sources"]);
  std::size_t k = 0;
  for (std::size_t s = 0; s < site["sources"].size(); ++s) {
    const nlohmann::json& src = site["sources"][s];
    // The parsed JSON yields codes in sorted order, so the rows of one source are expected in
    // ascending code order.
    for (const auto& [code, v] : src["substances"].items()) {
      ASSERT_LT(k, sources.size());
      const nlohmann::json& row = sources[k++];
      EXPECT_EQ(row["name"], src["name"]);
      EXPECT_EQ(row["code"], code);
      expect_number(row["number"], static_cast<double>(s + 1), "number");
      expect_number(row["x, m"], src["x"], "x");
      expect_number(row["H, m"], src["H"], "H");
      // The JSON key is the header up to the comma: "cm, mg/m³" is compared with "cm".
      for (const char* key : {"M, g/s", "cm, mg/m³", "xm, m", "um, m/s"}) {
        const std::string name = std::string(key).substr(0, std::string(key).find(','));
        expect_number(row[key], v[name], src["name"].get<std::string>() + " " + code + " " + name);
      }
      EXPECT_EQ(row["hot"], src["hot"].get<bool>() ? "hot" : "cold");
    }
  }
  EXPECT_EQ(k, sources.size());

  const std::vector<nlohmann::json> substances = rows_of(sheets["substances"]);
  // Substances come first and groups after them, so the substance index is also the row index and
  // the last row is a group.
  ASSERT_EQ(substances.size(), site["substances"].size() + site["groups"].size());
  for (std::size_t s = 0; s < site["substances"].size(); ++s) {
    EXPECT_EQ(substances[s]["code"], site["substances"][s]["code"]);
    expect_number(substances[s]["pdk, mg/m³"], site["substances"][s]["pdk"], "pdk");
    expect_number(substances[s]["background, mg/m³"], site["substances"][s]["background"], "background");
  }
  EXPECT_EQ(substances.back()["kind"], "group");

  const std::vector<nlohmann::json> maxima = rows_of(sheets["grid maxima"]);
  // Each code takes two rows, the maximum between nodes and then the one at a node, in that order.
  ASSERT_EQ(maxima.size(), 2 * site["grid_max"].size());
  std::size_t m = 0;
  for (const auto& [code, between] : site["grid_max"].items()) {
    EXPECT_EQ(maxima[m]["code"], code);
    EXPECT_EQ(maxima[m]["where"], "between nodes");
    expect_maximum(maxima[m++], between, true, code + " grid");
    EXPECT_EQ(maxima[m]["where"], "node");
    expect_maximum(maxima[m++], site["grid_max_node"][code], true, code + " node");
  }

  const std::vector<nlohmann::json> points = rows_of(sheets["points"]);
  std::size_t p = 0;
  for (const auto& point : site["points"])
    for (const auto& [code, v] : point["substances"].items()) {
      ASSERT_LT(p, points.size());
      EXPECT_EQ(points[p]["name"], point["name"]);
      EXPECT_EQ(points[p]["code"], code);
      expect_number(points[p]["x, m"], point["x"], "point x");
      // The values at a point carry no position of their own, so `place` is false and x is checked
      // against the point itself.
      expect_maximum(points[p++], v, false, point["name"].get<std::string>() + " " + code);
    }
  EXPECT_EQ(p, points.size());

  const std::vector<nlohmann::json> zones = rows_of(sheets["zones"]);
  std::size_t z = 0;
  // Without a zone the loops below would compare nothing and still pass.
  ASSERT_FALSE(site["zones"].empty());
  for (const auto& zone : site["zones"])
    for (const auto& [code, v] : zone["substances"].items())
      for (const char* where : {"boundary", "inside"}) {
        ASSERT_LT(z, zones.size());
        EXPECT_EQ(zones[z]["zone"], zone["name"]);
        EXPECT_EQ(zones[z]["kind"], zone["kind"]);
        EXPECT_EQ(zones[z]["where"], where);
        expect_maximum(zones[z++], v[std::string(where) + "_max"], true, zone["name"].get<std::string>() + " " + where);
      }
  EXPECT_EQ(z, zones.size());

  // The field: every node, as field.csv rounds it for people (c to 4
  // significant digits, a group's c and every c/ПДК to 0.001, directions to 1°,
  // speeds to 0.1 m/s), the workbook keeping every digit.
  const nlohmann::json& field = sheets["field"];
  std::ifstream csv(dir.path() / "out/field.csv");
  std::string line;
  std::getline(csv, line);
  std::vector<std::string> columns;
  {
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, ',');) columns.push_back(name);
  }
  // CSV columns start with the code and an underscore, so "6009_c" belongs to group 6009.
  const auto is_group = [&](const std::string& column) {
    for (const auto& g : site["groups"])
      if (column.starts_with(g["code"].get<std::string>() + "_")) return true;
    return false;
  };
  // Gives half of the last written digit for each kind of column, the furthest a rounded value can
  // lie from the exact one. For c with 4 significant digits that is at most 5e-4 of the value, and
  // the 1e-9 leaves room where the written value is 0.
  const auto rounding = [&](const std::string& column, double v) {
    if (column.ends_with("_wind_from")) return 0.5;
    if (column.ends_with("_wind_speed")) return 0.05;
    if (column.ends_with("_c_pdk") || is_group(column)) return 5e-4;
    return 5e-4 * std::abs(v) + 1e-9;
  };
  std::size_t r = 1;
  for (; std::getline(csv, line); ++r) {
    ASSERT_LT(r, field.size());
    std::istringstream cells(line);
    std::size_t c = 0;
    for (std::string cell; std::getline(cells, cell, ','); ++c) {
      const double v = std::stod(cell);
      ASSERT_TRUE(field[r][c].is_number());
      ASSERT_LT(c, columns.size());
      double exact = field[r][c].get<double>();
      // Shifts the exact angle to the same side of north as the written one: 359.6 becomes -0.4,
      // which is within 0.5 of 0.
      if (columns[c].ends_with("_wind_from") && exact > 359.5) exact -= 360;  // 359.6° is written 0°
      // The slight widening lets a value exactly halfway between two written ones pass despite
      // floating-point error.
      EXPECT_NEAR(exact, v, rounding(columns[c], v) * (1 + 1e-9)) << "node " << r << " column " << columns[c];
    }
    EXPECT_EQ(c, field[0].size());
  }
  // Both counts include the header, so equality means one sheet row for each CSV row.
  EXPECT_EQ(r, field.size());
  EXPECT_EQ(field.size() - 1, site["grid"]["nx"].get<std::size_t>() * site["grid"]["ny"].get<std::size_t>());
  EXPECT_EQ(field[0][0], "x, m");
  EXPECT_EQ(field[0][2], "0301 c, mg/m³");
}

// Runs the same site twice under the same epoch and compares the files byte for byte, then checks
// that the creation time comes from the epoch.
TEST(SiteWorkbook, TheSameSiteGivesTheSameBytesDatedBySourceDateEpoch) {
  TempDir dir("km-site-workbook-bytes");
  ASSERT_EQ(run_site(dir.path(), kExample).status, 0);
  const std::string first = read_file(dir.path() / "out/site.xlsx");
  // Moves the first output away so that the second run starts without an "out" directory.
  fs::rename(dir.path() / "out", dir.path() / "first");
  ASSERT_EQ(run_site(dir.path(), kExample).status, 0);
  // EXPECT_TRUE on the comparison keeps a failure from printing two binary files, as EXPECT_EQ
  // would.
  EXPECT_TRUE(first == read_file(dir.path() / "out/site.xlsx"));
  const nlohmann::json book = workbook(dir.path() / "out/site.xlsx", false);
  ASSERT_TRUE(book.is_object());
  EXPECT_EQ(book["created"], std::stoll(kEpoch));
}

// 400 × 250 is exactly 100000 nodes and still gets the sheet; one more column makes 100250 and
// loses it.
TEST(SiteWorkbook, TheFieldSheetUpToAHundredThousandNodes) {
  // 400 × 250 nodes, then 401 × 250, 10 m apart; one stack in one fixed wind.
  for (const auto& [nx, sheet] : {std::pair{400, true}, std::pair{401, false}}) {
    SCOPED_TRACE(nx);
    // Ties the two cases to the program's constant: if the limit moves out of their range, this
    // stops the test before the runs.
    ASSERT_EQ(nx * 250 <= static_cast<int>(kWorkbookFieldNodes), sheet);
    TempDir dir("km-site-workbook-field");
    // Nodes lie on both edges, so the width is (nx - 1) × 10: 3990 m for 400 nodes. The height of
    // 2490 m gives 250 rows.
    write_file(dir.path() / "site.toml",
               "[site]\nmethod = \"МРР-2017\"\nA = 160\neta = 1\nTv = 20\nu_max = 7\n"
               "wind = { from = 270, speed = 3 }\n"
               "[grid]\nx0 = -2000\ny0 = -1250\nwidth = " +
                   std::to_string((nx - 1) * 10) +
                   "\nheight = 2490\nstep = 10\n"
                   "[[substance]]\ncode = \"0301\"\npdk = 0.2\nF = 1\n"
                   "[[source]]\nname = \"s\"\nx = 0\ny = 0\nH = 40\nD = 1\nw0 = 8\nTg = 130\n"
                   "emissions = { \"0301\" = 1 }\n");
    const RunResult run = run_site(dir.path(), dir.path() / "site.toml", {"--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json site = nlohmann::json::parse(run.out)["site"];
    ASSERT_EQ(site["grid"]["nx"], nx);
    ASSERT_EQ(site["grid"]["ny"], 250);
    const nlohmann::json book = workbook(dir.path() / "out/site.xlsx", false);
    ASSERT_TRUE(book.is_object());
    const std::vector<std::string> names = book["names"];
    EXPECT_EQ(std::find(names.begin(), names.end(), "field") != names.end(), sheet);
    // The site has no points, yet the count expects the five other sheets to remain; just the
    // field sheet comes and goes.
    EXPECT_EQ(names.size(), sheet ? 6u : 5u);
  }
}

}  // namespace
}  // namespace km::test
