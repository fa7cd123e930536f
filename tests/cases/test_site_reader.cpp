// The site reader: which files are site files (by their parsed tables), the
// case files' size cap, the inputs' default levels, emission cases read and
// computed as case files' and every emission result of the emission
// calculation's substances offered to `from`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "cases/case_reader.h"
#include "cases/case_run.h"
#include "cases/site_file_kind.h"
#include "cases/site_reader.h"
#include "core/emission/corrected_emission.h"
#include "core/results/nitrogen_oxides.h"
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

// Turns the single-case emission example into a named [[case]] entry, so that it can share a file
// with other entries or with a site.
std::string vti_entry(const std::string& name) {
  std::string vti = read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/emission_vti.toml");
  // The 10 is the length of "[emission]". Only the header is rewritten: the keys below it now
  // belong to [case.emission]. If the example had no such header, find would give npos and replace
  // would throw std::out_of_range.
  vti.replace(vti.find("[emission]"), 10, "[[case]]\nname = \"" + name + "\"\n[case.emission]");
  return vti;
}

// One text and the verdict expected for it; `what` is just the label shown when the case fails.
struct Kind {
  const char* what;
  std::string text;
  bool site;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind.
// Without it a failure would show the raw bytes of the struct in place of the label.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.what; }

class SiteFileKind : public ::testing::TestWithParam<Kind> {};

// The verdict is asked twice, once on the text in memory and once on the same text in a file, so
// the two functions cannot drift apart unnoticed.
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

// A missing file and a directory both give a plain false; the question itself has no way to report
// an error, so that is left to the reader that opens the file afterwards.
TEST(SiteFileKind, AFileThatCannotBeReadIsNone) {
  TempDir dir("km-site-kind");
  EXPECT_FALSE(is_site_file((dir.path() / "missing.toml").string()));
  EXPECT_FALSE(is_site_file(dir.path().string()));
}

// Both refusals name the path with no line number, since they concern the file as a whole and not
// a place in its text.
TEST(SiteReader, ReadsWithinTheCaseFilesCap) {
  TempDir dir("km-site-cap");
  const fs::path big = dir.path() / "big.toml";
  write_file(big, site_headed("[site]"));
  // The cap is 2^30 bytes, which is 1024 MiB, so this size is one byte too many. The file still
  // begins with a valid site, and the exact message expected below shows that the size is what
  // gets it refused.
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

// The defaults are checked in two places: in inputs built without a file and in inputs read from a
// file without `levels`. A change to the reader that cleared the list would fail the second check
// only.
TEST(SiteReader, TheInputsHoldTheDefaultLevelsUnlessTheFileGivesSome) {
  const std::vector<double> defaults(std::begin(site::kDefaultIsolineLevels), std::end(site::kDefaultIsolineLevels));
  EXPECT_EQ(site::SiteInputs{}.levels, defaults);
  const Result<SiteSet> plain = parse_site_text(site_headed("[site]"), "s.toml");
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_EQ(plain->sites[0].inputs.levels, defaults);
  // The header passed here has two lines, which puts `levels` inside [site]. It is given as [2, 1]
  // and expected as {1, 2}: given levels replace the defaults and are put in ascending order.
  const Result<SiteSet> given = parse_site_text(site_headed("[site]\nlevels = [2, 1]"), "s.toml");
  ASSERT_TRUE(given.ok()) << given.error();
  EXPECT_EQ(given->sites[0].inputs.levels, (std::vector<double>{1, 2}));
}

// A site of one source taking its rate from the emission case "boiler",
// its substance taking `from`.
std::string site_from(const std::string& from) {
  // The edits are made while the text is still the site alone, so find cannot hit a like-named key
  // of the emission example, which is put in front only at the end. The lengths 6 and 26 are those
  // of the pieces searched for, including the line break after "F = 1".
  std::string site = site_headed("[site]");
  site.replace(site.find("F = 1\n"), 6, "F = 1\nfrom = \"" + from + "\"\n");
  site.replace(site.find("emissions = { \"0301\" = 1 }"), 26, "from_case = \"boiler\"");
  return vti_entry("boiler") + "\n" + site;
}

// A rate as the site takes it: the project's (corrected) emissions of the
// VTI example, the nitrogen oxides by the given shares.
double vti_rate(std::string_view from, double no2_share, double no_share) {
  // This takes the path a user's case file takes: parse, run, then correct. The expected rate
  // therefore comes from the emission code itself and not from a number copied into the test.
  const Result<CaseSet> vti = parse_case_text(read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/emission_vti.toml"),
                                              "vti.toml", KeysNeeded::Every);
  EXPECT_TRUE(vti.ok()) << vti.error();
  const CaseRun run = run_case(vti->cases[0]);
  EmissionOptions options;
  // The two shares split the nitrogen oxides into NO2 and NO; the caller passes the same values
  // that the site under test uses, or is expected to use by default.
  options.nox_to_no2 = no2_share;
  options.nox_to_no = no_share;
  const CorrectedEmission c = corrected_emission(vti->cases[0].emission->values, *run.emission, options);
  // The rates are held in arrays parallel to the two tables, so the index of the matching key is
  // the index of its rate. The substances are searched first and the nitrogen oxides after them.
  for (std::size_t k = 0; k < kSubstances.size(); ++k)
    if (kSubstances[k].emission_key == from) return c.rate[k];
  for (std::size_t k = 0; k < kNitrogenOxides.size(); ++k)
    if (kNitrogenOxides[k].key == from) return c.oxide_rate[k];
  // ASSERT macros return without a value and cannot be used in a function that returns a double,
  // so an unknown name is recorded as a failure and 0 is returned to go on with.
  ADD_FAILURE() << from;
  return 0;
}

// The names are taken from the two tables, so a substance added to either is tested without a
// change here. The message for a wrong name, further down, does spell out the list and has to be
// kept in step by hand.
TEST(SiteReader, EveryEmissionResultOfTheSubstancesAndTheNitrogenOxidesCanBeTaken) {
  std::vector<std::string> names;
  for (const km::Substance& s : kSubstances) names.emplace_back(s.emission_key);
  for (const NitrogenOxide& o : kNitrogenOxides) names.emplace_back(o.key);
  for (const std::string& from : names)
    for (const char* shares : {"", "nox_to_no2 = 0.5\nnox_to_no = 0.25\n"}) {
      std::string text = site_from(from);
      // The 7 is the length of "[site]" with its line break, so the shares become the first keys
      // of the site's own table. The empty string leaves the text as it was, which tests the
      // defaults.
      text.insert(text.find("[site]\n") + 7, shares);
      const Result<SiteSet> set = parse_site_text(text, "s.toml");
      // For a site that gives no shares the expected values are 0.8 for NO2 and 0.13 for NO; these
      // are the reader's defaults, spelled out here.
      const double rate = *shares ? vti_rate(from, 0.5, 0.25) : vti_rate(from, 0.8, 0.13);
      if (!(rate > 0)) continue;  // a source that emits nothing is refused
      ASSERT_TRUE(set.ok()) << from << ": " << set.error();
      ASSERT_EQ(set->sites[0].inputs.sources[0].emissions.size(), 1u);
      // The comparison is exact: the site has to take the rate with no rounding or change of unit
      // on the way.
      EXPECT_EQ(set->sites[0].inputs.sources[0].emissions[0].rate, rate) << from << " " << shares;
    }
  // Checks the helper itself by a second way: with a share of 0.8 the NO2 rate has to be 0.8 times
  // the rate of all nitrogen oxides given as Mno2.
  EXPECT_NEAR(vti_rate("NO2", 0.8, 0.13), 0.8 * vti_rate("Mno2", 0.8, 0.13), 1e-9);
  // "Mno" is a prefix of a valid name, so this also shows that names are matched whole.
  const Result<SiteSet> bad = parse_site_text(site_from("Mno"), "s.toml");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("from: 'Mno' is not an emission result (Mno2, Mso2, M3, Mco, Mv2o5, NO2 or NO)"),
            std::string::npos)
      << bad.error();
}

// kBody's site with `line` added to the table that starts with `header`
// (its first occurrence).
std::string with_line(const std::string& header, const std::string& line) {
  std::string text = site_headed("[site]") + "[[point]]\nname = \"p\"\nx = 1\ny = 1\n";
  const std::size_t at = text.find(header + "\n");
  EXPECT_NE(at, std::string::npos) << header;
  return text.insert(at + header.size() + 1, line + "\n");
}

// A site text and a predicate on the inputs read from it, which says whether the key under test
// reached its members.
struct NewKey {
  const char* what;
  std::string text;
  std::function<bool(const site::SiteInputs&)> read;
};

void PrintTo(const NewKey& k, std::ostream* os) { *os << k.what; }

class SiteKeys : public ::testing::TestWithParam<NewKey> {};

// The read is asserted first, because the predicate looks into sites[0], which exists only when
// parsing succeeded.
TEST_P(SiteKeys, FillTheirMembers) {
  const Result<SiteSet> set = parse_site_text(GetParam().text, "s.toml");
  ASSERT_TRUE(set.ok()) << set.error();
  EXPECT_TRUE(GetParam().read(set->sites[0].inputs));
}

// A triangle whose third corner has y = 80, the value picked out later by polygon[2][1]. The test
// appends this text twice to see that repeated [[zone]] tables add up.
const std::string kZone =
    "[[zone]]\nname = \"Квартал\"\nkind = \"жилая зона\"\npolygon = [[0, 0], [100, 0], [50, 80]]\n";

// Optional keys are tested both given and absent where the difference matters: an absent group
// coefficient reads as 1, while an absent source `eta` or `hours` stays unset, so that it can be
// told from a given number.
INSTANTIATE_TEST_SUITE_P(
    Keys, SiteKeys,
    ::testing::Values(
        NewKey{"constant background", with_line("[[substance]]", "background = 0.02"),
               [](const site::SiteInputs& in) {
                 // The sector values have to stay unset here; a constant background is told from
                 // one given by wind direction by whether they are present.
                 return in.substances[0].background == 0.02 && !in.substances[0].background_sectors;
               }},
        NewKey{"background by sector",
               with_line("[[substance]]", "background = { calm = 0.1, N = 0.2, E = 0.3, S = 0.4, W = 0.5 }"),
               [](const site::SiteInputs& in) {
                 // The table's `calm` value lands in the same member as a constant background, and
                 // the four wind directions go to the sectors.
                 const auto& s = in.substances[0];
                 return s.background == 0.1 && s.background_sectors && s.background_sectors->N == 0.2 &&
                        s.background_sectors->E == 0.3 && s.background_sectors->S == 0.4 &&
                        s.background_sectors->W == 0.5;
               }},
        NewKey{"background includes the site", with_line("[[substance]]", "background_includes_site = true"),
               [](const site::SiteInputs& in) { return in.substances[0].background_includes_site; }},
        NewKey{"substance levels", with_line("[[substance]]", "levels = [1, 0.5]"),
               [](const site::SiteInputs& in) {
                 // Given as [1, 0.5] and expected as {0.5, 1}: the levels of a substance are
                 // sorted like those of the site.
                 return in.substances[0].levels == std::vector<double>{0.5, 1};
               }},
        NewKey{"group coefficient and levels",
               site_headed("[site]") + "[[group]]\ncode = \"6009\"\nsubstances = [\"0301\"]\ncoefficient = "
                                       "1.6\nlevels = [2]\n",
               [](const site::SiteInputs& in) {
                 return in.groups[0].coefficient == 1.6 && in.groups[0].levels == std::vector<double>{2};
               }},
        NewKey{"group coefficient absent",
               site_headed("[site]") + "[[group]]\ncode = \"6009\"\nsubstances = [\"0301\"]\n",
               [](const site::SiteInputs& in) { return in.groups[0].coefficient == 1; }},
        NewKey{"source eta and hours", with_line("[[source]]", "eta = 1.5\nhours = 8000"),
               [](const site::SiteInputs& in) { return in.sources[0].eta == 1.5 && in.sources[0].hours == 8000.0; }},
        NewKey{"no eta nor hours", with_line("[[source]]", ""),
               [](const site::SiteInputs& in) { return !in.sources[0].eta && !in.sources[0].hours; }},
        NewKey{"imprint and scale",
               with_line("[site]",
                         "object = \"О\"\norganisation = \"Орг\"\nproject = \"П-1\"\nstage = "
                         "\"Р\"\nauthor = \"А\"\nchecked = \"Б\"\nscale = 5000"),
               [](const site::SiteInputs& in) {
                 const site::SiteImprint& i = in.imprint;
                 return i.object == "О" && i.organisation == "Орг" && i.project == "П-1" && i.stage == "Р" &&
                        i.author == "А" && i.checked == "Б" && in.scale == 5000.0;
               }},
        NewKey{"nitrogen oxide shares", with_line("[site]", "nox_to_no2 = 0.7\nnox_to_no = 0.2"),
               [](const site::SiteInputs& in) { return in.nox_to_no2 == 0.7 && in.nox_to_no == 0.2; }},
        NewKey{"zones", site_headed("[site]") + kZone + kZone,
               [](const site::SiteInputs& in) {
                 return in.zones.size() == 2 && in.zones[1].name == "Квартал" && in.zones[1].kind == "жилая зона" &&
                        in.zones[1].polygon.size() == 3 && in.zones[1].polygon[2][1] == 80;
               }},
        NewKey{"area source",
               [] {
                 std::string t = site_headed("[site]");
                 // The 12 characters replaced are the stack's two position lines. An area source
                 // is placed by the ends of its centre line instead.
                 t.replace(t.find("x = 0\ny = 0\n"), 12,
                           "kind = \"area\"\nx1 = -10\ny1 = 4\nx2 = 30\ny2 = 8\nwidth = 6\n");
                 // An outflow velocity of 0 is accepted for an area source, whereas a stack with
                 // the same value is refused, as the fault cases below show.
                 t.replace(t.find("w0 = 8"), 6, "w0 = 0");
                 return t;
               }(),
               [](const site::SiteInputs& in) {
                 // The reader fills x and y with the middle of the centre line: (-10 + 30) / 2 =
                 // 10 and (4 + 8) / 2 = 6. The ends are kept as given.
                 const site::Source& s = in.sources[0];
                 return s.kind == site::SourceKind::Area && s.x == 10 && s.y == 6 && s.x1 == -10 && s.y2 == 8 &&
                        s.width == 6 && s.w0 == 0;
               }},
        NewKey{"line source",
               [] {
                 std::string t = site_headed("[site]");
                 t.replace(t.find("x = 0\ny = 0\n"), 12,
                           "kind = \"line\"\nx1 = 0\ny1 = 0\nx2 = 0\ny2 = 500\nwidth = 7\n");
                 return t;
               }(),
               [](const site::SiteInputs& in) {
                 // The middle of a line from y = 0 to y = 500 is 250.
                 return in.sources[0].kind == site::SourceKind::Line && in.sources[0].y == 250;
               }}));

struct BadKey {
  const char* fault;
  std::string text;
  std::string message;  // after "s.toml:"
};

void PrintTo(const BadKey& b, std::ostream* os) { *os << b.fault; }

class SiteKeyFault : public ::testing::TestWithParam<BadKey> {};

// The whole error is compared, not a part of it, so a second line or a further message would fail
// the test as much as a wrong line number.
TEST_P(SiteKeyFault, IsOneLineAtItsKey) {
  const Result<SiteSet> set = parse_site_text(GetParam().text, "s.toml");
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.error(), "s.toml:" + GetParam().message);
}

