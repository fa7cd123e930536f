// The site document of real runs read back from site.html, site.pdf
// (pdftotext) and site.docx (python3-docx): its numbers are the JSON's, the
// Word tables the HTML's cell by cell, a value over 1 ПДК marked
// «превышение» (bold and red), the conclusions in words, the maps one a
// page; on the boiler house, which exceeds nothing, and on a small works
// that exceeds in its sanitary zone, its housing area and at its point.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/documents/site_document.h"
#include "core/documents/site_document_parts.h"
#include "core/site/site_field.h"
#include "document_text.h"
#include "docx_reader.h"
#include "small_site.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The tests depend on the order and the numbers here. Zone 0 is the sanitary zone, a square
// reaching 100 m from the stack on each side, zone 1 is the housing, and the point at x = 200 lies
// inside the housing. The background of 0.1 is already half of the limit of 0.2. After a change
// the shares at the zones and the point must stay above 1, and the contour of 1 ПДК must still
// reach the edge of the grid, which ends 400 m from the stack.
constexpr const char* kExceedingSite = R"([site]
name = "Цех окраски"
method = "МРР-2017"
A = 160
eta = 1
Tv = 25
u_max = 6
object = "Завод «Пример»"
organisation = "ООО «Проект»"
project = "П-101"
stage = "ПД"
author = "Иванов И. И."
checked = "Петров П. П."

[grid]
x0 = -400
y0 = -400
width = 800
height = 800
step = 40

[[substance]]
code = "0301"
name = "Азота диоксид"
pdk = 0.2
F = 1
background = 0.1

[[source]]
name = "Труба цеха"
x = 0
y = 0
H = 12
D = 0.5
w0 = 6
Tg = 60
hours = 4000
emissions = { "0301" = 1.5 }

[[point]]
name = "Дом 1"
x = 200
y = 0

[[zone]]
name = "СЗЗ завода"
kind = "СЗЗ"
polygon = [[-100, -100], [100, -100], [100, 100], [-100, 100]]

[[zone]]
name = "Посёлок"
kind = "жилая зона"
polygon = [[150, -60], [300, -60], [300, 60], [150, 60]]
)";

// The table whose header's first cells are `first` and `second`.
const HtmlTable* table_of(const std::vector<HtmlTable>& tables, const std::string& first, const std::string& second,
                          int occurrence = 1) {
  // The countdown stands last in the condition, so only tables whose header matches are counted: 1
  // gives the first match, 2 the second. The result points into `tables`, which must outlive it,
  // and is null when there are too few matches.
  for (const HtmlTable& t : tables)
    if (!t.empty() && t[0].cells.size() > 1 && t[0].cells[0] == first && t[0].cells[1] == second && --occurrence == 0)
      return &t;
  return nullptr;
}

// Takes plain decimals with a point and knows nothing of dates or exponents: "06.06.2017" gives
// 6.06 and 2017, "1.2e-05" gives 1.2 and -5, and a hyphen right before a digit is read as a minus.
std::vector<double> numbers_in(const std::string& text) {
  std::vector<double> out;
  const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  for (std::sregex_iterator n(text.begin(), text.end(), number), end; n != end; ++n) out.push_back(std::stod(n->str()));
  return out;
}

// A concentration to its four significant digits, a share to 0.001.
void expect_concentration(const std::string& cell, double json, const std::string& what) {
  // Half a unit of the fourth digit is at most 5e-4 of the value: 1.0005 shown as 1.001 is off by
  // 0.0005, with 0.00050025 allowed. The floor of 1e-12 serves a value of zero. stod throws on
  // "—", so callers look for the dash first.
  EXPECT_NEAR(std::stod(cell), json, std::max(std::fabs(json) * 5e-4, 1e-12)) << what << ": " << cell;
}
void expect_share(const std::string& cell, double json, const std::string& what) {
  // Three decimals are off by at most 0.0005 whatever the size of the share, so the tolerance is
  // absolute; the added 1e-12 absorbs the error of doubles at an exact half.
  EXPECT_NEAR(std::stod(cell), json, 5e-4 + 1e-12) << what << ": " << cell;
}

// Tells only that the value occurs somewhere among the numbers, not in which cell or row.
bool has_number(const std::vector<double>& numbers, double v, double tolerance) {
  for (double n : numbers)
    if (std::fabs(n - v) <= tolerance) return true;
  return false;
}

// One run's results in all their forms, so that they can be compared with each other: `site` is
// the reference, `tables` is parsed from `html`, and `maps` is counted in the output directory.
struct SiteRun {
  nlohmann::json site;
  std::string html, pdf;
  std::vector<HtmlTable> tables;
  nlohmann::json docx;
  int maps = 0;  // map-*.png files
};

