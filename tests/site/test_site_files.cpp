// Site files: the faults a reader must name (one line, the file, the line,
// the key; nothing written), the template and the example as valid files,
// and `karmitas run` of sites: the files, the JSON names outside checks rely
// on, [[case]] entries with rates from an emission case of the same file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "cases/site_file_kind.h"
#include "cases/site_reader.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

const std::string kSite = R"([site]
name = "t"
method = "МРР-2017"
A = 160
eta = 1
Tv = 20
u_max = 7

[grid]
x0 = -500
y0 = -500
width = 1000
height = 1000
step = 100

[[substance]]
code = "0301"
name = "NO2"
pdk = 0.2
F = 1

[[substance]]
code = "0330"
pdk = 0.5
F = 1
background = 0.01

[[group]]
code = "6009"
substances = ["0301", "0330"]

[[source]]
name = "s1"
x = 0
y = 0
H = 40
D = 1
w0 = 8
Tg = 130
emissions = { "0301" = 1, "0330" = 2 }

[[point]]
name = "p1"
x = 300
y = 0
)";

// kSite with the first line starting `from` replaced (an empty `to` drops it).
std::string site_with(const std::string& from, const std::string& to) {
  std::string text = kSite;
  const std::size_t at = text.find("\n" + from) + 1;
  // EXPECT rather than ASSERT, because ASSERT macros cannot be used in a function that returns a
  // value.
  EXPECT_NE(at, 0u) << from;
  const std::size_t end = text.find('\n', at);
  return text.replace(at, end - at + (to.empty() ? 1 : 0), to);
}