// kBody's source (lines 21 to 30) as an area, with `extra` keys.
std::string area_with(const std::string& extra) {
  std::string t = site_headed("[site]");
  t.replace(t.find("x = 0\ny = 0\n"), 12, "kind = \"area\"\n" + extra);
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SiteKeyFault,
    ::testing::Values(
        BadKey{"a sector missing", with_line("[[substance]]", "background = { calm = 0.1, N = 0.2, E = 0.3, S = 0.4 }"),
               "15: background lacks the key 'W' (фон при ветре с запада, 225° … 315°, mg/m³)"},
        BadKey{"a sector below 0",
               with_line("[[substance]]", "background = { calm = 0.1, N = -1, E = 0.3, S = 0.4, W = 0 }"),
               "15: background.N: -1 is not at least 0 and at most 1000000 mg/m³"},
        BadKey{"not a flag", with_line("[[substance]]", "background_includes_site = 1"),
               "15: background_includes_site: true or false is expected, not an integer"},
        BadKey{"coefficient 0",
               site_headed("[site]") + "[[group]]\ncode = \"6009\"\nsubstances = [\"0301\"]\ncoefficient = 0\n",
               "30: coefficient: 0 is not above 0 and at most 100"},
        BadKey{"unknown kind", with_line("[[source]]", "kind = \"volume\""),
               "19: kind: 'volume' is not a kind (\"point\", \"area\" or \"line\")"},
        BadKey{"a stack with x1", with_line("[[source]]", "x1 = 3"),
               "19: [[source]] 1: x1: only an area or a line source (kind = \"area\" or \"line\") has it"},
        BadKey{"an area with x", area_with("x = 1\nx1 = 0\ny1 = 0\nx2 = 1\ny2 = 0\nwidth = 1\n"),
               "21: [[source]] 1: x: an area or a line source is placed by x1, y1, x2, y2 (x, y are their middle)"},
        BadKey{"an area without width", area_with("x1 = 0\ny1 = 0\nx2 = 1\ny2 = 0\n"),
               "18: [[source]] 1 lacks the key 'width' (площадного и линейного: ширина (дороги - проезжей части), m)"},
        BadKey{"an area of no length", area_with("x1 = 0\ny1 = 0\nx2 = 0\ny2 = 0\nwidth = 1\n"),
               "23: [[source]] 1: x2, y2: the centre line has no length (it ends where it starts)"},
        BadKey{"a stack without a velocity",
               with_line("[[source]]", "").replace(with_line("[[source]]", "").find("w0 = 8"), 6, "w0 = 0"),
               "25: w0: 0 is not above 0 and at most 330 m/s"},
        BadKey{"a zone of two points",
               site_headed("[site]") + "[[zone]]\nname = \"z\"\nkind = \"СЗЗ\"\npolygon = [[0, 0], [1, 1]]\n",
               "30: polygon: a list of at least three [x, y] points is expected"},
        BadKey{
            "a zone without kind",
            site_headed("[site]") + "[[zone]]\nname = \"z\"\npolygon = [[0, 0], [1, 1], [1, 0]]\n",
            "27: [[zone]] 1 lacks the key 'kind' (вид: \"СЗЗ\", \"жилая зона\", \"граница предприятия\" или иной)"}));

