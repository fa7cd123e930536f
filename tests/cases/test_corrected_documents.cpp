// The documents' corrected values read back from the HTML and the PDF
// (pdftotext) of real runs against values computed here from the formulas:
// carbon monoxide with the fuel, vanadium pentoxide from fuel oil only, NO2
// and NO apart against their own limits, one set of limits, t/year; the
// stack by МРР-2017 against the site calculation of a one-stack site; the
// reports unchanged; the optional keys kept by the forms' case file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "case_test_files.h"
#include "cases/case_reader.h"
#include "core/documents/stack_by_site_model.h"
#include "core/site/site_field.h"
#include "document_text.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The first `n` numbers after the `occurrence`-th (from 1) `label` of `text`.
std::vector<double> numbers_after(const std::string& text, const std::string& label, int occurrence, std::size_t n) {
  std::size_t at = std::string::npos;
  for (int k = 0; k < occurrence; ++k) {
    at = text.find(label, at == std::string::npos ? 0 : at + label.size());
    if (at == std::string::npos) {
      ADD_FAILURE() << "no " << occurrence << ". '" << label << "'";
      return {};
    }
  }
  static const std::regex number(R"(^-?[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?$)");
  std::vector<double> out;
  std::istringstream words(text.substr(at + label.size()));
  for (std::string w; out.size() < n && words >> w;)
    if (std::regex_match(w, number)) out.push_back(std::stod(w));
  return out;
}

// An oxide's share of Mno2 as its row's name gives it: "0.8·Mno2".
std::string share(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return std::string(text) + "·Mno2";
}

// A document value (five significant digits) against the value computed here.
void expect_value(double shown, double expected, const std::string& what) {
  EXPECT_NEAR(shown, expected, std::fabs(expected) * 6e-5 + 1e-12) << what;
}