// Runs the program itself, not its functions. The JSON is the first line of standard output, and
// whatever follows that line is ignored. A failed run is reported with its error text, but the
// function still goes on to read the files.
SiteRun run_site(const fs::path& file, const TempDir& out) {
  RunOptions run;
  run.args = {"run", file.string(), "--out", out.path().string(), "--json"};
  const RunResult done = run_binary(run);
  EXPECT_EQ(done.status, 0) << done.err;
  SiteRun r;
  r.site = nlohmann::json::parse(done.out.substr(0, done.out.find('\n')))["site"];
  r.html = read_file(out.path() / "site.html");
  r.tables = html_tables(r.html);
  r.pdf = pdf_words(out.path() / "site.pdf");
  r.docx = docx_contents(out.path() / "site.docx");
  for (const auto& entry : fs::directory_iterator(out.path()))
    if (std::regex_match(entry.path().filename().string(), std::regex("map-.*\\.png"))) ++r.maps;
  return r;
}

// Every value of the JSON's maxima, zones and points in the HTML's tables,
// among the PDF's numbers, and the Word file's tables the HTML's.
void expect_the_json_numbers(const SiteRun& r) {
  // Gathered once and searched for every value below.
  const std::vector<double> pdf_numbers = numbers_in(r.pdf);
  // A group's c is its share: its column says "—".
  const auto in_pdf = [&](double c, double c_pdk, const std::string& what, const std::string& c_cell) {
    // The share is looked for in every case, the concentration only where the HTML cell shows a
    // number.
    EXPECT_TRUE(has_number(pdf_numbers, c_pdk, 5e-4 + 1e-12)) << what << " c/ПДК " << c_pdk;
    if (c_cell != "—") {
      EXPECT_TRUE(has_number(pdf_numbers, c, std::fabs(c) * 5e-4)) << what << " c " << c;
    }
  };
  const HtmlTable* maxima = table_of(r.tables, "Код", "Вещество или группа");
  ASSERT_NE(maxima, nullptr);
  // Row 0 is the header. nlohmann::json goes through an object's keys in sorted order, so the rows
  // must be sorted by code as well for `row` to keep in step.
  std::size_t row = 1;
  for (const auto& [code, m] : r.site["grid_max"].items()) {
    ASSERT_LT(row, maxima->size());
    const std::vector<std::string>& cells = (*maxima)[row++].cells;
    EXPECT_EQ(cells[0], code);
    if (cells[2] != "—") expect_concentration(cells[2], m["c"], code);
    expect_share(cells[3], m["c_pdk"], code);
    EXPECT_NEAR(std::stod(cells[4]), m["x"].get<double>(), 0.05 + 1e-9) << code;  // to 0.1 m
    in_pdf(m["c"], m["c_pdk"], "grid " + code, cells[2]);
  }
  const HtmlTable* zones = table_of(r.tables, "Зона", "Где");
  // The table is there exactly when the JSON has zones. Without zones the pointer is null, and the
  // loops below then have nothing to go through and never use it.
  ASSERT_EQ(zones != nullptr, !r.site["zones"].empty());
  row = 1;
  for (const auto& zone : r.site["zones"])
    for (const auto& [code, z] : zone["substances"].items())
      for (const char* where : {"boundary_max", "inside_max"}) {
        // Each substance of a zone takes two rows, the boundary first and then the inside, so two
        // zones with one substance fill rows 1 to 4. The check on `row` ends the test before a
        // read past the last row.
        ASSERT_LT(row, zones->size());
        const std::vector<std::string>& cells = (*zones)[row++].cells;
        const std::string what = zone["name"].get<std::string>() + " " + code + " " + where;
        EXPECT_EQ(cells[2], code) << what;
        if (cells[3] != "—") expect_concentration(cells[3], z[where]["c"], what);
        expect_share(cells[4], z[where]["c_pdk"], what);
        in_pdf(z[where]["c"], z[where]["c_pdk"], what, cells[3]);
      }
  const HtmlTable* points = table_of(r.tables, "Точка", "Код");
  // Unlike the zones, this table is required, so a site passed to this function needs at least one
  // that the document writes for its points.
  ASSERT_NE(points, nullptr);
  row = 1;
  for (const auto& point : r.site["points"])
    for (const auto& [code, v] : point["substances"].items()) {
      ASSERT_LT(row, points->size());
      const std::vector<std::string>& cells = (*points)[row++].cells;
      const std::string what = point["name"].get<std::string>() + " " + code;
      if (cells[2] != "—") expect_concentration(cells[2], v["c"], what);
      expect_share(cells[3], v["c_pdk"], what);
      in_pdf(v["c"], v["c_pdk"], what, cells[2]);
    }
  // Word: the title block's table, then the HTML's tables cell by cell.
  ASSERT_EQ(r.docx["tables"].size(), r.tables.size());
  // Table 0 counts towards the sizes compared above, but its cells are not compared; from 1 on,
  // both files must have the same tables in the same order.
  for (std::size_t t = 1; t < r.tables.size(); ++t) {
    ASSERT_EQ(r.docx["tables"][t].size(), r.tables[t].size()) << t;
    for (std::size_t k = 0; k < r.tables[t].size(); ++k) {
      std::vector<std::string> cells;
      for (const auto& c : r.docx["tables"][t][k]["cells"]) cells.push_back(c);
      EXPECT_EQ(cells, r.tables[t][k].cells) << "table " << t << " row " << k;
      EXPECT_EQ(r.docx["tables"][t][k]["header"].get<bool>(), k == 0);
    }
  }
  // The maps: one a page in the PDF, a picture each in the HTML and Word.
  std::size_t pictures = 0;
  // The search position is set inside the condition, and ++at steps past the match just found, so
  // each embedded picture is counted once.
  for (std::size_t at = 0; (at = r.html.find("data:image/png;base64,", at)) != std::string::npos; ++at) ++pictures;
  EXPECT_EQ(pictures, static_cast<std::size_t>(r.maps));
  EXPECT_EQ(r.docx["pictures"].size(), static_cast<std::size_t>(r.maps));
  // Without this, a run that drew no maps would pass, as all three counts would be 0.
  EXPECT_GT(r.maps, 0);
}