// One faulty file: a label for the test output, the whole TOML text, and the error text that
// follows the file name.
struct BadSite {
  const char* fault;
  std::string text;
  std::string message;  // after "site.toml:"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadSite's namespace. It
// shows the short label in test output in place of a dump of the object.
void PrintTo(const BadSite& b, std::ostream* os) { *os << b.fault; }

class SiteFileError : public ::testing::TestWithParam<BadSite> {};

// The name passed to the parser becomes the prefix of the message. Comparing the whole string also
// holds the error to one line, since any extra text would make it differ.
TEST_P(SiteFileError, OneLineNamingTheLineAndKey) {
  const Result<SiteSet> set = parse_site_text(GetParam().text, "site.toml");
  // Stops here if the text was accepted, because there is then no error to read.
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.error(), "site.toml:" + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SiteFileError,
    ::testing::Values(
        BadSite{"syntax", site_with("eta = 1", "eta = = 1"),
                "5:7: Error while parsing value: could not determine value type"},
        BadSite{"unknown key", site_with("eta = 1", "etta = 1"),
                "5: unknown key 'etta' in [site] (nearest known key: 'eta')"},
        BadSite{"missing key", site_with("u_max = 7", ""),
                "1: [site] lacks the key 'u_max' (скорость ветра u*, повторяемость превышения которой 5 %, m/s)"},
        BadSite{"unknown method", site_with("method", "method = \"ОНД-87\""),
                "3: method: 'ОНД-87' is not a method (\"МРР-2017\" or \"ОНД-86\")"},
        BadSite{"text for a number", site_with("A = 160", "A = \"160\""), "4: A: a number is expected, not a string"},
        BadSite{"u* below 0.5", site_with("u_max = 7", "u_max = 0.4"),
                "7: u_max: 0.4 is not at least 0.5 and at most 100 m/s"},
        BadSite{"H not positive", site_with("H = 40", "H = 0"), "36: H: 0 is not above 0 and at most 600 m"},
        BadSite{"D not positive", site_with("D = 1", "D = -1"), "37: D: -1 is not above 0 and at most 50 m"},
        BadSite{"w0 not positive", site_with("w0 = 8", "w0 = 0"), "38: w0: 0 is not above 0 and at most 330 m/s"},
        BadSite{"F beyond the methods", site_with("F = 1", "F = 4"), "20: F: 4 is not at least 1 and at most 3"},
        BadSite{"no emissions", site_with("emissions", ""),
                "32: [[source]] 1 has neither emissions nor from_case (the emission rates, g/s)"},
        BadSite{"emits nothing", site_with("emissions", "emissions = { \"0301\" = 0 }"),
                "40: [[source]] 1: the source emits nothing (no rate above 0)"},
        BadSite{"emission of an unknown substance", site_with("emissions", "emissions = { \"0310\" = 1 }"),
                "40: emissions: '0310' is not the code of a [[substance]] (nearest: '0301')"},
        BadSite{"group of an unknown substance", site_with("substances", "substances = [\"0301\", \"0333\"]"),
                "30: substances: '0333' is not the code of a [[substance]] (nearest: '0330')"},
        BadSite{"substance twice in a group", site_with("substances", "substances = [\"0301\", \"0301\"]"),
                "30: substances: '0301' is named twice"},
        BadSite{"empty group code", site_with("code = \"6009\"", "code = \"\""),
                "29: [[group]] 1: code: the code is empty"},
        BadSite{"code used twice", site_with("code = \"6009\"", "code = \"0330\""),
                "29: [[group]] 1: code: '0330' is already another substance's or group's"},
        BadSite{"grid too large", site_with("step = 100", "step = 0.4"),
                "14: step: the grid has 6255001 nodes, more than 4000000; take a larger step or a smaller grid"},
        BadSite{"unknown from_case", site_with("emissions", "from_case = \"boiler\""),
                "40: [[source]] 1: from_case: no emission case named 'boiler' in the file"},
        BadSite{"both rates", site_with("Tg = 130", "Tg = 130\nfrom_case = \"boiler\""),
                "40: [[source]] 1: give either emissions or from_case, not both"},
        BadSite{"no grid", site_with("[grid]", "[grd]"),
                "9: unknown key 'grd' in the file's top level (nearest known key: 'grid')"},
        BadSite{"short boundary", site_with("Tv = 20", "Tv = 20\nboundary = [[0, 0], [1, 1]]"),
                "7: boundary: a list of at least three [x, y] points is expected"},
        BadSite{"wind without speed", site_with("Tv = 20", "Tv = 20\nwind = { from = 90 }"),
                "7: wind: both 'from' and 'speed' are needed"},
        BadSite{"entry name not plain",
                "[[case]]\nname = \"../x\"\n" +
                    [] {
                      std::string t = kSite;
                      for (const char* table :
                           {"[site]", "[grid]", "[[substance]]", "[[group]]", "[[source]]", "[[point]]"}) {
                        // The case prefix goes inside the brackets and keeps their number:
                        // "[site]" becomes "[case.site]" and "[[source]]" becomes
                        // "[[case.source]]".
                        std::string from(table),
                            to = from.find("[[") == 0 ? "[[case." + from.substr(2) : "[case." + from.substr(1);
                        // The search resumes after the text just inserted, so repeated tables such
                        // as the two [[substance]] entries are each renamed once.
                        for (std::size_t at = 0; (at = t.find(from, at)) != std::string::npos; at += to.size())
                          t.replace(at, from.size(), to);
                      }
                      return t;
                    }(),
                "2: case 1: the name '../x' is not a plain file name"}));

// Holds the built-in template and the shipped example to the reader's own rules, so a new required
// key or a tighter range that they do not meet fails here.
TEST(SiteFile, TheTemplateAndTheExampleAreValid) {
  const Result<SiteSet> t = parse_site_text(site_template(), "template.toml");
  ASSERT_TRUE(t.ok()) << t.error();
  EXPECT_TRUE(holds_site(site_template()));
  const Result<SiteSet> e = read_site_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml");
  ASSERT_TRUE(e.ok()) << e.error();
  EXPECT_EQ(e->sites[0].inputs.sources.size(), 3u);
  EXPECT_EQ(e->sites[0].inputs.groups[0].code, "6009");
  // holds_site has to tell kinds of file apart: a text with just an [emission] table is not a
  // site.
  EXPECT_FALSE(holds_site("[emission]\ntopl = 1\n"));
}

// Optional keys are added in the middle of [site], after Tv, so they belong to that table and not
// to the [grid] that follows.
TEST(SiteFile, MapKeysAreKept) {
  const Result<SiteSet> set =
      parse_site_text(site_with("Tv = 20",
                                "Tv = 20\nlevels = [1, 0.5]\ncrs = \"EPSG:32637\"\norigin = [500000, 6100000]\n"
                                "boundary = [[0, 0], [100, 0], [100, 100]]"),
                      "site.toml");
  ASSERT_TRUE(set.ok()) << set.error();
  const site::SiteInputs& in = set->sites[0].inputs;
  // The file gives the levels as 1, 0.5 and they are expected in ascending order.
  EXPECT_EQ(in.levels, (std::vector<double>{0.5, 1}));
  EXPECT_EQ(in.crs, "EPSG:32637");
  // origin is optional, so its presence is asserted before it is dereferenced on the next line.
  ASSERT_TRUE(in.origin);
  EXPECT_EQ((*in.origin)[1], 6100000);
  EXPECT_EQ(in.boundary.size(), 3u);
}

// Lists one level of a directory, subdirectories included by name. A directory that does not exist
// makes the iterator throw, which fails the calling test.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no specified order, so the names are sorted to compare with fixed
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the example from end to end. The file list is compared whole, so an extra output fails as
// surely as a lost one, and a new kind of output has to be added here.
TEST(SiteRun, TheExampleWritesItsFilesAndTheJsonNamesChecksRelyOn) {
  TempDir dir("km-site-run");
  RunOptions o;
  o.args = {"run", (fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml").string(), "--out", "out",
            "--json"};
  o.workdir = dir.path().string();
  const RunResult run = run_binary(o);
  // Later checks read the output files and the JSON, so a failed run ends the test and shows its
  // stderr.
  ASSERT_EQ(run.status, 0) << run.err;
  // A site without `crs` gets no GeoJSON, and one line says so.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("no GeoJSON"), std::string::npos) << run.err;
  // The tables, per substance and group the map files (with its background and of the sources
  // alone), the GeoPackage and the site document.
  EXPECT_EQ(names_in(dir.path() / "out"), (std::vector<std::string>{"field-0301.asc",
                                                                    "field-0304.asc",
                                                                    "field-0330.asc",
                                                                    "field-6009.asc",
                                                                    "field.csv",
                                                                    "map-0301-sources.pdf",
                                                                    "map-0301-sources.png",
                                                                    "map-0301-sources.svg",
                                                                    "map-0301.pdf",
                                                                    "map-0301.png",
                                                                    "map-0301.svg",
                                                                    "map-0304-sources.pdf",
                                                                    "map-0304-sources.png",
                                                                    "map-0304-sources.svg",
                                                                    "map-0304.pdf",
                                                                    "map-0304.png",
                                                                    "map-0304.svg",
                                                                    "map-0330-sources.pdf",
                                                                    "map-0330-sources.png",
                                                                    "map-0330-sources.svg",
                                                                    "map-0330.pdf",
                                                                    "map-0330.png",
                                                                    "map-0330.svg",
                                                                    "map-6009-sources.pdf",
                                                                    "map-6009-sources.png",
                                                                    "map-6009-sources.svg",
                                                                    "map-6009.pdf",
                                                                    "map-6009.png",
                                                                    "map-6009.svg",
                                                                    "points.csv",
                                                                    "site.docx",
                                                                    "site.gpkg",
                                                                    "site.html",
                                                                    "site.pdf",
                                                                    "site.txt",
                                                                    "zones.csv"}));
  const std::string field = read_file(dir.path() / "out/field.csv");
  // One header line and a row for each node of a 61 × 61 grid, 3722 lines in all.
  EXPECT_EQ(std::count(field.begin(), field.end(), '\n'), 1 + 61 * 61);
  // Searching the raw text catches a value that is not finite in any column.
  EXPECT_EQ(field.find("nan"), std::string::npos);
  EXPECT_EQ(field.find("inf"), std::string::npos);
  const std::string summary = read_file(dir.path() / "out/site.txt");
  EXPECT_NE(summary.find("6009 (группа 0301 + 0330)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Жилой дом"), std::string::npos);

  const auto j = nlohmann::json::parse(run.out);
  const auto& site = j.at("site");
  EXPECT_EQ(site.at("sources").size(), 3u);
  // at() throws on a missing key, so renaming any of these JSON names fails the test even where no
  // value is compared.
  for (const auto& s : site.at("sources")) {
    EXPECT_TRUE(s.at("name").is_string());
    for (const char* code : {"0301", "0330"})
      for (const char* what : {"cm", "xm", "um"}) EXPECT_GT(s.at("substances").at(code).at(what).get<double>(), 0);
  }
  ASSERT_EQ(site.at("points").size(), 2u);
  for (const auto& p : site.at("points")) {
    for (const char* key : {"name", "x", "y"}) EXPECT_TRUE(p.contains(key));
    for (const char* code : {"0301", "0330", "6009"}) {
      const auto& v = p.at("substances").at(code);
      for (const char* what : {"c", "c_pdk", "wind_from", "wind_speed"})
        EXPECT_TRUE(v.at(what).is_number()) << code << what;
      const auto& parts = v.at("contributions");
      // Each of the three sources has an entry. The asserted size also makes it valid to index
      // parts[0] and parts[1] below, where the larger contribution must come first.
      ASSERT_EQ(parts.size(), 3u);
      EXPECT_GE(parts[0].at("c").get<double>(), parts[1].at("c").get<double>());
      EXPECT_TRUE(parts[0].at("source").is_string());
    }
  }
  for (const char* code : {"0301", "0330", "6009"}) {
    const auto& m = site.at("grid_max").at(code);
    for (const char* what : {"c", "c_pdk", "x", "y", "wind_from", "wind_speed"}) EXPECT_TRUE(m.at(what).is_number());
  }
  // The group's value is the sum of its substances' shares at its own worst wind: at most the sum of theirs.
  const auto& gm = site.at("grid_max");
  // The group's c is already in ПДК shares, so it is set against the substances' c_pdk and not
  // their c. With shares of 0.4 and 0.3 at their own maxima, the group may reach 0.7 at most. The
  // 1e-12 absorbs floating-point rounding in the sum.
  EXPECT_LE(gm.at("6009").at("c").get<double>(),
            gm.at("0301").at("c_pdk").get<double>() + gm.at("0330").at("c_pdk").get<double>() + 1e-12);
}

// Builds one file of three entries: the emission case "boiler" and two sites, "north" and "fixed",
// whose source takes its rates from it by name.
TEST(SiteRun, EntriesGetADirectoryEachAndTakeRatesFromAnEmissionCase) {
  TempDir dir("km-site-cases");
  std::string vti = read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/emission_vti.toml");
  // Turns the example's single table into a named case; 10 is the length of "[emission]".
  vti.replace(vti.find("[emission]"), 10, "[[case]]\nname = \"boiler\"\n[case.emission]");
  std::string entry = site_with("emissions", "from_case = \"boiler\"");
  entry = "\n" + entry;
  for (const char* table : {"[site]", "[grid]", "[[substance]]", "[[group]]", "[[source]]", "[[point]]"}) {
    std::string from(table), to = from.find("[[") == 0 ? "[[case." + from.substr(2) : "[case." + from.substr(1);
    for (std::size_t at = 0; (at = entry.find(from, at)) != std::string::npos; at += to.size())
      entry.replace(at, from.size(), to);
  }
  std::string with_from = entry;
  // Names the emission result that feeds a substance. The first "F = 1" belongs to 0301, so 0330
  // gets no `from`, which is why it must be absent from the rates later on.
  with_from.replace(with_from.find("F = 1\n"), 6, "F = 1\nfrom = \"Mno2\"\n");
  // Both entries reuse the same body, cut from [case.site] onward. For "fixed" the 11 characters
  // of that header are replaced by the header plus a wind line, so wind lands inside the site
  // table.
  const std::string text =
      vti + "\n[[case]]\nname = \"north\"\n" + with_from.substr(with_from.find("[case.site]")) +
      "\n[[case]]\nname = \"fixed\"\n" +
      with_from.substr(with_from.find("[case.site]")).replace(0, 11, "[case.site]\nwind = { from = 270, speed = 3 }");
  write_file(dir.path() / "sites.toml", text);
  RunOptions o;
  o.args = {"run", "sites.toml", "--out", "out", "--json"};
  o.workdir = dir.path().string();
  const RunResult run = run_binary(o);
  ASSERT_EQ(run.status, 0) << run.err;
  // The emission case leaves no directory of its own.
  EXPECT_EQ(names_in(dir.path() / "out"), (std::vector<std::string>{"fixed", "north"}));
  // With several sites in a file, stdout carries one JSON document per line, so each line is
  // parsed separately.
  std::istringstream lines(run.out);
  std::string line;
  std::vector<nlohmann::json> sites;
  while (std::getline(lines, line)) sites.push_back(nlohmann::json::parse(line).at("site"));
  // The sites come in file order, north and then fixed, unlike the sorted directory names above.
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].at("case"), "north");
  // Mno2 of the VTI example, 278.16 g/s; no 0330 from this source.
  const auto& rates = sites[0].at("sources")[0].at("substances");
  EXPECT_NEAR(rates.at("0301").at("M").get<double>(), 278.15942, 1e-3);
  EXPECT_FALSE(rates.contains("0330"));
  // A fixed wind must be flagged in the JSON, and its direction, 270, must be the one reported at
  // the point.
  EXPECT_EQ(sites[1].at("fixed_wind"), true);
  EXPECT_EQ(sites[1].at("points")[0].at("substances").at("0301").at("wind_from"), 270);
}

// Takes the fault through the program: the reader's message gains the "karmitas: " prefix and a
// newline, the exit status is 2, and stdout stays empty even with --json.
TEST(SiteRun, AFaultyFileWritesNothing) {
  TempDir dir("km-site-bad");
  write_file(dir.path() / "bad.toml", site_with("H = 40", "H = 0"));
  RunOptions o;
  o.args = {"run", "bad.toml", "--out", "out", "--json"};
  o.workdir = dir.path().string();
  const RunResult run = run_binary(o);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "karmitas: bad.toml:36: H: 0 is not above 0 and at most 600 m\n");
  EXPECT_EQ(run.out, "");
  // The output directory itself must not be created, so the input file is all that is left.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"bad.toml"});
}

// The command must print the same text that the reader test above parses, character for character.
TEST(SiteRun, TheTemplateOfASite) {
  RunOptions o;
  o.args = {"template", "site"};
  const RunResult run = run_binary(o);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, site_template());
}

}  // namespace
}  // namespace km::test