// An emission case inside a site file has to get the same check for unknown keys, with the same
// hint at the nearest known key, as one in a case file.
TEST(SiteReader, AnEmissionCaseIsReadAsACaseFileReadsIt) {
  std::string text = site_from("Mno2");
  const std::size_t at = text.find("\ntopl");
  text.insert(at + 1, "topll = 1\n");
  // Counts the line breaks up to and including the one before the inserted key and adds 1, so the
  // expected line follows the example file when that is edited.
  const long line = static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) + 1;
  const Result<SiteSet> set = parse_site_text(text, "s.toml");
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.error(),
            "s.toml:" + std::to_string(line) + ": unknown key 'topll' in [case.emission] (nearest known key: 'topl')");
}

// Ties the shipped example to the reader: it has to parse, and its zones and control points have
// to keep the order and position that the checks below rely on.
TEST(SiteReader, TheExampleDescribesItsSanitaryZoneAndHousingArea) {
  const Result<SiteSet> e = read_site_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml");
  ASSERT_TRUE(e.ok()) << e.error();
  const std::vector<site::Zone>& zones = e->sites[0].inputs.zones;
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].kind, "СЗЗ");
  EXPECT_EQ(zones[1].kind, "жилая зона");
  // The control points lie on the zone's boundary and in the housing area.
  EXPECT_EQ(zones[0].polygon[1][0], e->sites[0].inputs.points[0].x);
  EXPECT_GT(e->sites[0].inputs.points[1].x, zones[1].polygon[0][0]);
}

