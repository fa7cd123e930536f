// The Word files of `--documents` (vybros.docx, rasseiv.docx) of a batch run
// and of the forms, read back with python3-docx: the same tables as the
// HTML cell by cell with the same exceedances, the JSON's inputs and
// results among their numbers, a picture for each drawing at its size, "Страница N из M"
// fields in the footer, and the same bytes from the same run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "case_test_files.h"
#include "core/documents/document_parts.h"
#include "document_text.h"
#include "docx_reader.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The size in points of each drawing of the HTML (its <svg> element).
std::vector<std::pair<double, double>> html_drawings(const std::string& html) {
  std::vector<std::pair<double, double>> sizes;
  const std::regex svg("<svg[^>]* width=\"([0-9.]+)pt\" height=\"([0-9.]+)pt\"");
  for (std::sregex_iterator s(html.begin(), html.end(), svg), end; s != end; ++s)
    sizes.emplace_back(std::stod((*s)[1]), std::stod((*s)[2]));
  return sizes;
}

// The Word file of a document says what its HTML says, table by table.
void expect_as_html(const fs::path& docx, const fs::path& html_file) {
  SCOPED_TRACE(docx.filename().string());
  const nlohmann::json read = docx_contents(docx);
  ASSERT_TRUE(read.is_object());
  const std::string html = read_file(html_file);
  const std::vector<HtmlTable> tables = html_tables(html);
  ASSERT_EQ(read["tables"].size(), tables.size());
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const nlohmann::json& rows = read["tables"][t];
    ASSERT_EQ(rows.size(), tables[t].size()) << "table " << t;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r]["cells"], tables[t][r].cells) << "table " << t << " row " << r;
      EXPECT_EQ(rows[r]["emphasis"] != "plain", tables[t][r].marked) << "table " << t << " row " << r;
      // Every table but the title block's repeats its header row on each page.
      EXPECT_EQ(rows[r]["header"], t > 0 && r == 0) << "table " << t << " row " << r;
    }
  }
  const auto drawings = html_drawings(html);
  ASSERT_EQ(read["pictures"].size(), drawings.size());
  for (std::size_t k = 0; k < drawings.size(); ++k) {
    const nlohmann::json& p = read["pictures"][k];
    EXPECT_TRUE(p["png"]);
    EXPECT_NEAR(p["width"].get<double>() / 12700, drawings[k].first, 0.01) << "picture " << k << " in points";
    EXPECT_NEAR(p["height"].get<double>() / 12700, drawings[k].second, 0.01) << "picture " << k;
  }
  for (const auto& s : read["sections"]) {
    EXPECT_EQ(s["fields"], (std::vector<std::string>{"PAGE", "NUMPAGES"}));
    EXPECT_NE(s["footer"].get<std::string>().find("Страница"), std::string::npos);
  }
}

// Whether `text` is a cell of one of the Word file's tables.
bool has_cell(const nlohmann::json& read, const std::string& text) {
  for (const auto& table : read["tables"])
    for (const auto& row : table)
      for (const auto& cell : row["cells"])
        if (cell == text) return true;
  return false;
}

TEST(WordDocuments, EachCalculationsFileHasTheHtmlsTablesTheJsonsNumbersAndDrawings) {
  for (const auto& [name, stem] : {std::pair{"emission_vti.toml", "vybros"},
                                   {"emission_richter.toml", "vybros"},
                                   {"dispersion_a.toml", "rasseiv"},
                                   {"dispersion_c.toml", "rasseiv"}}) {
    SCOPED_TRACE(name);
    TempDir dir("km-word-documents");
    const RunResult run =
        run_cases(dir.path(), {example(name).string(), "--out", "out", "--documents", "--json", "--clock", "10:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path out = dir.path() / "out";
    const fs::path docx = out / (std::string(stem) + ".docx");
    expect_as_html(docx, out / (std::string(stem) + ".html"));

    const nlohmann::json read = docx_contents(docx);
    ASSERT_TRUE(read.is_object());
    // A row with an exceedance (bold and red) names it.
    for (const auto& table : read["tables"]) {
      for (const auto& row : table) {
        const bool named = row["cells"].dump().find("превышение") != std::string::npos;
        EXPECT_EQ(row["emphasis"] != "plain", named) << row["cells"].dump();
      }
    }
    // The JSON's numbers as the documents write them: the inputs as typed,
    // the emission's coefficients and the dispersion's profiles rounded.
    const nlohmann::json line = nlohmann::json::parse(run.out), none = nlohmann::json::object();
    std::vector<std::string> numbers;
    for (const char* calculation : {"emission", "dispersion"}) {
      for (const auto& value : line.value(calculation, none).value("inputs", none))
        if (value.is_number_float()) numbers.push_back(input_number(value.get<float>()));
    }
    for (const auto& value : line.value("emission", none).value("coefficients", none))
      numbers.push_back(document_number(value.get<float>()));
    for (const auto& profile : line.value("dispersion", none).value("profiles", none)) {
      for (const auto& values : profile)
        for (const auto& value : values) numbers.push_back(document_number(value.get<float>()));
    }
    EXPECT_GT(numbers.size(), 10u);
    for (const std::string& number : numbers) EXPECT_TRUE(has_cell(read, number)) << number;

    // The same run again: the same bytes.
    const RunResult again =
        run_cases(dir.path(), {example(name).string(), "--out", "again", "--documents", "--clock", "10:00"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(read_file(docx) == read_file(dir.path() / "again" / docx.filename())) << "the same bytes";
  }
}

TEST(WordDocuments, TheFormsWriteThemBesideTheOthers) {
  for (const auto& [keys, stem] : {std::pair{emission_keys(1), "vybros"}, std::pair{kDispersionKeys, "rasseiv"}}) {
    const RunResult run = run_karmitas(keys, {"--documents"});
    ASSERT_EQ(run.status, 0) << run.err;
    expect_as_html(run.workdir / (std::string(stem) + ".docx"), run.workdir / (std::string(stem) + ".html"));
  }
}

}  // namespace
}  // namespace km::test
