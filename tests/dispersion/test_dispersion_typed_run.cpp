// The whole dispersion calculation in-process: the golden case typed into
// the form, the results screen closed with a key, the report on disk.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "core/dispersion/dispersion_report.h"
#include "dispersion/smog.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::read_file;

TEST(DispersionTypedRun, GoldenCaseTypedIntoTheFormWritesTheGoldenReport) {
  test::TempDir scratch("km-dispersion-run");
  const fs::path old_dir = fs::current_path();
  fs::current_path(scratch.path());

  const std::string keys =
      "20{Enter}80{Enter}"                                                        // emission rates
      "120{Enter}7.2{Enter}18.2{Enter}6.5{Enter}115{Enter}6.02{Enter}140{Enter}"  // page 1
      "1.4{Enter}160{Enter}1{Enter}200{Enter}25{Enter}20{Enter}"                  // page 2
      "{Space}";                                                                  // closes the results
  test::ScreenHarness h(keys);
  const auto exit = h.run(run_dispersion_calculation);
  const std::string report = read_file(kDispersionReportName);
  fs::current_path(old_dir);

  EXPECT_FALSE(exit) << "run_dispersion_calculation ended the program";
  EXPECT_EQ(h.machine.codes_left(), 0u);
  EXPECT_EQ(h.state.dispersion_done, 1);
  EXPECT_EQ(report, read_file(fs::path(KARMITAS_SOURCE_DIR) / "tests/dispersion/golden/typed_case.out"));
}

}  // namespace
}  // namespace km