// kBody with the first line starting `from` replaced.
std::string body_with(const std::string& from, const std::string& to) {
  std::string text = site_headed("[site]");
  // The leading line break in the search makes `from` match at the start of a line only. When
  // nothing is found, npos + 1 wraps round to 0, which is why the check below compares with 0 and
  // not with npos.
  const std::size_t at = text.find("\n" + from) + 1;
  EXPECT_NE(at, 0u) << from;
  return text.replace(at, text.find('\n', at) - at, to);
}

// A site of `substances` substances on a grid of `side` × `side` nodes.
std::string many_layers(int substances, int side) {
  // With a step of 1 a side of `side` - 1 metres has `side` nodes, as both ends count: 1999 gives
  // 2000 nodes, and 2000 × 2000 makes the 4000000 of the memory message.
  std::string text = body_with("width", "width = " + std::to_string(side - 1));
  text = text.replace(text.find("height = 1000"), 13, "height = " + std::to_string(side - 1));
  text = text.replace(text.find("step = 100"), 10, "step = 1");
  // The loop starts at 1 because the site already holds one substance. TOML lets a list of tables
  // be continued after other tables, so the new ones can follow the source.
  for (int k = 1; k < substances; ++k) text += "[[substance]]\ncode = \"S" + std::to_string(k) + "\"\npdk = 1\nF = 1\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Hardened, SiteKeyFault,
    ::testing::Values(
        BadKey{"a code with a path", body_with("code", "code = \"old/../PWNED\""),
               "15: code: 'old/../PWNED' is not a code (1 to 16 Latin letters, digits, '-' or '_')"},
        BadKey{"a code with a NUL", body_with("code", "code = \"03\\u000001\""),
               "15: code: '03\\x0001' is not a code (1 to 16 Latin letters, digits, '-' or '_')"},
        BadKey{"a code of 17 characters", body_with("code", "code = \"01234567890123456\""),
               "15: code: '01234567890123456' is not a code (1 to 16 Latin letters, digits, '-' or '_')"},
        BadKey{"a group code with a dot",
               site_headed("[site]") + "[[group]]\ncode = \"60.09\"\nsubstances = [\"0301\"]\n",
               "28: code: '60.09' is not a code (1 to 16 Latin letters, digits, '-' or '_')"},
        BadKey{"a site name turned around", body_with("name = \"t\"", "name = \"a\\u202Eb\""),
               "2: name: a bidirectional control (U+202E) at character 2"},
        BadKey{"a source name with a bell", body_with("name = \"s1\"", "name = \"s\\u0007\""),
               "19: name: a control character (U+0007) at character 2"},
        BadKey{"a point name with DEL", site_headed("[site]") + "[[point]]\nname = \"p\\u007F\"\nx = 1\ny = 1\n",
               "28: name: a control character (U+007F) at character 2"},
        BadKey{"a zone name of 201 characters",
               site_headed("[site]") + "[[zone]]\nname = \"" + std::string(201, 'z') +
                   "\"\nkind = \"СЗЗ\"\npolygon = [[0, 0], [1, 0], [0, 1]]\n",
               "28: name: 201 characters, more than 200"},
        BadKey{"a stack above 600 m", body_with("H = 40", "H = 601"), "22: H: 601 is not above 0 and at most 600 m"},
        BadKey{"a mouth above 50 m", body_with("D = 1", "D = 50.5"), "23: D: 50.5 is not above 0 and at most 50 m"},
        BadKey{"a velocity above sound", body_with("w0 = 8", "w0 = 331"),
               "24: w0: 331 is not at least 0 and at most 330 m/s"},
        BadKey{"gas below -60 °C", body_with("Tg = 130", "Tg = -61"),
               "25: Tg: -61 is not at least -60 and at most 2000 °C"},
        BadKey{"gas above 2000 °C", body_with("Tg = 130", "Tg = 2000.5"),
               "25: Tg: 2000.5 is not at least -60 and at most 2000 °C"},
        BadKey{"a subnormal ПДК", body_with("pdk = 0.2", "pdk = 5e-324"),
               "16: pdk: 4.940656458e-324 is too small to compute with (0, or at least 2.225073859e-308)"},
        BadKey{"a negative rate", body_with("emissions", "emissions = { \"0301\" = -1 }"),
               "26: emissions.0301: -1 is not at least 0 and at most 1000000 g/s"},
        BadKey{"a rate that is no number", body_with("emissions", "emissions = { \"0301\" = nan }"),
               "26: emissions.0301: nan is not at least 0 and at most 1000000 g/s"},
        BadKey{"a grid beyond 2^31 nodes a side", body_with("step = 100", "step = 1e-7"),
               "13: step: the grid has more than 4000000 nodes along a side; take a larger step or a smaller grid"},
        BadKey{"a key given twice, quoted", body_with("eta = 1", "eta = 1\n\"A\" = 2"),
               "6:7: the key \"A\" is given twice in its table"},
        BadKey{"40 layers on 4 million nodes", many_layers(40, 2000),
               "13: step: the site needs about 25.3 GiB of memory (4000000 nodes × 40 substances and groups, with its "
               "outputs), more than the limit of 4.0 GiB; take a larger step, a smaller grid or fewer substances, or "
               "raise the limit with --memory-limit"}));

