// The site reader: which files are site files (by their parsed tables), the
// case files' size cap, the inputs' default levels, emission cases read and
// computed as case files' and every emission result of the emission
// calculation's substances offered to `from`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cases/case_reader.h"
#include "cases/case_run.h"
#include "cases/site_file_kind.h"
#include "cases/site_reader.h"
#include "core/results/substances.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

const std::string kBody = R"(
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
pdk = 0.2
F = 1
[[source]]
name = "s1"
x = 0
y = 0
H = 40
D = 1
w0 = 8
Tg = 130
emissions = { "0301" = 1 }
)";

// A site of one source whose [site] header is `header`.
std::string site_headed(const std::string& header) { return header + kBody; }

std::string vti_entry(const std::string& name) {
  std::string vti = read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/emission_vti.toml");
  vti.replace(vti.find("[emission]"), 10, "[[case]]\nname = \"" + name + "\"\n[case.emission]");
  return vti;
}

struct Kind {
  const char* what;
  std::string text;
  bool site;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.what; }

class SiteFileKind : public ::testing::TestWithParam<Kind> {};

TEST_P(SiteFileKind, IsDecidedByTheParsedTables) {
  EXPECT_EQ(holds_site(GetParam().text), GetParam().site);
  TempDir dir("km-site-kind");
  write_file(dir.path() / "f.toml", GetParam().text);
  EXPECT_EQ(is_site_file((dir.path() / "f.toml").string()), GetParam().site);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SiteFileKind,
    ::testing::Values(
        Kind{"[site]", site_headed("[site]"), true}, Kind{"[ site ]", site_headed("[ site ]"), true},
        Kind{"quoted", site_headed("[\"site\"]"), true}, Kind{"literal quoted", site_headed("['site']"), true},
        Kind{"escaped", site_headed("[\"\\u0073ite\"]"), true},
        Kind{"entry", "[[case]]\nname = \"a\"\n[case.site]\nA = 1\n", true},
        Kind{"entry after an emission case", vti_entry("b") + "\n[[case]]\n[case . \"site\"]\nA = 1\n", true},
        Kind{"case file", read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/emission_vti.toml"), false},
        Kind{"in a comment", "# [site]\n[emission]\ntopl = 1\n", false},
        Kind{"in a string", "[emission]\nnote = \"\"\"\n[site]\n\"\"\"\n", false},
        Kind{"a key of another table", "[emission]\nsite = 1\n", false}, Kind{"not TOML", "[site\n", false}));

TEST(SiteFileKind, AFileThatCannotBeReadIsNone) {
  TempDir dir("km-site-kind");
  EXPECT_FALSE(is_site_file((dir.path() / "missing.toml").string()));
  EXPECT_FALSE(is_site_file(dir.path().string()));
}

TEST(SiteReader, ReadsWithinTheCaseFilesCap) {
  TempDir dir("km-site-cap");
  const fs::path big = dir.path() / "big.toml";
  write_file(big, site_headed("[site]"));
  fs::resize_file(big, (std::uintmax_t{1} << 30) + 1);  // sparse: nothing is written
  const Result<SiteSet> read = read_site_file(big);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), big.string() + ": cannot read: the file is larger than 1024 MiB");
  const Result<SiteSet> dir_read = read_site_file(dir.path());
  ASSERT_FALSE(dir_read.ok());
  EXPECT_EQ(dir_read.error(), dir.path().string() + ": cannot read: it is a directory");
}

TEST(SiteReader, ACaseFileIsNoSite) {
  const Result<SiteSet> read = parse_site_text("[emission]\ntopl = 1\n", "c.toml");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "c.toml:1: no [site] or [case.site] table");
}

TEST(SiteReader, TheInputsHoldTheDefaultLevelsUnlessTheFileGivesSome) {
  const std::vector<double> defaults(std::begin(site::kDefaultIsolineLevels), std::end(site::kDefaultIsolineLevels));
  EXPECT_EQ(site::SiteInputs{}.levels, defaults);
  const Result<SiteSet> plain = parse_site_text(site_headed("[site]"), "s.toml");
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_EQ(plain->sites[0].inputs.levels, defaults);
  const Result<SiteSet> given = parse_site_text(site_headed("[site]\nlevels = [2, 1]"), "s.toml");
  ASSERT_TRUE(given.ok()) << given.error();
  EXPECT_EQ(given->sites[0].inputs.levels, (std::vector<double>{1, 2}));
}

// A site of one source taking its rate from the emission case "boiler",
// its substance taking `from`.
std::string site_from(const std::string& from) {
  std::string site = site_headed("[site]");
  site.replace(site.find("F = 1\n"), 6, "F = 1\nfrom = \"" + from + "\"\n");
  site.replace(site.find("emissions = { \"0301\" = 1 }"), 26, "from_case = \"boiler\"");
  return vti_entry("boiler") + "\n" + site;
}

TEST(SiteReader, EveryEmissionResultOfTheSubstancesTableCanBeTaken) {
  const Result<CaseSet> vti = parse_case_text(read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/emission_vti.toml"),
                                              "vti.toml", KeysNeeded::Every);
  ASSERT_TRUE(vti.ok()) << vti.error();
  const CaseRun run = run_case(vti->cases[0]);
  ASSERT_TRUE(run.emission);
  for (const km::Substance& s : kSubstances) {
    const Result<SiteSet> set = parse_site_text(site_from(std::string(s.emission_key)), "s.toml");
    const double rate = (*run.emission).*s.emission;
    if (!(rate > 0)) continue;  // a source that emits nothing is refused
    ASSERT_TRUE(set.ok()) << s.emission_key << ": " << set.error();
    ASSERT_EQ(set->sites[0].inputs.sources[0].emissions.size(), 1u);
    EXPECT_EQ(set->sites[0].inputs.sources[0].emissions[0].rate, rate) << s.emission_key;
  }
  const Result<SiteSet> bad = parse_site_text(site_from("Mno"), "s.toml");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("from: 'Mno' is not an emission result (Mno2, Mso2, M3, Mco or Mv2o5)"), std::string::npos)
      << bad.error();
}

TEST(SiteReader, AnEmissionCaseIsReadAsACaseFileReadsIt) {
  std::string text = site_from("Mno2");
  const std::size_t at = text.find("\ntopl");
  text.insert(at + 1, "topll = 1\n");
  const long line = static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) + 1;
  const Result<SiteSet> set = parse_site_text(text, "s.toml");
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.error(),
            "s.toml:" + std::to_string(line) + ": unknown key 'topll' in [case.emission] (nearest known key: 'topl')");
}

}  // namespace
}  // namespace km::test
