// The main screens as whole images: the program runs headless on a key
// script that ends where the screen waits for its next key, and its last
// shot must equal tests/screens/golden/NAME.png colour index for colour
// index. Regenerate the goldens with tools/update_screen_goldens.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases/worked_examples.h"
#include "golden_image.h"
#include "test_support.h"

namespace km::test {
namespace {

std::string typed(const std::vector<std::string>& values) {
  std::string keys;
  for (const std::string& v : values) keys += v + "{Enter}";
  return keys;
}

// The logo removed; the main menu opens with "СПРАВКА" highlighted.
const std::string kMenu = "{Space}";
const std::string kEmissionForm = kMenu + "{Down}{Enter}{Enter}";
const std::string kDispersionQuestion = kMenu + "{Down}{Enter}{Down}{Enter}";
const std::string kDispersionForm = kDispersionQuestion + "Y";

// The worked examples as typed (examples/worked_examples.json), fields
// [from, to) of a form's texts.
std::string typed_fields(const std::vector<std::string>& texts, std::size_t from, std::size_t to) {
  return typed(std::vector<std::string>(texts.begin() + from, texts.begin() + to));
}
const std::vector<std::string>& kEmissionTexts = worked_examples().emission_typed;
const std::vector<std::string>& kDispersionTexts = worked_examples().dispersion_typed;

// The emission form page by page (the method code last on page 1).
std::string emission_page1(int metod) { return typed_fields(kEmissionTexts, 0, 6) + typed({std::to_string(metod)}); }
const std::string kEmissionPage2 = typed_fields(kEmissionTexts, 7, 14);
std::string emission_page3(const std::string& tertiary_air) {
  return typed_fields(kEmissionTexts, 14, 17) + typed({tertiary_air}) + typed_fields(kEmissionTexts, 18, 21);
}
const std::string kEmissionPage4Before45 = typed_fields(kEmissionTexts, 21, 25);
std::string emission_case(int metod, const std::string& tertiary_air) {
  return kEmissionForm + emission_page1(metod) + kEmissionPage2 + emission_page3(tertiary_air) +
         kEmissionPage4Before45 + typed_fields(kEmissionTexts, 25, 26);
}

// The dispersion form: the two rates, page 1, page 2 before its last field.
const std::string kRates = typed_fields(kDispersionTexts, 0, 2);
const std::string kDispersionPage1 = typed_fields(kDispersionTexts, 2, 9);
const std::string kDispersionPage2Before26 = typed_fields(kDispersionTexts, 9, 14);
const std::string kDispersionField26 = typed_fields(kDispersionTexts, 14, 15);

struct ScreenCase {
  const char* name;  // the golden's file name without ".png"
  std::string keys;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ScreenCase> kScreens = {
    {"logo", ""},
    {"main_menu", kMenu},
    {"calculation_menu", kMenu + "{Down}{Enter}"},
    {"about", kMenu + "{Enter}"},
    {"help", kMenu + "{Down}{Down}{Enter}"},
    {"emission_page1", kEmissionForm},
    {"emission_page2", kEmissionForm + emission_page1(1)},
    {"emission_page3", kEmissionForm + emission_page1(1) + kEmissionPage2},
    {"emission_page4", kEmissionForm + emission_page1(1) + kEmissionPage2 + emission_page3("0")},
    {"emission_last_field",
     kEmissionForm + emission_page1(1) + kEmissionPage2 + emission_page3("0") + kEmissionPage4Before45},
    // Richter's method refuses 40 % tertiary air.
    {"impossible_calculation", emission_case(2, "40")},
    // VTI: the diagnostic line waits for a key before the results.
    {"emission_results_vti", emission_case(1, "0") + "{Enter}"},
    {"emission_results_richter", emission_case(2, "0")},
    {"dispersion_question", kDispersionQuestion},
    {"dispersion_rates", kDispersionForm},
    {"dispersion_page1", kDispersionForm + kRates},
    {"dispersion_page2", kDispersionForm + kRates + kDispersionPage1},
    {"dispersion_last_field", kDispersionForm + kRates + kDispersionPage1 + kDispersionPage2Before26},
    {"dispersion_results", kDispersionForm + kRates + kDispersionPage1 + kDispersionPage2Before26 + kDispersionField26},
};

class ScreenGolden : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenGolden, LastShotMatchesTheGolden) {
  const ScreenCase& c = GetParam();
  const RunResult run = run_karmitas(c.keys);
  ASSERT_EQ(run.status, 3) << "the script must end with the program waiting for a key\n" << run.err;
  ASSERT_FALSE(run.shots.empty());
  const std::filesystem::path golden =
      std::filesystem::path(KARMITAS_SOURCE_DIR) / "tests/screens/golden" / (std::string(c.name) + ".png");
  EXPECT_TRUE(matches_golden(run.shots.back(), golden));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGolden, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace km::test