// The same text is accepted under the default limit and refused under a lower one, so it is the
// limit passed in that decides. The argument is in bytes: 256 shifted left by 20 bits is 256 MiB.
TEST(SiteReader, TheMemoryLimitIsTheCallersToRaise) {
  const std::string text = many_layers(3, 1001);  // about 500 MiB
  ASSERT_TRUE(parse_site_text(text, "s.toml").ok());
  const Result<SiteSet> low = parse_site_text(text, "s.toml", std::uint64_t{256} << 20);
  ASSERT_FALSE(low.ok());
  EXPECT_NE(low.error().find("more than the limit of 256 MiB"), std::string::npos) << low.error();
  // One layer of the largest grid fits the default.
  EXPECT_TRUE(parse_site_text(many_layers(1, 2000), "s.toml").ok());
}

// Three [[case]] entries of kBody's site.
std::string three_sites() {
  std::string text;
  for (const char* name : {"north", "south", "east"}) {
    // Every entry keeps the name "t" inside its site table, while the [[case]] around it has a
    // name of its own. The messages tested below list the names of the entries.
    std::string entry = site_headed("[site]");
    for (const char* table : {"[site]", "[grid]", "[[substance]]", "[[source]]"}) {
      const std::string from(table);
      // Single brackets mark a table and double ones a list of tables, and the prefix has to go
      // inside them: "[site]" becomes "[case.site]" and "[[substance]]" becomes
      // "[[case.substance]]".
      entry.replace(entry.find(from), from.size(),
                    from[1] == '[' ? "[[case." + from.substr(2) : "[case." + from.substr(1));
    }
    text += "[[case]]\nname = \"" + std::string(name) + "\"\n" + entry;
  }
  return text;
}

