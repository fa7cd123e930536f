// `karmitas run`: the reports byte for byte as the forms write them, the
// output layout of one case and of [[case]] entries, JSON Lines, CSV, PNG,
// UTF-8 reports, and a refused case among others.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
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
  // Also the test's name suffix, so it may hold only letters, digits and underscores and must
  // differ from the other rows' names.
  const char* name;
  std::string keys;
  std::string toml;
  // The file name looked for in the working directory of both runs, the typed one and the batch
  // one.
  const char* report;
  const char* golden;  // under tests/
};

// GoogleTest finds this by argument-dependent lookup and prints the short name in its messages,
// not the bytes of the structure.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

// One instance per TypedCase: the same values go in by keys and by case file, and each way has to
// produce the golden report.
class TypedGolden : public ::testing::TestWithParam<TypedCase> {};

// The key script with decimal commas for points, as a Russian keyboard types.
std::string with_commas(std::string keys) {
  // Replaces each point in the whole script, which is harmless only while no key code in braces
  // contains one. A typed 0.5 becomes 0,5.
  std::replace(keys.begin(), keys.end(), '.', ',');
  return keys;
}

// Three texts are compared through one of them: the report from keys must equal both the batch
// report and the golden file. Comparing the two runs alone would miss a change that altered both
// in the same way.
TEST_P(TypedGolden, KeyScriptAndCaseFileWriteTheSameReport) {
  const TypedCase& c = GetParam();
  const RunResult typed_run = run_karmitas(c.keys);
  ASSERT_EQ(typed_run.status, 0) << typed_run.err;

  // The batch run gets a fresh directory of its own, so the report read there cannot be the one
  // the typed run left in its own working directory.
  TempDir dir("km-batch-typed");
  write_file(dir.path() / "case.toml", c.toml);
  const RunResult batch = run_cases(dir.path(), {"case.toml"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  // A status of 0 is not enough here: an accepted case must also leave the error output empty.
  EXPECT_EQ(batch.err, "");

  const std::string from_keys = read_file(typed_run.workdir / c.report);
  EXPECT_EQ(read_file(dir.path() / c.report), from_keys);
  EXPECT_EQ(from_keys, read_file(fs::path(KARMITAS_SOURCE_DIR) / "tests" / c.golden));
}

// GoogleTest evaluates this list when it registers the tests in InitGoogleTest, after static
// initialization, so the dispersion strings defined in another source file are already built. The
// two comma rows change only the keys: their case files keep decimal points, as TOML requires, and
// they share the golden files of the plain rows.
INSTANTIATE_TEST_SUITE_P(
    Reports, TypedGolden,
    ::testing::Values(
        TypedCase{"vti", emission_keys(1), emission_toml(1), "vybros.out", "emission/golden/vybros_vti.out"},
        TypedCase{"richter", emission_keys(2), emission_toml(2), "vybros.out", "emission/golden/vybros_richter.out"},
        TypedCase{"dispersion", kDispersionKeys, kDispersionToml, "rasseiv.out", "dispersion/golden/typed_case.out"},
        TypedCase{"vti_typed_with_commas", with_commas(emission_keys(1)), emission_toml(1), "vybros.out",
                  "emission/golden/vybros_vti.out"},
        TypedCase{"dispersion_typed_with_commas", with_commas(kDispersionKeys), kDispersionToml, "rasseiv.out",
                  "dispersion/golden/typed_case.out"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

std::vector<nlohmann::json> json_lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  // Each line has to be a complete JSON document; a blank or broken line makes parse throw, which
  // fails the calling test. Empty output gives an empty vector.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// One run with all the output options on, checked from the outside in: the directories, the files
// in each, then the contents of the JSON, CSV and PNG for the case "full".
TEST(BatchRun, EntriesGetADirectoryEachAndEveryOutputAsked) {
  TempDir dir("km-batch-entries");
  const RunResult run =
      run_cases(dir.path(), {example("load_variants.toml").string(), "--out", "out", "--json", "--csv", "--png"});
  ASSERT_EQ(run.status, 0) << run.err;
  // This list is sorted by name, while the JSON lines follow the order of the cases: "half" is
  // second here but is the third line of the output.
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
  // Read back as float and compared exactly: the printed number must have enough digits to restore
  // the same 32-bit value. A comparison as double with 111.1111 could fail on the rounding alone.
  EXPECT_EQ(full["emission"]["inputs"]["Bp"].get<float>(), 111.1111f) << "the stored 32-bit value";
  EXPECT_EQ(full["emission"]["results"]["Mno2"]["unit"], "g/s");
  EXPECT_NEAR(full["emission"]["results"]["Mno2"]["value"].get<double>(), 278.16, 0.01);
  EXPECT_EQ(full["emission"]["ground_level"]["Cno2"]["limit"].get<float>(), 0.085f);
  EXPECT_EQ(full["emission"]["ground_level"]["Cno2"]["over_limit"], false);
  EXPECT_NEAR(full["emission"]["toxicity_percent"]["Cno2"].get<double>(), 68.88, 0.01);
  EXPECT_EQ(full["dispersion"]["rates_from_emission"], true);
  // The file's own rates are not what counts here: the dispersion input must be the very number
  // that the emission part reported, with no tolerance for rounding on the way.
  EXPECT_EQ(full["dispersion"]["inputs"]["Mno2"], full["emission"]["results"]["Mno2"]["value"]);
  EXPECT_EQ(full["dispersion"]["results"]["xm"]["unit"], "m");
  EXPECT_EQ(full["dispersion"]["profiles"]["along"]["x"].size(), 21u);
  EXPECT_EQ(full["dispersion"]["profiles"]["across"]["Cyu"].size(), 21u);

  const std::string csv = read_file(dir.path() / "out/full/profiles.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "x,Cx,Cxu,y,Cy,Cyu");
  // One header and 21 profile points make 22 line ends, so the last row must end with a newline
  // too.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 22);

  const auto picture = read_png_indices((dir.path() / "out/full/rasseiv.png").string());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 640);
  EXPECT_EQ(picture->height, 480);
  // Rows are stored one after another, 640 pixels each, so the pixel at x = 620, y = 300 has index
  // 300 * 640 + 620 = 192620. The size checks above do not stop the test, so a smaller picture
  // would be read out of range here.
  EXPECT_EQ(picture->pixels[static_cast<std::size_t>(300 * 640 + 620)], 7) << "the grey results panel";
}

// Compares only the clock's corner, 80 by 24 pixels, with a golden screen, then checks that an
// hour beyond 23 is refused with status 2 and the exact message.
TEST(BatchRun, PicturesShowTheClockAsked) {
  TempDir dir("km-batch-clock");
  ASSERT_EQ(run_cases(dir.path(), {example("emission_vti.toml").string(), "--png", "--clock", "10:00"}).status, 0);
  const auto picture = read_png_indices((dir.path() / "vybros.png").string());
  const auto golden =
      read_png_indices((fs::path(KARMITAS_SOURCE_DIR) / "tests/screens/golden/emission_results_vti.png").string());
  // Either picture may be absent if it could not be read, and the loop below dereferences both.
  ASSERT_TRUE(picture && golden);
  // The status bar's clock box, as the screen shows 10:00.
  for (int y = 456; y < 480; ++y)
    for (int x = 560; x < 640; ++x) {
      // The same row-by-row index as in the picture's storage; the first differing pixel ends the
      // test, so a wrong clock gives one message instead of up to 1920.
      const auto at = static_cast<std::size_t>(y * 640 + x);
      ASSERT_EQ(picture->pixels[at], golden->pixels[at]) << "at (" << x << ", " << y << ")";
    }

  const RunResult bad = run_cases(dir.path(), {example("emission_vti.toml").string(), "--png", "--clock", "25:00"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "karmitas: --clock takes a time of day HH:MM from 0:00 to 23:59, not '25:00'\n");
}

// Unlike a file of several entries, a single case gets no subdirectory under --out. The same case
// is written in both encodings, and the UTF-8 report must be exactly the conversion of the CP866
// one.
TEST(BatchRun, OneCaseWritesIntoTheDirectoryItselfInTheEncodingAsked) {
  TempDir dir("km-batch-one");
  ASSERT_EQ(run_cases(dir.path(), {example("emission_vti.toml").string(), "--out", "cp"}).status, 0);
  ASSERT_EQ(
      run_cases(dir.path(), {example("emission_vti.toml").string(), "--out", "utf", "--encoding", "utf-8"}).status, 0);
  EXPECT_EQ(entries(dir.path() / "cp"), std::vector<std::string>{"vybros.out"});
  const std::string cp866 = read_file(dir.path() / "cp/vybros.out");
  EXPECT_EQ(read_file(dir.path() / "utf/vybros.out"), cp866_to_utf8(cp866));
  // Guards against two empty or meaningless reports that would agree with each other: the known
  // NOx figure must be in the text.
  EXPECT_NE(cp866.find("278.16"), std::string::npos);
}

// Spoils one of three cases and checks that its refusal reaches the error output, the exit status
// and the JSON, while another case still writes its reports.
TEST(BatchRun, ARefusedCaseSaysWhyAndTheOthersGoOn) {
  TempDir dir("km-batch-refused");
  std::string text = read_file(example("load_variants.toml"));
  // Richter's method has no coefficients for 40 % tertiary air.
  const std::size_t half = text.find("name = \"half\"");
  // Searching from the entry's name changes that entry and not an earlier one. The counts 9 and 7
  // are the lengths of the texts replaced. If a text is not found, replace throws and the test
  // fails instead of running an unchanged case.
  text.replace(text.find("metod = 1", half), 9, "metod = 2");
  text.replace(text.find("Vtr = 0", half), 7, "Vtr = 40");
  write_file(dir.path() / "cases.toml", text);
  const RunResult run = run_cases(dir.path(), {"cases.toml", "--json"});
  // Status 4 reports that a case was refused, even though the others were computed.
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err.rfind("karmitas: cases.toml: case half: emission: Vtr: ", 0), 0u) << run.err;
  // The refusal carries over: dispersion takes its rates from the emission part, so without those
  // results it is refused as well, under its own key.
  EXPECT_NE(run.err.find("karmitas: cases.toml: case half: dispersion: Mno2: no emission results"), std::string::npos)
      << run.err;
  // An empty list comes back both for an empty directory and for a missing one, so this asserts
  // only that no report was left.
  EXPECT_EQ(entries(dir.path() / "half"), std::vector<std::string>{});
  EXPECT_EQ(entries(dir.path() / "full"), (std::vector<std::string>{"rasseiv.out", "vybros.out"}));
  const std::vector<nlohmann::json> lines = json_lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  // The refused case keeps its place in the output: "half" is the third entry, and three lines are
  // still written.
  EXPECT_EQ(lines[2]["refused"], true);
  EXPECT_EQ(lines[2]["emission"]["refused"]["key"], "Vtr");
}

// The table of one calculation of an example file, with the line of `key`
// set to `value` (appended when the example lacks the key).
std::string example_table(const char* file, const std::string& key, const std::string& value) {
  // The cut text starts with the newline that ends the header, so that even the table's first key
  // has a newline before it and the search below can find it. That newline is dropped on return.
  std::string text = read_file(example(file));
  text = text.substr(text.find('\n', text.find("\n[") + 1));  // from the line end of the table's header
  // The newline before and the " =" after make the match a whole key: "a" finds neither "a1 =" nor
  // "alfa =".
  const std::size_t at = text.find("\n" + key + " =");
  // Appending works only if the text ends with a newline and the wanted table is the last one in
  // the file.
  if (at == std::string::npos) return text.substr(1) + key + " = " + value + "\n";
  const std::size_t end = text.find('\n', at + 1);
  // Replaces from the key's first letter up to the line end, which stays. A comment after the old
  // value goes with it.
  return text.replace(at + 1, end - at - 1, key + " = " + value).substr(1);
}

// Each field's physically impossible values are refused with the field's
// label and the key; values that are merely unusual still compute.
TEST(BatchRun, ImpossibleValuesOfEachFieldAreRefusedUnusualOnesCompute) {
  // One value put into an otherwise unchanged example, with the outcome expected.
  struct Row {
    bool emission;
    std::string key, value;
    std::string refused_key;  // empty: computes
    // Only a beginning: a label that stops at ": 0, " leaves the rest of the reason unchecked.
    std::string label;        // how the reason starts
  };
  // Some rows are in range by themselves and fail only together with the example's other values:
  // Ap = 99.5 is below 100, but nitrogen, sulphur and ash then add up to more than 100 %. The q4 =
  // 99.95 and dt = 500 rows work the same way, so they depend on the figures in the example files.
  const std::vector<Row> rows = {
      {true, "nk", "0", "nk", "КОЛИЧЕСТВО КОТЛОВ: 0, А ДОЛЖНО БЫТЬ НЕ МЕНЬШЕ 1"},
      {true, "Tag", "0", "Tag", "АДИАБАДНАЯ ТЕМПЕРАТУРА, град С: 0, А ДОЛЖНО БЫТЬ БОЛЬШЕ 0"},
      {true, "Bp", "0", "Bp", "РАСХОД ТОПЛИВА, кг/с: 0, "},
      {true, "Qpn", "0", "Qpn", "ТЕПЛОТВОРНАЯ СПОСОБНОСТЬ, кДж/кг: 0, "},
      {true, "Vg", "-1", "Vg", "ОБЪЕМ ГАЗОВ, м3/кг: -1, "},
      {true, "Np", "101", "Np", "СОДЕРЖАНИЕ АЗОТА В ТОПЛИВЕ, %: 101, А ДОЛЖНО БЫТЬ ОТ 0 ДО 100"},
      {true, "Sp", "150", "Sp", "СОДЕРЖАНИЕ СЕРЫ, %: 150, "},
      {true, "Ap", "-0.5", "Ap", "ЗОЛЬНОСТЬ ТОПЛИВА, %: -0.5, "},
      {true, "Ap", "99.5", "Ap", "ЗОЛЬНОСТЬ ТОПЛИВА, %: АЗОТ, СЕРА И ЗОЛА ВМЕСТЕ БОЛЬШЕ 100 %"},
      {true, "ag", "0", "ag", "ИЗБЫТКА ВОЗДУХА В ГОРЕЛКАХ: 0, "},
      {true, "a", "0", "a", "ИЗБЫТКА ВОЗДУХА В ТОПКЕ: 0, "},
      {true, "a1", "1.5", "a1", "ДОЛЯ ПЕРВИЧНОГО ВОЗДУХА: 1.5, А ДОЛЖНО БЫТЬ ОТ 0 ДО 1"},
      {true, "Vtr", "101", "Vtr", "ДОЛЯ ТРЕТИЧНОГО ВОЗДУХА, %: 101, "},
      {true, "dat", "-0.01", "dat", "ВЕЛИЧИНА ПРИСОСОВ В ТОПКУ: -0.01, А ДОЛЖНО БЫТЬ НЕ МЕНЬШЕ 0"},
      {true, "r", "101", "r", "СТЕПЕНЬ РЕЦИРКУЛЯЦИИ, %: 101, "},
      {true, "dW", "0", "dW", "ОТНОШЕНИЕ СКОРОСТЕЙ: 0, "},
      {true, "Dn", "0", "Dn", "НОМИНАЛЬНАЯ НАГРУЗКА, кг/с: 0, "},
      {true, "Df", "0", "Df", "ФАКТИЧЕСКАЯ НАГРУЗКА, кг/с: 0, "},
      {true, "nso21", "1.2", "nso21", "ДОЛЯ SO2 УЛАВЛИВАЕМАЯ ЗОЛОЙ: 1.2, "},
      {true, "q3", "100", "q3", "ПОТЕРЯ С ХИМ. НЕДОЖОГОМ, %: 100, А ДОЛЖНО БЫТЬ НЕ МЕНЬШЕ 0 И МЕНЬШЕ 100"},
      {true, "q4", "100", "q4", "ПОТЕРЯ С МЕХ. НЕДОЖОГОМ, %: 100, "},
      {true, "q4", "99.95", "q4", "ПОТЕРЯ С МЕХ. НЕДОЖОГОМ, %: ПОТЕРИ С НЕДОЖОГОМ ВМЕСТЕ 100 % И БОЛЕЕ"},
      {false, "Mno2", "-1", "Mno2", "ВЫБРОСЫ ОКСИДОВ АЗОТА, г/с: -1, А ДОЛЖНО БЫТЬ НЕ МЕНЬШЕ 0"},
      {false, "h", "0", "h", "ВЫСОТА ДЫМОВОЙ ТРУБЫ, м: 0, А ДОЛЖНО БЫТЬ БОЛЬШЕ 0"},
      {false, "d", "0", "d", "ДИАМЕТР УСТЬЯ ТРУБЫ, м: 0, "},
      {false, "w0", "0", "w0", "СКОРОСТЬ ГАЗОВ, м/с: 0, "},
      {false, "u", "0", "u", "СКОРОСТЬ ВЕТРА, м/с: 0, "},
      {false, "dt", "0", "dt", "РАЗНОСТЬ ТЕМПЕРАТУР, град. С: 0, "},
      {false, "dt", "500", "dt", "РАЗНОСТЬ ТЕМПЕРАТУР, град. С: ВОЗДУХ ХОЛОДНЕЕ -273"},
      {false, "vw0", "0", "vw0", "ТЕОР.ОБЬЕМ ВОЗДУХА, м3/кг: 0, "},
      {false, "tuh", "-300", "tuh", "ТЕМПЕРАТУРА УХОД.ГАЗОВ, град. С: -300, А ДОЛЖНО БЫТЬ БОЛЬШЕ -273"},
      {false, "alfa", "0", "alfa", "КОЭФФИЦИЕНТ ИЗБЫТКА ВОЗДУХА ( УХОДЯЩИЕ ГАЗЫ ): 0, "},
      {false, "a", "0", "a", "КОЭФФИЦИЕНТ СТРАТИФИКАЦИИ: 0, "},
      {false, "bf", "0.5", "bf", "БЕЗРАЗМЕРНЫЙ КОЭФФИЦИЕНТ: 0.5, А ДОЛЖНО БЫТЬ НЕ МЕНЬШЕ 1 И МЕНЬШЕ 5"},
      {false, "bf", "5", "bf", "БЕЗРАЗМЕРНЫЙ КОЭФФИЦИЕНТ: 5, "},
      {false, "hx", "0", "hx", "ШАГ ПО Х, м: 0, "},
      {false, "hy", "0", "hy", "ШАГ ПО Y, м: 0, "},
      {false, "n1", "100", "n1", "ЧИСЛО ТОЧЕК: 100, А ДОЛЖНО БЫТЬ ОТ 1 ДО 99"},
      // Unusual, not impossible.
      {true, "Sp", "6", "", ""},
      {true, "Ap", "60", "", ""},
      {true, "ag", "0.8", "", ""},
      {true, "dat", "0", "", ""},
      {true, "q4", "40", "", ""},
      {false, "Mso2", "0", "", ""},
      {false, "h", "400", "", ""},
      {false, "dt", "0.03", "", ""},
      {false, "bf", "4.9", "", ""},
      {false, "alfa", "0.9", "", ""},
      {false, "tuh", "-20", "", ""},
  };
  std::string text;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    // The name holds the row's index, c0, c1 and so on, which is how a message is traced back to
    // its row after the single run.
    text += "[[case]]\nname = \"c" + std::to_string(k) + "\"\n";
    text += r.emission ? "[case.emission]\n" + example_table("emission_vti.toml", r.key, r.value)
                       : "[case.dispersion]\n" + example_table("dispersion_a.toml", r.key, r.value);
  }
  TempDir dir("km-batch-limits");
  write_file(dir.path() / "cases.toml", text);
  const RunResult run = run_cases(dir.path(), {"cases.toml", "--no-reports"});
  // Status 4 is expected because some rows are refused; it does not tell which, so the loop below
  // looks at each row's message.
  ASSERT_EQ(run.status, 4) << run.err;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    // The colon after the number matters: without it the search for case c1 would also find c10.
    const std::string head =
        "karmitas: cases.toml: case c" + std::to_string(k) + ": " + (r.emission ? "emission: " : "dispersion: ");
    const std::size_t at = run.err.find(head);
    // A computing row must not appear in the error output under its calculation at all, so even a
    // mere notice would fail it.
    if (r.refused_key.empty()) {
      EXPECT_EQ(at, std::string::npos) << r.key << " = " << r.value << ": " << run.err;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << r.key << " = " << r.value;
    // Cuts out the rest of the message's line: from the end of the head to the next newline, whose
    // position is counted from the start of the whole output, hence both subtractions.
    const std::string line = run.err.substr(at + head.size(), run.err.find('\n', at) - at - head.size());
    // rfind from position 0 can match only at the start, so this tests that the line begins with
    // the key and the label.
    EXPECT_EQ(line.rfind(r.refused_key + ": " + r.label, 0), 0u) << line;
  }
}

}  // namespace
}  // namespace km::test
