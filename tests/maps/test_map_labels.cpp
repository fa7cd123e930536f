// The sources' labels on a printed map, read back from the PDF with
// pdftotext's word boxes: a few sources are all labelled; past what a page
// can label, labels go only where they fit, at most kMostSourceLabels of
// them, and the legend says how many sources have none.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "core/field_map/from_site.h"
#include "core/field_map/label_index.h"
#include "document_text.h"
#include "maps/map_files.h"
#include "test_support.h"

namespace km {
namespace {

struct Word {
  double left, top, right, bottom;
  std::string text;
};

// The page's words with their boxes, and its text.
struct PageText {
  std::vector<Word> words;
  std::string text;
};

PageText read_page(const std::string& pdf) {
  test::TempDir dir;
  const auto file = dir.path() / "map.pdf";
  test::write_file(file, pdf);
  PageText page;
  const std::string boxes = test::command_output("pdftotext -bbox " + file.string() + " - 2>/dev/null");
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
    page.words.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  page.text = test::command_output("pdftotext -layout " + file.string() + " - 2>/dev/null");
  return page;
}

// A site of `count` sources named S1, S2, ...: on a lattice over the grid,
// or all at one place.
SiteMap site_of(int count, bool piled) {
  SiteMap site;
  site.site_name = "Город";
  site.method = "МРР-2017";
  site.grid = GridGeometry{-5000, -5000, 100, 101, 101};
  site.levels = {0.5, 1};
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int k = 0; k < count; ++k) {
    const double x = piled ? 0 : -4900 + 9800.0 * (k % side) / side, y = piled ? 0 : -4900 + 9800.0 * (k / side) / side;
    site.sources.push_back({"S" + std::to_string(k + 1), x, y});
  }
  MapLayer layer{"0301", "Азота диоксид", false, {}, {}};
  layer.nodes.assign(site.grid.nodes(), WorstValue{0.01, 0.1, 0, 1});
  site.layers.push_back(layer);
  return site;
}

TEST(MapLabels, PastWhatAPageCanLabelSourcesGoUnlabelledAndTheLegendSaysHowMany) {
  const struct {
    const char* what;
    int sources;
    bool piled;
    int fewest_labels, most_labels;  // labels on the page
  } cases[] = {
      {"a few sources, spread", 30, false, 30, 30},
      {"just as many as a page labels", static_cast<int>(kMostSourceLabels), false, 1, kMostSourceLabels},
      {"one more, all at one place", static_cast<int>(kMostSourceLabels) + 1, true, 1, 8},
      {"a city", 20000, false, 1, kMostSourceLabels},
  };
  for (const auto& c : cases) {
    const SiteMap site = site_of(c.sources, c.piled);
    const MapLayer& layer = site.layers[0];
    const Result<MapFiles> files = render_map_files(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
    ASSERT_TRUE(files) << c.what;
    const PageText page = read_page(files->pdf);
    std::vector<Word> labels;
    for (const Word& w : page.words)
      if (std::regex_match(w.text, std::regex("S[0-9]+"))) labels.push_back(w);
    const int count = static_cast<int>(labels.size());
    EXPECT_GE(count, c.fewest_labels) << c.what;
    EXPECT_LE(count, c.most_labels) << c.what;
    const std::string legend = "без подписи: " + std::to_string(c.sources - count) + " из " + std::to_string(c.sources);
    if (c.sources > static_cast<int>(kMostSourceLabels)) {
      EXPECT_NE(page.text.find(legend), std::string::npos) << c.what << ": no '" << legend << "'";
      // Where labels go only where they fit, no two meet.
      for (std::size_t a = 0; a < labels.size(); ++a)
        for (std::size_t b = a + 1; b < labels.size(); ++b)
          EXPECT_FALSE(labels[a].left < labels[b].right && labels[b].left < labels[a].right &&
                       labels[a].top < labels[b].bottom && labels[b].top < labels[a].bottom)
              << c.what << ": " << labels[a].text << " and " << labels[b].text;
    } else {
      EXPECT_EQ(page.text.find("без подписи"), std::string::npos) << c.what;
    }
  }
}

}  // namespace
}  // namespace km