// With no choice made the first site in the file is shown and standard error names it and the
// others, yet the run succeeds. A site chosen by name gives no notice, and an unknown name ends
// with status 2 and the list of valid names.
TEST(SiteMap, OfAFileOfManySitesShowsTheOneChosenAndSaysWhichItShows) {
  TempDir dir("km-site-choose");
  write_file(dir.path() / "sites.toml", three_sites());
  // The headless run takes its keys from this file; Esc ends the program, so the test does not
  // wait for input.
  write_file(dir.path() / "esc.keys", "{Esc}\n");
  struct Choice {
    std::vector<std::string> extra;
    int status;
    std::string err;
  };
  for (const Choice& c : {Choice{{},
                                 0,
                                 "karmitas: sites.toml: showing the site 'north'; the others: 'south', 'east' (--site "
                                 "NAME chooses)\n"},
                          Choice{{"--site", "east"}, 0, ""},
                          Choice{{"--site", "west"},
                                 2,
                                 "karmitas: sites.toml: --site: no site named 'west' (its sites: 'north', 'south', "
                                 "'east')\n"}}) {
    RunOptions o;
    o.args = {"map", "sites.toml", "--headless", "--keys", "esc.keys"};
    o.args.insert(o.args.end(), c.extra.begin(), c.extra.end());
    // The run starts in the temporary directory and is given bare file names, which is why the
    // expected messages can say "sites.toml" without a path.
    o.workdir = dir.path().string();
    const RunResult run = run_binary(o);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace km::test
