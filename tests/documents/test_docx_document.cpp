// The Word writer on documents made here, read back with python3-docx:
// tables with their header rows and exceedances, the text as given (markup
// characters kept, control characters left out), pictures at their size,
// A4 sections in portrait and landscape with "Страница N из M", and the
// same bytes for the same document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "documents/docx_document.h"
#include "docx_reader.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// python3-docx gives lengths in EMU: 635 a twentieth of a point, 12700 a point.
constexpr long kEmuPerTwip = 635, kEmuPerPoint = 12700;
// The sides swap for a landscape page, so these two constants serve both orientations: 11906 twips
// are 7560310 EMU and 16838 are 10692130.
constexpr long kA4Short = 11906 * kEmuPerTwip, kA4Long = 16838 * kEmuPerTwip;
// The short side less the two side margins is 9922 twips, or 496.1 points. A figure 460 points
// wide fits as it is, one of 800 has to be narrowed.
constexpr long kPortraitText = (11906 - 1134 - 850) * kEmuPerTwip;
// In landscape the short side is the height, so the margins taken off are the top and bottom ones,
// leaving 9646 twips, or 482.3 points.
constexpr long kLandscapeTextHeight = (11906 - 1020 - 1240) * kEmuPerTwip;

// Each call overwrites the same d.docx, so one directory serves several documents, one after
// another. Callers assert is_object() on the result before they index it by key.
nlohmann::json read_back(const std::string& bytes, const TempDir& dir) {
  const fs::path path = dir.path() / "d.docx";
  write_file(path, bytes);
  return docx_contents(path);
}

// A failure is recorded without ending the test, and an empty string is returned in place of the
// bytes. The message may call error() because gtest evaluates what is streamed to a check only
// when the check fails.
std::string written(const Document& d) {
  const Result<std::string> bytes = docx_document(d);
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes ? *bytes : std::string();
}

// The line and the text follow the given size while the rectangle's numbers are fixed, so even a 0
// by 0 figure carries shapes to draw.
Figure figure(const char* caption, double width, double height) {
  Figure f;
  f.caption = caption;
  f.width = width;
  f.height = height;
  // Sized before the shapes are filled: `line` below is a reference into this vector, and growing
  // it later could leave that reference dangling.
  f.shapes.resize(3);
  f.shapes[0] = RectShape{10, 10, 40, 20, {200, 0, 0}, true};
  LineShape& line = f.shapes[1].emplace<LineShape>();
  line.points = {{0, 0}, {width, height}};
  line.colour = {0, 0, 170};
  line.dashed = true;
  f.shapes[2] = TextShape{{width / 2, height / 2}, "подпись", 9, TextAnchor::Middle};
  return f;
}

// The table has to stay the last block, because the table test takes it with std::get from
// blocks.back(), which throws for any other kind of block. The subtitle with its markup characters
// is used again as a fact, so it is tried in a table cell as well as in the file's title.
Document sample() {
  Document d;
  d.title = "Расчет рассеивания";
  d.subtitle = "котельная <№1> & \"склад\"";
  d.facts = {{"Объект", d.subtitle}, {"Дата", "01.02.2026 10:00"}};
  d.blocks.push_back(Heading{"1. Исходные данные"});
  // XML 1.0 has no place for \x01 and \x1f but accepts \x7f, so the expected text loses the first
  // two and keeps the third.
  d.blocks.push_back(Paragraph{"a<b> & \"c\"\x01\x1f\x7f end", false});
  d.blocks.push_back(Paragraph{"Примечание.", true});
  Table t;
  t.header = {"№", "Вещество", "C, мг/м³", "C/ПДК", "Отметка"};
  // Four flags for five columns: the last column has none and is expected not to be right-aligned.
  t.numeric = {true, false, true, true};
  // Enough rows for more than one page; every fifth above its limit.
  for (int r = 0; r < 120; ++r) {
    // True for r = 2, 7 and so on to 117, 24 rows in all; the first of them is numbered 3 in the
    // table.
    const bool over = r % 5 == 2;
    t.rows.push_back({std::to_string(r + 1), "Азота диоксид (двуокись азота; пероксид азота)", std::to_string(0.01 * r),
                      over ? "1.07" : "0.5", over ? "превышение" : ""});
    t.marked.push_back(over);
  }
  // Two cells under five headings, and no entry in `marked`, which stays at 120 for 121 rows: a
  // short row and an absent mark are tried together.
  t.rows.push_back({"121", "строка короче заголовка"});
  d.blocks.push_back(t);
  return d;
}

