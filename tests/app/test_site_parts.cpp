// A site over many machines: a file of one site computed in parts (run
// --part K/N, here four at once through GNU parallel) and joined by
// `karmitas merge` gives every file of one run; a file of several sites is
// split by whole sites; the merge refuses parts that do not make one site.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;

const std::string kSite = std::string(KARMITAS_SOURCE_DIR) + "/examples/site_boiler_house.toml";
const std::string kSmallSite = std::string(KARMITAS_SOURCE_DIR) + "/tests/site_map/data/one_source.toml";
// One fixed time for the runs through run_in and for the command line given to parallel, so that
// dates do not tell the single run from the merged parts.
constexpr const char* kEpoch = "1700000000";

// The binary starts in `dir`, so relative names such as "whole" or "parts/..." land there, and
// messages quote them as given, without the temporary directory's path.
test::RunResult run_in(const fs::path& dir, std::vector<std::string> args) {
  test::RunOptions options;
  options.args = std::move(args);
  options.workdir = dir.string();
  options.env = {{"SOURCE_DATE_EPOCH", kEpoch}};
  return test::run_binary(options);
}

// Walks PATH entry by entry. An empty entry leaves the bare program name, which is looked up in
// the current directory, as a shell does.
bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  // `<=` lets an empty entry after a trailing colon be visited too. For "/bin:/usr" (size 9) the
  // entries are [0, 4) and [5, 9); then start becomes 10 and the loop ends. The min turns npos for
  // the last entry into the size.
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    // With an error code, `exists` does not throw on a directory that cannot be read; the entry
    // counts as not holding the program.
    std::error_code error;
    if (fs::exists(fs::path(dirs.substr(start, end - start)) / program, error)) return true;
    start = end + 1;
  }
  return false;
}

// A file's bytes, less what differs between two whole runs of the same site
// too: cairo numbers its surfaces over the process (the maps are drawn on
// several threads) and dates a PDF with the current time.
std::string comparable(const fs::path& file) {
  std::string bytes = test::read_file(file);
  // Both the definition of a surface and the references to it lose their number, so "surface12"
  // and "surface7" each become "surface" and the rest of the drawing is still compared.
  if (file.extension() == ".svg") bytes = std::regex_replace(bytes, std::regex("surface[0-9]+"), "surface");
  if (file.extension() == ".pdf")
    bytes = std::regex_replace(bytes, std::regex("/CreationDate \\(D:[0-9]+Z\\)"), "/CreationDate ()");
  return bytes;
}

std::map<std::string, std::string> files_below(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = comparable(e.path());
  return out;
}

// The names are compared first, so a missing or extra file shows up as a difference of two lists.
// That ASSERT returns from this helper on a mismatch, which keeps `b.at(name)` from throwing, but
// it does not end the calling test.
void expect_same_files(const fs::path& whole, const fs::path& merged) {
  const std::map<std::string, std::string> a = files_below(whole), b = files_below(merged);
  std::vector<std::string> names_a, names_b;
  for (const auto& [name, bytes] : a) names_a.push_back(name);
  for (const auto& [name, bytes] : b) names_b.push_back(name);
  ASSERT_EQ(names_a, names_b);
  for (const auto& [name, bytes] : a) EXPECT_TRUE(bytes == b.at(name)) << name << " differs from the single run's";
}