// A point source's place as typed; an area's centre, worked out from its
// ends (here 3672.6499999999996 and -5739.549999999999 as doubles), rounded.
TEST(SiteDocument, AnAreasCentreIsRoundedAPointsPlaceAsTyped) {
  // Works on the document in memory, without the program or any files. One stack and a coarse step
  // keep the calculation small.
  site::SiteInputs in = small_site({.step = 500, .stacks = 1});
  in.sources[0].x = 12.3456789;
  // Copied from the stack so that the remaining fields hold usable values; only the name, the kind
  // and the geometry are replaced.
  site::Source area = in.sources[0];
  area.name = "Склад";
  area.kind = site::SourceKind::Area;
  area.x1 = 3610.2, area.x2 = 3735.1, area.y1 = -5790.2, area.y2 = -5688.9, area.width = 10;
  area.x = (area.x1 + area.x2) / 2, area.y = (area.y1 + area.y2) / 2;
  // Guards the premise: if the computed centre were exactly the double 3672.65, the rounding
  // checked below would prove nothing.
  ASSERT_NE(area.x, 3672.65);
  in.sources.push_back(area);
  const Document d = site_document(in, site::compute_site(in), {"Котельная", "25.12.2026", "1.00"}, {});
  const Table* sources = nullptr;
  // Looks through all blocks and keeps the last table whose fourth heading is "x, м". More than
  // four columns are required because cells 3 and 4 are read below.
  for (const Block& b : d.blocks)
    if (const Table* t = std::get_if<Table>(&b); t != nullptr && t->header.size() > 4 && t->header[3] == "x, м")
      sources = t;
  ASSERT_NE(sources, nullptr);
  ASSERT_EQ(sources->rows.size(), 2u);
  EXPECT_EQ(sources->rows[0][3], "12.3456789");
  EXPECT_EQ(sources->rows[1][3], "3672.65");
  EXPECT_EQ(sources->rows[1][4], "-5739.55");
}