struct DocumentCase {
  const char* name;
  std::string emission_keys;  // replacing the VTI example's lines
  std::string extra;          // appended to the file ([limits])
  double hours;               // 0: not given
  double no2_share, no_share;
  double no2_limit, no_limit;
  bool limits_from_case;
  int exceedances;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// The VTI example with some of its keys replaced or added.
std::string vti_with(const std::string& keys) {
  std::string text = read_file(example("emission_vti.toml"));
  std::istringstream lines(keys);
  for (std::string line; std::getline(lines, line);) {
    const std::string key = line.substr(0, line.find(' '));
    const std::size_t at = text.find("\n" + key + " = ");
    if (at == std::string::npos) {
      text.replace(text.find("[emission]\n"), 11, "[emission]\n" + line + "\n");
      continue;
    }
    text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
  }
  return text;
}

class CorrectedEmissionDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(CorrectedEmissionDocument, NumbersEqualTheFormulas) {
  const DocumentCase& t = GetParam();
  TempDir dir("km-corrected");
  write_file(dir.path() / "case.toml", vti_with(t.emission_keys) + t.extra);
  const RunResult run = run_cases(dir.path(), {"case.toml", "--out", "out", "--documents", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json line = nlohmann::json::parse(run.out);
  const auto& e = line["emission"];
  const auto input = [&](const char* key) { return e["inputs"][key].get<double>(); };
  const auto result = [&](const char* key) { return e["results"][key]["value"].get<double>(); };
  const double Bp = input("Bp"), Vg = input("Vg"), nk = input("nk"), q3 = input("q3"), q4 = input("q4"),
               Qpn = input("Qpn");
  const int topl = e["inputs"]["topl"].get<int>();
  // By hand: the CO yield (g/kg) with R by fuel, the rate with the fuel, the dilution g.
  const double R = topl == 1 ? 1.0 : topl == 2 ? 0.65 : 0.5;
  const double Cco = q3 * R * Qpn / 1013;
  const double Mco = Cco * Bp * (1 - q4 / 100) * nk;
  const double g = (148.4 / (200.0 * 200.0)) / std::cbrt(Bp * Vg * 120);
  const double Mno2 = result("Mno2");
  const double Mv2o5 = topl == 2 ? result("Mv2o5") : 0.0;
  const double no2 = t.no2_share * Mno2, no = t.no_share * Mno2;
  EXPECT_EQ(topl == 2, result("Mv2o5") > 0) << "the case has vanadium only with fuel oil";

  const std::string html = markup_undone(read_file(dir.path() / "out/vybros.html"));
  const std::string pdf = pdf_words(dir.path() / "out/vybros.pdf");
  const std::size_t per_row = t.hours > 0 ? 3 : 2;  // g/s, [t/year], mg/m³
  for (const std::string& text : {html, pdf}) {
    SCOPED_TRACE(&text == &html ? "HTML" : "PDF");
    const auto row = numbers_after(text, "Оксид углерода", 1, per_row);
    ASSERT_EQ(row.size(), per_row);
    expect_value(row[0], Mco, "Mco, g/s");
    if (t.hours > 0) expect_value(row[1], Mco * 3600 * t.hours / 1e6, "Mco, t/year");
    expect_value(row.back(), Mco / (Bp * Vg * nk) * 1000, "CO in the flue gas, mg/m³");
    // The oxides' names end with their share of Mno2 ("= 0.8·Mno2").
    const auto no2_row = numbers_after(text, "Азота диоксид NO2 (0301) = " + share(t.no2_share), 1, per_row);
    expect_value(no2_row[0], no2, "NO2, g/s");
    const auto no_row = numbers_after(text, "Азота оксид NO (0304) = " + share(t.no_share), 1, per_row);
    expect_value(no_row[0], no, "NO, g/s");
    const auto v_row = numbers_after(text, "Пентаоксид ванадия", 1, 1);
    expect_value(v_row[0], Mv2o5, "V2O5, g/s");
    EXPECT_EQ(text.find("не образуется") != std::string::npos, topl != 2);

    // Ground level: the concentration and its limit.
    const auto co_ground = numbers_after(text, "Оксид углерода", 2, 2);
    expect_value(co_ground[0], Mco * g / nk, "CO at ground level");
    const auto no2_ground = numbers_after(text, "Азота диоксид NO2 (0301) = " + share(t.no2_share), 2, 2);
    expect_value(no2_ground[0], no2 * g / nk, "NO2 at ground level");
    expect_value(no2_ground[1], t.no2_limit, "NO2's limit");
    const auto no_ground = numbers_after(text, "Азота оксид NO (0304) = " + share(t.no_share), 2, 2);
    expect_value(no_ground[0], no * g / nk, "NO at ground level");
    expect_value(no_ground[1], t.no_limit, "NO's limit");
    const auto v_ground = numbers_after(text, "Пентаоксид ванадия", 2, 1);
    expect_value(v_ground[0], Mv2o5 * g / nk, "V2O5 at ground level");

    int over = 0;
    for (std::size_t at = text.find("превышение"); at != std::string::npos; at = text.find("превышение", at + 1))
      ++over;
    EXPECT_EQ(over, t.exceedances);
    // One set of limits, named in the title block and in the toxicity diagram.
    const std::string by = t.limits_from_case ? "по ПДК, заданным в файле случая" : "по ПДК, принятым в программе";
    EXPECT_NE(text.find(by), std::string::npos);
    EXPECT_EQ(text.find(t.limits_from_case ? "принятым в программе" : "заданным в файле случая"), std::string::npos);
    EXPECT_EQ(text.find("Выбросы в т/год не рассчитаны") == std::string::npos, t.hours > 0);
    EXPECT_NE(text.find("Отличия от отчета программы 1990 г."), std::string::npos);
  }
  // The JSON: the 1990 values kept, the corrected ones beside them.
  EXPECT_NEAR(result("Mco"), Cco * (1 - q4 / 100) * nk, 1e-5 * result("Mco")) << "the 1990 Mco without Bp";
  const auto& corrected = e["corrected"]["substances"];
  EXPECT_NEAR(corrected["Mco"]["rate"].get<double>(), Mco, 1e-6 * Mco);
  EXPECT_NEAR(corrected["NO2"]["ground_level"].get<double>(), no2 * g / nk, 1e-6 * no2 * g);
  EXPECT_EQ(corrected["NO2"]["limit"].get<float>(), static_cast<float>(t.no2_limit));
  EXPECT_EQ(corrected["Mco"].contains("tonnes_per_year"), t.hours > 0);
  EXPECT_EQ(e["corrected"]["vanadium_formed"].get<bool>(), topl == 2);
}

INSTANTIATE_TEST_SUITE_P(
    Fuels, CorrectedEmissionDocument,
    ::testing::Values(DocumentCase{"coal_with_hours", "hours = 6000", "", 6000, 0.8, 0.13, 0.2, 0.4, false, 0},
                      // Fuel oil with sulphur: vanadium pentoxide; the case's NO2 and SO2 limits exceeded.
                      DocumentCase{"fuel_oil_with_limits", "topl = 2\nSp = 2.5\nAp = 0.1\nhours = 8760",
                                   "\n[limits]\nNO2 = 0.01\nCso2 = 0.3\n", 8760, 0.8, 0.13, 0.01, 0.4, true, 2},
                      // Gas with shares of its own, no hours.
                      DocumentCase{"gas_own_shares",
                                   "topl = 3\nSp = 1e-10\nAp = 1e-10\nnox_to_no2 = 0.7\nnox_to_no = 0.2", "", 0, 0.7,
                                   0.2, 0.2, 0.4, false, 0},
                      DocumentCase{"gas_with_limits", "topl = 3\nSp = 0\nAp = 0",
                                   "\n[limits]\nNO = 0.001\nCco = 0.01\n", 0, 0.8, 0.13, 0.2, 0.001, true, 2}));

TEST(CorrectedDocuments, TheReportsKeepTheir1990Values) {
  TempDir dir("km-corrected-reports");
  write_file(dir.path() / "case.toml", vti_with("hours = 6000\nnox_to_no2 = 0.7") + "\n[limits]\nNO2 = 0.01\n");
  ASSERT_EQ(run_cases(dir.path(), {"case.toml", "--out", "out", "--documents"}).status, 0);
  TempDir plain("km-corrected-plain");
  ASSERT_EQ(run_cases(plain.path(), {example("emission_vti.toml").string(), "--out", "out"}).status, 0);
  EXPECT_EQ(read_file(dir.path() / "out/vybros.out"), read_file(plain.path() / "out/vybros.out"));
}

TEST(CorrectedDocuments, FaultyOptionalKeysStopTheRunWithTheLine) {
  TempDir dir("km-corrected-bad");
  const struct {
    const char* line;
    std::string message;
  } faults[] = {
      {"hours = 0", "hours: a number above 0, at most 8784, is expected (h)"},
      {"hours = 9000", "hours: a number above 0, at most 8784, is expected (h)"},
      {"nox_to_no2 = 1.5", "nox_to_no2: a number from 0 to 1 is expected"},
      {"nox_to_no = \"0.1\"", "nox_to_no: a number is expected, not a string"},
      {"hourz = 10", "unknown key 'hourz' in [emission] (nearest known key: 'hours')"},
  };
  for (const auto& f : faults) {
    write_file(dir.path() / "case.toml", vti_with(f.line));
    const RunResult run = run_cases(dir.path(), {"case.toml", "--documents"});
    EXPECT_EQ(run.status, 2) << f.line;
    EXPECT_NE(run.err.find(f.message), std::string::npos) << run.err;
  }
}

// The forms' case file keeps the optional keys after a calculation.
TEST(CorrectedDocuments, TheFormsCaseFileKeepsTheOptionalKeys) {
  TempDir dir("km-corrected-forms");
  write_file(dir.path() / "case.toml", vti_with("hours = 7000\nnox_to_no = 0.1"));
  std::string keys = "{Space}{Down}{Enter}{Enter}";
  for (int k = 0; k < 26; ++k) keys += "{Enter}";
  const RunResult run = run_karmitas(keys + "{Enter}{Space}{Space}{Esc}{Esc}", {"--case", "case.toml", "--documents"},
                                     dir.path().string());
  ASSERT_EQ(run.status, 0) << run.err;
  const Result<CaseSet> kept = read_case_file(dir.path() / "case.toml", KeysNeeded::Every);
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept->cases.front().emission_options.hours, 7000.0);
  EXPECT_EQ(kept->cases.front().emission_options.nox_to_no, 0.1);
  EXPECT_NE(pdf_words(dir.path() / "vybros.pdf").find("Выброс, т/год"), std::string::npos) << "the forms' document";
}

// The dispersion document's МРР-2017 section against the site calculation of
// a site with that one stack: cм, xм, uм by source, and the points along the
// plume's axis at the dangerous wind (from the north: the axis runs south).
TEST(CorrectedDocuments, TheStackByMrrIsTheSiteCalculationOfOneStack) {
  for (const char* name : {"dispersion_a.toml", "dispersion_c.toml"}) {
    SCOPED_TRACE(name);
    TempDir dir("km-corrected-mrr");
    const RunResult run = run_cases(dir.path(), {example(name).string(), "--out", "out", "--documents", "--json"});
    ASSERT_EQ(run.status == 0 || run.status == 4, true) << run.err;
    const nlohmann::json line = nlohmann::json::parse(run.out);
    const auto& in_json = line["dispersion"]["inputs"];
    DispersionInputs in;
    for (const DispersionField& row : kDispersionFields) row.set(in, in_json[std::string(row.key)].get<float>());
    std::vector<float> x;
    for (const auto& v : line["dispersion"]["profiles"]["along"]["x"]) x.push_back(v.get<float>());
    const StackBySiteModel m = stack_by_site_model(in, x, program_limits(), EmissionOptions{});

    site::SiteInputs s;
    s.name = "one stack";
    s.A = in.a;
    s.eta = 1;
    s.Tv = 0;
    s.u_max = 10;
    s.wind = site::Wind{0, m.stack.um};
    s.grid = {0, 0, 0, 0, 1};
    site::Source stack;
    stack.name = "труба";
    stack.H = in.h;
    stack.D = in.d;
    stack.w0 = in.w0;
    stack.Tg = in.dt;
    for (const StackSubstance& sub : m.substances) {
      s.substances.push_back({sub.code, sub.name, sub.pdk, in.bf});
      stack.emissions.push_back({sub.code, sub.M});
    }
    s.sources.push_back(stack);
    for (std::size_t i = 0; i < x.size(); ++i) s.points.push_back({std::to_string(i), 0, -static_cast<double>(x[i])});
    const site::SiteResult r = site::compute_site(s);

    const std::string html = markup_undone(read_file(dir.path() / "out/rasseiv.html"));
    const std::string pdf = pdf_words(dir.path() / "out/rasseiv.pdf");
    ASSERT_EQ(r.sources.front().substances.size(), m.substances.size());
    for (std::size_t k = 0; k < m.substances.size(); ++k) {
      const site::SourceSubstance& own = r.sources.front().substances[k];
      EXPECT_NEAR(m.substances[k].cm, own.cm, 1e-12 * own.cm);
      EXPECT_NEAR(m.substances[k].xm, own.xm, 1e-9 * own.xm);
      EXPECT_NEAR(m.substances[k].um, own.um, 1e-12 * own.um);
      for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(m.substances[k].along[i], r.points[i].values[k].c, 1e-9 * own.cm) << "point " << i;
      for (const std::string& text : {html, pdf}) {
        // The row: M, cм, xм, uм.
        const auto row = numbers_after(text, own.code + " ", 1, 4);
        ASSERT_EQ(row.size(), 4u);
        expect_value(row[1], own.cm, own.code + " cм");
        expect_value(row[2], own.xm, own.code + " xм");
        expect_value(row[3], own.um, own.code + " uм");
      }
    }
    for (const std::string& text : {html, pdf}) {
      // The axis table: X then NO2, NO, SO2 at each distance (the PDF: the
      // first row, before a page's number can come between).
      for (std::size_t i = 0; i < (&text == &html ? x.size() : 1); ++i) {
        const auto row = numbers_after(text, "0330, мг/м³", 1, 4 * (i + 1));
        ASSERT_EQ(row.size(), 4 * (i + 1));
        for (std::size_t k = 0; k < 3; ++k)
          expect_value(row[4 * i + 1 + k], r.points[i].values[k].c, "along, point " + std::to_string(i));
      }
      EXPECT_NE(text.find("130 кг/с и vг0 = 6.58 м³/кг"), std::string::npos) << "the 1990 model's assumptions";
    }
  }
}

}  // namespace
}  // namespace km::test