TEST(SiteParts, FourPartsThroughGnuParallelMergeIntoTheSingleRunsFiles) {
  if (!on_path("parallel")) GTEST_SKIP() << "GNU parallel (Debian's parallel) is not installed";
  test::TempDir dir("karmitas-parts");
  const test::RunResult whole = run_in(dir.path(), {"run", kSite, "--out", "whole", "--json", "--xlsx"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  // This goes through a shell and not run_in, so it sets the directory and the epoch itself.
  // parallel puts 1 to 4 in place of {}, giving --part 1/4 to 4/4, and exits with zero only if
  // every job did. The jobs' output goes to parallel.txt for the failure message. --json and
  // --xlsx are left to the merge, as a part of one site refuses them.
  const std::string command = "cd '" + dir.path().string() + "' && SOURCE_DATE_EPOCH=" + kEpoch +
                              " parallel --will-cite -j4 '" + KARMITAS_BINARY + "' run '" + kSite +
                              "' --part {}/4 --out parts ::: 1 2 3 4 > parallel.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << test::read_file(dir.path() / "parallel.txt");
  std::vector<std::string> args = {"merge"};
  // Given in any order.
  for (const int k : {3, 1, 4, 2}) args.push_back("parts/site.part-" + std::to_string(k) + "-of-4");
  for (const char* option : {"--out", "merged", "--json", "--xlsx"}) args.push_back(option);
  const test::RunResult merged = run_in(dir.path(), args);
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, whole.out) << "the JSON";
  EXPECT_EQ(merged.err, whole.err);
  // Makes sure the single run wrote the zones at all, so that the comparison below covers them.
  ASSERT_TRUE(fs::exists(dir.path() / "whole" / "zones.csv"));
  expect_same_files(dir.path() / "whole", dir.path() / "merged");
}

TEST(SiteParts, AFileOfSeveralSitesIsSplitByWholeSites) {
  test::TempDir dir("karmitas-parts");
  // Three sites as [[case]] entries, made of the small site.
  std::string entries;
  for (const char* name : {"a", "b", "c"}) {
    std::string text = test::read_file(kSmallSite);
    // Moves the site's tables under the current [[case]] entry: "[[x]]" becomes "[[case.x]]", and
    // the next line turns "[x]" into "[case.x]". The second pattern wants a word character
    // straight after the first bracket, so it leaves the double-bracket headers alone. `multiline`
    // lets ^ match at each line, not just at the start of the text.
    text = std::regex_replace(text, std::regex("^\\[\\[(\\w+)\\]\\]", std::regex::multiline), "[[case.$1]]");
    text = std::regex_replace(text, std::regex("^\\[(\\w+)\\]", std::regex::multiline), "[case.$1]");
    text = std::regex_replace(text, std::regex("name = \"Одна труба\""), std::string("name = \"Труба ") + name + "\"");
    entries += std::string("[[case]]\nname = \"") + name + "\"\n" + text + "\n";
  }
  test::write_file(dir.path() / "sites.toml", entries);
  const test::RunResult whole = run_in(dir.path(), {"run", "sites.toml", "--out", "whole", "--json"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::string joined;
  // Both parts write into the same directory, and no merge follows. Their standard outputs, joined
  // in part order, must equal the whole run's JSON, so the split has to keep the order of the
  // sites.
  for (const char* k : {"1/2", "2/2"}) {
    const test::RunResult part = run_in(dir.path(), {"run", "sites.toml", "--out", "split", "--json", "--part", k});
    ASSERT_EQ(part.status, 0) << part.err;
    joined += part.out;
  }
  EXPECT_EQ(joined, whole.out);
  expect_same_files(dir.path() / "whole", dir.path() / "split");
  // A part writes only its own sites: site a in part 1 of 2 (sites 0 to 1 of 3), b and c in part 2.
  const test::RunResult first = run_in(dir.path(), {"run", "sites.toml", "--out", "first", "--part", "1/2"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(fs::exists(dir.path() / "first" / "a" / "field.csv"));
  EXPECT_FALSE(fs::exists(dir.path() / "first" / "b"));
}

TEST(SiteParts, TheMergeRefusesPartsThatDoNotMakeOneSite) {
  test::TempDir dir("karmitas-parts");
  const fs::path d = dir.path();
  std::string other = test::read_file(kSmallSite);
  // The size is in bytes, which for these Cyrillic letters is more than the number of characters.
  // If the name were gone from the data file, `find` would give npos and `replace` would throw, so
  // the test cannot go on with an unchanged site.
  other.replace(other.find("Одна труба"), std::string("Одна труба").size(), "Другая труба");
  test::write_file(d / "other.toml", other);
  for (const char* k : {"1/3", "2/3", "3/3"})
    ASSERT_EQ(run_in(d, {"run", kSmallSite, "--part", k, "--out", "parts"}).status, 0);
  ASSERT_EQ(run_in(d, {"run", "other.toml", "--part", "2/3", "--out", "other"}).status, 0);
  ASSERT_EQ(run_in(d, {"run", kSmallSite, "--part", "2/2", "--out", "halves"}).status, 0);
  std::string damaged = test::read_file(d / "parts" / "site.part-2-of-3");
  // One flipped bit in the middle keeps the length, so the size of the file gives nothing away.
  // "short" is the other kind of damage, a file cut to its first third.
  damaged[damaged.size() / 2] ^= 1;
  test::write_file(d / "damaged", damaged);
  test::write_file(d / "short", damaged.substr(0, damaged.size() / 3));

  const std::string p1 = "parts/site.part-1-of-3", p2 = "parts/site.part-2-of-3", p3 = "parts/site.part-3-of-3";
  // Expected lines leave out the "karmitas: " prefix and the newline, which the loop adds. Where
  // parts disagree, the first one given is the reference the message names. A full set with one
  // part repeated is still refused, and a part with another N is reported as such, not as a
  // missing part 2.
  const struct {
    std::vector<std::string> parts;
    std::string err;  // the whole line
  } cases[] = {
      {{p1, "other/site.part-2-of-3", p3},
       "other/site.part-2-of-3: a part of another site than " + p1 + " (site 'Одна труба' of " + kSmallSite + ")"},
      {{p1, p2, p2, p3}, p2 + ": part 2 of 3 is given twice (also as " + p2 + ")"},
      {{p3, p1}, "part 2 of 3 of site 'Одна труба' is missing: the merge takes all 3"},
      {{p1}, "parts 2, 3 of 3 of site 'Одна труба' are missing: the merge takes all 3"},
      {{p1, "halves/site.part-2-of-2", p3},
       "halves/site.part-2-of-2: a part of 2, " + p1 + " of 3: the parts of one split have one N"},
      {{p1, "damaged", p3}, "damaged: a damaged site part file (its checksum does not match its contents)"},
      {{p1, "short", p3}, "short: a damaged site part file (its checksum does not match its contents)"},
      {{kSmallSite}, kSmallSite + ": not a site part file (karmitas run SITE.toml --part K/N writes them)"},
      {{p1, "missing", p3}, "missing: cannot read: No such file or directory"},
  };
  // All cases share the output name "merged", so a refused merge that created it would fail its
  // own check and those of the later cases. Standard output must stay empty even though --json is
  // asked for.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"merge"};
    args.insert(args.end(), c.parts.begin(), c.parts.end());
    args.insert(args.end(), {"--out", "merged", "--json"});
    const test::RunResult r = run_in(d, args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, "karmitas: " + c.err + "\n");
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_FALSE(fs::exists(d / "merged")) << c.err << ": nothing is written";
  }
  // A part's outputs are the merge's: what would write them is refused with the part.
  const test::RunResult json = run_in(d, {"run", kSmallSite, "--part", "1/3", "--json", "--xlsx"});
  EXPECT_EQ(json.status, 2);
  EXPECT_EQ(json.err,
            "karmitas: --json, --xlsx with --part of a file of one site: a part writes only DIR/site.part-K-of-N; "
            "give them to 'karmitas merge'\n");
}

}  // namespace
}  // namespace km