TEST(SiteDocument, TheBoilerHouseExceedsNothingAndItsNumbersAreTheJsons) {
  TempDir out;
  const SiteRun r = run_site(fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml", out);
  expect_the_json_numbers(r);
  for (const std::string& text : {r.html, r.pdf}) {
    EXPECT_NE(
        text.find("Методы расчетов рассеивания выбросов вредных (загрязняющих) веществ в атмосферном воздухе, утв. "
                  "приказом Минприроды России от 06.06.2017 № 273"),
        std::string::npos);
    // The search is by bytes and minds the case, so the sentences "Превышений ПДК нет" expected
    // below do not count as the mark.
    EXPECT_EQ(text.find("превышение"), std::string::npos);
    EXPECT_EQ(text.find("края сетки"), std::string::npos);
    for (const char* layer : {"0301 Азота диоксид: Превышений ПДК нет", "0330 Серы диоксид: Превышений ПДК нет",
                              "группа 6009: 0301 + 0330: Превышений ПДК нет"})
      EXPECT_NE(text.find(layer), std::string::npos) << layer;
    EXPECT_NE(text.find("Составил"), std::string::npos);
    EXPECT_NE(text.find("Проверил"), std::string::npos);
  }
  EXPECT_NE(r.pdf.find("Страница 1 из "), std::string::npos);
  for (const auto& section : r.docx["sections"])
    EXPECT_NE(section["footer"].get<std::string>().find("Страница"), std::string::npos);
}

TEST(SiteDocument, AnExceedanceIsMarkedEverywhereAndConcludedByZoneAndPoint) {
  TempDir out;
  write_file(out.path() / "works.toml", kExceedingSite);
  const SiteRun r = run_site(out.path() / "works.toml", out);
  expect_the_json_numbers(r);
  // Picked by position, in the order of the zones and the point in kExceedingSite.
  const nlohmann::json& szz = r.site["zones"][0]["substances"]["0301"]["boundary_max"];
  const nlohmann::json& housing = r.site["zones"][1]["substances"]["0301"]["inside_max"];
  const nlohmann::json& house = r.site["points"][0]["substances"]["0301"];
  // These three end the test if the site no longer exceeds, since the sentence and the marks
  // expected below exist only for shares above 1.
  ASSERT_GT(szz["c_pdk"].get<double>(), 1);
  ASSERT_GT(housing["c_pdk"].get<double>(), 1);
  ASSERT_GT(house["c_pdk"].get<double>(), 1);
  // The shares go through site_text::share to get the document's own rounding. The sentence stops
  // before the grid's value, which is left to the comparison with the JSON.
  const std::string conclusion = "0301 Азота диоксид: на границе СЗЗ «СЗЗ завода» до " +
                                 site_text::share(szz["c_pdk"]) + " ПДК; в жилой зоне «Посёлок» до " +
                                 site_text::share(housing["c_pdk"]) + " ПДК; в точке «Дом 1» " +
                                 site_text::share(house["c_pdk"]) + " ПДК; на сетке до ";
  for (const std::string& text : {r.html, r.pdf}) {
    EXPECT_NE(text.find(conclusion), std::string::npos) << conclusion;
    EXPECT_NE(text.find("изолиния 1 ПДК доходит до края сетки"), std::string::npos);
    for (const char* imprint : {"Завод «Пример»", "ООО «Проект»", "П-101", "ПД", "Иванов И. И.", "Петров П. П."})
      EXPECT_NE(text.find(imprint), std::string::npos) << imprint;
  }
  // Every row of a value over 1 ПДК says so, its share bold and red; no other row does.
  const HtmlTable* zones = table_of(r.tables, "Зона", "Где");
  ASSERT_NE(zones, nullptr);
  for (std::size_t k = 1; k < zones->size(); ++k) {
    const HtmlRow& row = (*zones)[k];
    // Decided from the printed share, so the mark is held against what a reader sees in the same
    // row. Both checks below work in both directions: a missing mark fails, and so does a needless
    // one.
    const bool over = std::stod(row.cells[4]) > 1;
    EXPECT_EQ(row.cells.back() == "превышение", over) << k;
    EXPECT_EQ(row.over[4], over) << k;
  }
  // A row counts as "mixed" when only some of its cells are emphasised, as here with the share and
  // the mark, unlike a row marked as a whole.
  std::size_t docx_marked = 0;
  for (const auto& table : r.docx["tables"])
    for (const auto& row : table)
      if (row["emphasis"] == "mixed") ++docx_marked;
  std::size_t html_marked = 0, pdf_marked = 0;
  for (const HtmlTable& t : r.tables)
    for (const HtmlRow& row : t)
      if (!row.cells.empty() && row.cells.back() == "превышение") ++html_marked;
  for (std::size_t at = 0; (at = r.pdf.find("превышение", at)) != std::string::npos; ++at) ++pdf_marked;
  // One substance gives one row for the grid, four for the two zones and one for the point: six
  // rows when all of them exceed.
  EXPECT_GT(html_marked, 5u);
  EXPECT_EQ(docx_marked, html_marked);
  // The PDF is searched as running text, so the word may not occur there outside the marked rows,
  // for example in a conclusion.
  EXPECT_EQ(pdf_marked, html_marked);
  // The sources' table: ΔT = Tг − Tв, and t/year from the hours.
  const HtmlTable* sources = table_of(r.tables, "№", "Источник");
  ASSERT_NE(sources, nullptr);
  // Tg = 60 less Tv = 25 gives 35, looked for in any cell of the first source's row.
  EXPECT_NE(std::find((*sources)[1].cells.begin(), (*sources)[1].cells.end(), "35"), (*sources)[1].cells.end());
  EXPECT_NE(r.html.find("<td class=\"n\">21.6</td>"), std::string::npos);  // 1.5 g/s × 4000 h × 3600 s / 10⁶
}

}  // namespace
}  // namespace km::test