TEST(WordDocument, TablesKeepTheirCellsHeaderRowsAndExceedances) {
  TempDir dir("km-docx-tables");
  const Document d = sample();
  const nlohmann::json read = read_back(written(d), dir);
  ASSERT_TRUE(read.is_object());
  ASSERT_EQ(read["tables"].size(), 2u) << "the title block's facts, then the table";
  const nlohmann::json& facts = read["tables"][0];
  ASSERT_EQ(facts.size(), d.facts.size());
  for (std::size_t k = 0; k < d.facts.size(); ++k)
    EXPECT_EQ(facts[k]["cells"], (std::vector<std::string>{d.facts[k].first, d.facts[k].second}));

  const Table& t = std::get<Table>(d.blocks.back());
  const nlohmann::json& rows = read["tables"][1];
  ASSERT_EQ(rows.size(), t.rows.size() + 1);
  EXPECT_EQ(rows[0]["cells"], t.header);
  EXPECT_TRUE(rows[0]["header"]) << "the header row repeats on each page";
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    SCOPED_TRACE(r);
    const nlohmann::json& row = rows[r + 1];
    std::vector<std::string> cells = t.rows[r];
    cells.resize(t.header.size());  // a short row is filled with empty cells
    EXPECT_EQ(row["cells"], cells);
    EXPECT_FALSE(row["header"]);
    // The short row's index, 120, is past the end of `marked`; such a row counts as unmarked and
    // is expected plain.
    const bool over = r < t.marked.size() && t.marked[r];
    EXPECT_EQ(row["emphasis"], over ? "red" : "plain") << "an exceedance bold and red";
    for (std::size_t c = 0; c < t.header.size(); ++c)
      EXPECT_EQ(row["right"][c], c < t.numeric.size() && t.numeric[c]) << "numbers right-aligned, column " << c;
  }

  // Paragraphs without text are skipped, so empty ones may be added to or removed from the layout;
  // the order and styles of the others are fixed.
  std::vector<std::pair<std::string, std::string>> paragraphs;
  for (const auto& p : read["paragraphs"])
    if (!p["text"].get<std::string>().empty()) paragraphs.emplace_back(p["style"], p["text"]);
  const std::vector<std::pair<std::string, std::string>> expected = {{"Title", "Расчет рассеивания"},
                                                                     {"Heading 1", "1. Исходные данные"},
                                                                     {"Normal", "a<b> & \"c\"\x7f end"},
                                                                     {"Примечание", "Примечание."}};
  EXPECT_EQ(paragraphs, expected) << "markup characters kept, control characters left out";
  EXPECT_EQ(read["title"], "Расчет рассеивания — " + d.subtitle);
}

TEST(WordDocument, DrawingsArePicturesAtTheirSizeNarrowedToThePage) {
  TempDir dir("km-docx-pictures");
  Document d;
  d.title = "Рисунки";
  d.blocks.push_back(figure("Диаграмма", 460, 175));
  d.blocks.push_back(figure("Шире страницы", 800, 400));
  d.blocks.push_back(figure("Очень широкий", 20000, 100));
  d.blocks.push_back(figure("Без размера", 0, 0));
  const nlohmann::json read = read_back(written(d), dir);
  ASSERT_TRUE(read.is_object());
  const nlohmann::json& pictures = read["pictures"];
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0]["width"], 460 * kEmuPerPoint);
  EXPECT_EQ(pictures[0]["height"], 175 * kEmuPerPoint);
  EXPECT_EQ(pictures[1]["width"], kPortraitText);
  // The height shrinks with the width: 800 by 400 points becomes 496.1 by 248.05. One EMU is
  // allowed for rounding.
  EXPECT_NEAR(pictures[1]["height"].get<double>(), kPortraitText / 2.0, 1);
  for (const auto& p : pictures) EXPECT_TRUE(p["png"]);
  EXPECT_EQ(pictures[0]["pixels"], (std::vector<int>{920, 350})) << "two pixels a point";
  // The pixels follow the size as drawn, 800 by 400 at two a point, and not the narrowed size on
  // the page.
  EXPECT_EQ(pictures[1]["pixels"], (std::vector<int>{1600, 800}));
  // At two pixels a point this would be 40000 by 200; both sides are divided by 5, which keeps the
  // proportions.
  EXPECT_EQ(pictures[2]["pixels"], (std::vector<int>{8000, 40})) << "at most 8000 pixels a side";
  EXPECT_EQ(pictures[2]["width"], kPortraitText);
  // A figure without a size still gets a one-pixel PNG, while its width on the page stays 0.
  EXPECT_EQ(pictures[3]["pixels"], (std::vector<int>{1, 1}));
  EXPECT_EQ(pictures[3]["width"], 0);
  std::vector<std::string> captions;
  for (const auto& p : read["paragraphs"])
    if (p["style"] == "Подпись рисунка") captions.push_back(p["text"]);
  EXPECT_EQ(captions, (std::vector<std::string>{"Диаграмма", "Шире страницы", "Очень широкий", "Без размера"}));
}

