// Two runs of the same site or cases, on one thread and on several, write
// the same bytes in every output directory; with SOURCE_DATE_EPOCH every
// date the outputs print and keep is that one, without it no PDF keeps a
// creation date.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// Keys are paths relative to `dir`, so trees under two different temporary directories can be
// compared name by name. Only regular files enter the map, so an empty directory goes unnoticed.
std::map<std::string, std::string> files_below(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
  return files;
}

// 25.12.2026 09:40 UTC.
constexpr const char* kEpoch = "1798191600";

// A `nullopt` epoch stands for a run without SOURCE_DATE_EPOCH, which the last part of the date
// test needs.
RunResult run_into(const fs::path& out, std::vector<std::string> args, const char* jobs,
                   std::optional<std::string> epoch) {
  RunOptions run;
  run.args = std::move(args);
  for (const char* more : {"--out", out.c_str(), "--jobs", jobs}) run.args.push_back(more);
  run.env = {{"SOURCE_DATE_EPOCH", std::move(epoch)}};
  return run_binary(run);
}

struct Outputs {
  const char* what;
  std::vector<std::string> args;
};

TEST(SameBytes, TwoRunsOnOneThreadAndOnFourWriteTheSameFiles) {
  const std::string examples = std::string(KARMITAS_SOURCE_DIR) + "/examples/";
  for (const Outputs& o : {Outputs{"site", {"run", examples + "site_boiler_house.toml", "--xlsx"}},
                           Outputs{"cases", {"run", examples + "load_variants.toml", "--documents", "--xlsx"}}}) {
    TempDir one, four;
    const RunResult a = run_into(one.path(), o.args, "1", kEpoch), b = run_into(four.path(), o.args, "4", kEpoch);
    ASSERT_EQ(a.status, 0) << o.what << ": " << a.err;
    ASSERT_EQ(b.status, 0) << o.what << ": " << b.err;
    const auto first = files_below(one.path()), second = files_below(four.path());
    // Keeps the comparison from passing on two empty or nearly empty directories.
    EXPECT_GT(first.size(), 5u) << o.what;
    for (const auto& [name, bytes] : first) {
      const auto other = second.find(name);
      ASSERT_NE(other, second.end()) << o.what << ": " << name;
      // EXPECT_TRUE on the comparison, not EXPECT_EQ, so that a failure prints the file's name and
      // not the whole bytes of a PDF or workbook.
      EXPECT_TRUE(bytes == other->second) << o.what << ": " << name << " differs";
    }
    // The loop finds only files that the four-thread run lacks or writes differently. With every
    // name of `first` present in `second`, equal sizes also rule out extra files there.
    EXPECT_EQ(first.size(), second.size()) << o.what;
  }
}

TEST(SameBytes, SourceDateEpochIsTheDateEveryOutputPrintsAndKeeps) {
  const std::string examples = std::string(KARMITAS_SOURCE_DIR) + "/examples/";
  TempDir site, cases;
  ASSERT_EQ(run_into(site.path(), {"run", examples + "site_boiler_house.toml"}, "2", kEpoch).status, 0);
  EXPECT_NE(read_file(site.path() / "site.html").find("25.12.2026"), std::string::npos);
  EXPECT_NE(read_file(site.path() / "site.gpkg").find("2026-12-25"), std::string::npos);
  // The stamp is kEpoch in UTC down to the second: 2026-12-25, 09:40:00, Z. A local time zone
  // leaking into the PDF would change the hour and fail here.
  for (const char* pdf : {"site.pdf", "map-0301.pdf"})
    EXPECT_NE(read_file(site.path() / pdf).find("/CreationDate (20261225094000Z)"), std::string::npos) << pdf;
  ASSERT_EQ(run_into(cases.path(), {"run", examples + "load_variants.toml", "--documents"}, "2", kEpoch).status, 0);
  EXPECT_NE(read_file(cases.path() / "full" / "vybros.html").find("25.12.2026 09:40"), std::string::npos);

  TempDir undated;
  ASSERT_EQ(run_into(undated.path(), {"run", examples + "site_boiler_house.toml"}, "2", std::nullopt).status, 0);
  // The key itself must be absent, whatever date it might hold, since the clock's time would make
  // two runs differ.
  for (const char* pdf : {"site.pdf", "map-0301.pdf"})
    EXPECT_EQ(read_file(undated.path() / pdf).find("/CreationDate"), std::string::npos) << pdf;
}

}  // namespace
}  // namespace km::test
