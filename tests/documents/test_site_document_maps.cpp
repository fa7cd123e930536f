// How the site document's PDF shows a map laid out already: as vectors (the
// map's words are text of the page, no picture in the file), or, a map of
// more than 2,000 items, as the PNG it asks for when it comes to the page;
// a PNG that never came fails the PDF in one line naming the page.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/documents/site_document.h"
#include "core/site/site_field.h"
#include "document_text.h"
#include "documents/pdf_document.h"
#include "maps/map_files.h"
#include "small_site.h"
#include "test_support.h"

namespace km::test {
namespace {

// GCC 12 takes a MapShape's optional members, moved into the item's variant,
// for unset: a false alarm (every member is set here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// A map page of `items` items: one word, then dots.
std::shared_ptr<const MapFigure> figure_of(std::size_t items) {
  auto f = std::make_shared<MapFigure>();
  f->title = "Котельная — 0301";
  f->items.push_back({MapText{MapItemRole::Heading, "Картасхема", 100, 100, 12}});
  for (std::size_t k = 1; k < items; ++k)
    f->items.push_back({MapShape{MapItemRole::Source,
                                 {{40.0 + static_cast<double>(k % 700), 150.0 + static_cast<double>(k / 700)}},
                                 true,
                                 0.4,
                                 std::nullopt,
                                 MapColour{}}});
  return f;
}
#pragma GCC diagnostic pop

struct Site {
  site::SiteInputs in = small_site({.step = 200});
  site::SiteResult r = site::compute_site(in);
};

const Site& the_site() {
  static const Site s;
  return s;
}

// The document's page of map-0301.png.
const PagePicture* map_page(const Document& d) {
  for (const Block& block : d.blocks)
    if (const auto* p = std::get_if<PagePicture>(&block); p != nullptr && p->caption.find("0301") != std::string::npos)
      return p;
  return nullptr;
}

TEST(SiteDocumentMaps, VectorsUpToTwoThousandItemsThenThePngAskedForLater) {
  const struct {
    std::size_t items;
    bool vectors;
  } cases[] = {{1, true}, {1999, true}, {2000, true}, {2001, false}, {20000, false}};
  for (const auto& c : cases) {
    const std::vector<SiteMapFigure> figures = {{"map-0301.png", figure_of(c.items), [] { return std::string(); }}};
    const Document d = site_document(the_site().in, the_site().r, {"Котельная", "25.12.2026", "1.00"}, {}, figures);
    const PagePicture* page = map_page(d);
    ASSERT_NE(page, nullptr) << c.items;
    EXPECT_EQ(page->figure != nullptr, c.vectors) << c.items;
    EXPECT_EQ(static_cast<bool>(page->png_later), !c.vectors) << c.items;
    EXPECT_NEAR(page->width / page->height, kMapPageWidth / kMapPageHeight, 1e-12) << c.items;
  }
}

TEST(SiteDocumentMaps, ThePdfDrawsVectorsOrPaintsThePngItAsksForOnce) {
  TempDir dir;
  for (const std::size_t items : {std::size_t{10}, std::size_t{3000}}) {
    const std::shared_ptr<const MapFigure> figure = figure_of(items);
    int asked = 0;
    const std::vector<SiteMapFigure> figures = {
        {"map-0301.png", figure, [&] {
           ++asked;
           return render_map_files(*figure, "0301", {"25.12.2026", "1.00"})->png;
         }}};
    const Result<std::string> pdf =
        pdf_document(site_document(the_site().in, the_site().r, {"Котельная", "25.12.2026", "1.00"}, {}, figures));
    ASSERT_TRUE(pdf) << pdf.error();
    const std::filesystem::path file = dir.path() / ("site-" + std::to_string(items) + ".pdf");
    write_file(file, *pdf);
    const bool vectors = items <= 2000;
    EXPECT_EQ(asked, vectors ? 0 : 1) << items;
    EXPECT_EQ(pdf_words(file).find("Картасхема") != std::string::npos, vectors) << items;
    // pdfimages lists two heading lines, then a line an image.
    const std::string images = command_output("pdfimages -list '" + file.string() + "' | tail -n +3 | wc -l");
    EXPECT_EQ(std::stoi(images), vectors ? 0 : 1) << items;
  }
}

TEST(SiteDocumentMaps, APngThatNeverCameFailsThePdfInOneLineNamingItsPage) {
  const std::vector<SiteMapFigure> figures = {{"map-0301.png", figure_of(5000), [] { return std::string(); }}};
  const Result<std::string> pdf =
      pdf_document(site_document(the_site().in, the_site().r, {"Котельная", "25.12.2026", "1.00"}, {}, figures));
  ASSERT_FALSE(pdf);
  EXPECT_NE(pdf.error().find("Карта: 0301 Азота диоксид"), std::string::npos) << pdf.error();
  EXPECT_EQ(pdf.error().find('\n'), std::string::npos) << pdf.error();
}

}  // namespace
}  // namespace km::test