TEST(WordDocument, A4PagesNumberedInTheFooterWithoutADate) {
  TempDir dir("km-docx-pages");
  // The empty Document has neither title nor blocks and must still give one section with the same
  // page size and footer.
  for (const Document& d : {sample(), Document{}}) {
    const nlohmann::json read = read_back(written(d), dir);
    ASSERT_TRUE(read.is_object());
    ASSERT_EQ(read["sections"].size(), 1u);
    const nlohmann::json& s = read["sections"][0];
    EXPECT_FALSE(s["landscape"]);
    EXPECT_EQ(s["width"], kA4Short);
    EXPECT_EQ(s["height"], kA4Long);
    EXPECT_EQ(s["footer"], "КАРМИТАССтраница 1 из 1") << "the fields' texts until the reader updates them";
    EXPECT_EQ(s["fields"], (std::vector<std::string>{"PAGE", "NUMPAGES"}));
    EXPECT_FALSE(read["dated"]);
  }
}

TEST(WordDocument, LandscapePagesAreSectionsOfTheirOwn) {
  TempDir dir("km-docx-landscape");
  // The body is driven directly to choose the orientation block by block. Portrait, landscape and
  // portrait again make three sections; a fourth would mean that the repeated call had opened one.
  DocxBody body;
  body.paragraph("в портрет", false);
  body.orientation(true);
  body.orientation(true);  // asked again: the same section
  Table t;
  t.header = {"x", "y"};
  t.rows = {{"1", "2"}};
  body.table(t);
  ASSERT_TRUE(body.figure(figure("Карта", 700, 480)));
  body.orientation(false);
  body.paragraph("снова в портрет", false);
  const Result<std::string> bytes = docx_file(body, "карты");
  ASSERT_TRUE(bytes) << bytes.error();
  const nlohmann::json read = read_back(*bytes, dir);
  ASSERT_TRUE(read.is_object());
  const nlohmann::json& sections = read["sections"];
  ASSERT_EQ(sections.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const bool landscape = k == 1;
    EXPECT_EQ(sections[k]["landscape"], landscape) << k;
    EXPECT_EQ(sections[k]["width"], landscape ? kA4Long : kA4Short) << k;
    EXPECT_EQ(sections[k]["height"], landscape ? kA4Short : kA4Long) << k;
    EXPECT_EQ(sections[k]["fields"], (std::vector<std::string>{"PAGE", "NUMPAGES"})) << k;
  }
  ASSERT_EQ(read["pictures"].size(), 1u);
  // Fitted to the landscape page's text with its caption, as drawn.
  const double width = read["pictures"][0]["width"], height = read["pictures"][0]["height"];
  // The height limit below is 442.3 points, where 700 to 480 gives a width of about 645, so a
  // figure can meet it and still be wider than 496.1.
  EXPECT_GT(width, kPortraitText) << "wider than a portrait page's text";
  EXPECT_LE(height, kLandscapeTextHeight - 40 * kEmuPerPoint);
  EXPECT_NEAR(width / height, 700.0 / 480, 1e-6);
}

TEST(WordDocument, TheSameDocumentGivesTheSameBytesInAnyTimeZone) {
  Document d = sample();
  d.blocks.push_back(figure("Диаграмма", 300, 120));
  const std::string first = written(d);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.rfind("PK\x03\x04", 0), 0u);
  // A zip entry's local header has 30 fixed bytes before the name, and this name is 19 characters
  // long.
  EXPECT_EQ(first.substr(30, 19), "[Content_Types].xml") << "the content types first";
  EXPECT_EQ(written(d), first);
  const char* zone = std::getenv("TZ");
  // Copied, because the setenv calls below may invalidate the pointer that getenv returned.
  const std::string kept = zone ? zone : "";
  // Zip entries carry local times, so a moment converted through the current zone would change the
  // bytes between these two distant zones.
  for (const char* other : {"Asia/Kamchatka", "America/Los_Angeles"}) {
    ::setenv("TZ", other, 1);
    ::tzset();
    // A check that does not return on failure, so the lines that restore TZ are still reached.
    EXPECT_EQ(written(d), first) << other;
  }
  // A variable that was not set is removed again, since an empty TZ is not the same as none.
  if (zone)
    ::setenv("TZ", kept.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace km::test
