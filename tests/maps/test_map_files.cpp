// The map files of a made-up site: each a whole file of its kind, the PNG
// of the page's size, the PDF one A4 landscape page with the title block's
// words, the same words as the browser's SVG of the same figure, zones and
// areas in the PNG's pixels; a site with a background gets the maps of its
// own sources too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <cairo.h>

#include <sstream>

#include "core/field_map/from_site.h"
#include "core/field_map/svg_text.h"
#include "core/site/site_field.h"
#include "core/text/markup_text.h"
#include "document_text.h"
#include "maps/map_files.h"
#include "maps/site_map_files.h"
#include "small_site.h"
#include "test_support.h"

namespace km {
namespace {

// The made-up site behind the map tests. Its field comes from a formula rather than a dispersion
// calculation, so the expected pictures depend only on the numbers here. The grid is 101 × 81
// nodes from (-1000, -800) by 20 m, reaching (1000, 800).
SiteMap plume_site() {
  SiteMap site;
  site.site_name = "Котельная № 3";
  site.method = "МРР-2017";
  site.grid = GridGeometry{-1000, -800, 20, 101, 81};
  site.levels.assign(std::begin(kDefaultIsolineLevels), std::end(kDefaultIsolineLevels));
  site.sources = {{"Труба 1", -100, 0}, {"Труба 2", 60, 40}, {"Труба 3", 150, -120}};
  site.points = {{"КТ1 жилой дом", 600, 300}, {"КТ2", -700, -500}};
  site.boundary = {{-300, -300}, {300, -300}, {350, 200}, {-300, 250}};
  MapLayer layer{"0301", "Азота диоксид", false, {}, {}};
  // Each source adds a ring-shaped plume: nothing at the source itself, 1.4 at 300 m, its highest,
  // then a slow fall, about 1.03 at 600 m. The three sources simply add up, so the field passes 1
  // and has isolines to draw.
  const auto share = [&](double x, double y) {
    double sum = 0;
    for (const MapSource& s : site.sources) {
      const double r = std::hypot(x - s.x, y - s.y);
      sum += 1.4 * r / 300 * std::exp(1 - r / 300);
    }
    return sum;
  };
  // Nodes go in row by row with x running fastest, so node (i, j) is nodes[j * 101 + i]; (0, 0),
  // at i = 50 and j = 40, is number 4090. Swapping the loops would turn the field on its side.
  for (int j = 0; j < site.grid.ny; ++j)
    for (int i = 0; i < site.grid.nx; ++i) {
      // The share s is the value in units of the limit; the concentration beside it is s * 0.2, a
      // limit of 0.2. The control points below use the same formula and factor, so they agree with
      // the field around them.
      const double s = share(site.grid.x(i), site.grid.y(j));
      layer.nodes.push_back({s * 0.2, s, 225, 2.5});
    }
  for (const MapControlPoint& p : site.points) layer.points.push_back({share(p.x, p.y) * 0.2, share(p.x, p.y), 200, 3});
  site.layers.push_back(layer);
  return site;
}

// Checks the three renderings of one layer from the outside: the PNG by its header bytes, the SVG
// as text, the PDF through the poppler tools.
TEST(MapFiles, SvgPngAndPdfOfOnePage) {
  const SiteMap site = plume_site();
  const MapLayer& layer = site.layers[0];
  const auto files = render_map_files(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  ASSERT_TRUE(files) << files.error();

  // The signature's first byte is not a letter, so the readable part starts at 1.
  EXPECT_EQ(files->png.substr(1, 3), "PNG");
  // Reads a big-endian 32-bit number. The bytes are taken as unsigned because a negative char
  // would spread its sign over the higher bits. Width stands at 16 and height at 20, after the
  // 8-byte signature and the 4-byte length and 4-byte type of the first chunk.
  const auto be32 = [&](std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(files->png.data() + at);
    return static_cast<int>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
  };
  // Page sizes are in points, 72 to the inch; adding 0.5 before the cast rounds to the nearest
  // pixel.
  EXPECT_EQ(be32(16), static_cast<int>(kA4LongSide * kMapPngDpi / 72 + 0.5));
  EXPECT_EQ(be32(20), static_cast<int>(kA4ShortSide * kMapPngDpi / 72 + 0.5));

  EXPECT_NE(files->svg.find("<svg"), std::string::npos);
  EXPECT_NE(files->svg.find("842pt"), std::string::npos);
  // The closing tag and its newline are seven bytes; an SVG cut short would fail here even though
  // its start is right.
  EXPECT_EQ(files->svg.substr(files->svg.size() - 7), "</svg>\n");

  const test::TempDir scratch("km-map-files");
  const std::filesystem::path& dir = scratch.path();
  // Each stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before pdfinfo and pdftotext open the file.
  for (const auto& [name, bytes] :
       {std::pair{"map.svg", &files->svg}, {"map.png", &files->png}, {"map.pdf", &files->pdf}})
    std::ofstream(dir / name, std::ios::binary) << *bytes;
  // Standard error is joined to the output so that a failing tool's message appears in the test's
  // own failure text.
  const std::string info = test::command_output("pdfinfo " + (dir / "map.pdf").string() + " 2>&1");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;
  const std::string words = test::command_output("pdftotext -layout " + (dir / "map.pdf").string() + " - 2>&1");
  for (const char* word : {"Котельная № 3", "Азота диоксид", "МРР-2017", "25.12.2026", "КАРМИТАС 1.00", "КТ1 жилой дом",
                           "Труба 2", "макс."})
    EXPECT_NE(words.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST(SiteMapFiles, FourFilesPerSubstanceAndGroupOfASiteCalculation) {
  const site::SiteInputs in = test::small_site({.step = 40, .stacks = 2});
  const SiteMap site = site_map_from(site::compute_site(in));
  const auto files = site_map_files(site, {"25.12.2026", "1.00"});
  ASSERT_TRUE(files) << files.error();
  std::vector<std::string> names;
  const test::TempDir scratch("km-map-files");
  const std::filesystem::path& dir = scratch.path();
  for (const OutputFile& file : *files) {
    names.push_back(file.name);
    EXPECT_FALSE(file.bytes.empty()) << file.name;
    std::ofstream(dir / file.name, std::ios::binary) << file.bytes;
  }
  std::vector<std::string> expected;
  // The expected order is part of the check: substances first, then the group, and within each the
  // grid before the SVG, PNG and PDF. Comparing whole vectors also catches an extra or repeated
  // file.
  for (const char* code : {"0301", "0330", "6009"})
    for (const char* pattern : {"field-%s.asc", "map-%s.svg", "map-%s.png", "map-%s.pdf"}) {
      char name[64];
      std::snprintf(name, sizeof name, pattern, code);
      expected.push_back(name);
    }
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// The PNG's pixel at page point (x, y), as 0xRRGGBB.
struct Png {
  // Owned by this object and released in the destructor, so a Png must not be copied: two objects
  // would release one surface.
  cairo_surface_t* surface = nullptr;
  // Decodes from memory through cairo's read callback. A bad stream does not throw; it leaves a
  // surface in an error state, so check cairo_surface_status before asking for pixels.
  explicit Png(const std::string& bytes) {
    struct Reader {
      const std::string* bytes;
      std::size_t at = 0;
    } reader{&bytes};
    // cairo takes a plain function pointer, so the lambda captures nothing and its position
    // travels through the closure argument. The local reader lives long enough because decoding
    // finishes within this call.
    surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          // A read past the end is refused whole, with nothing copied, which makes cairo report a
          // truncated PNG as an error.
          if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
          std::copy_n(r->bytes->data() + r->at, length, data);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
  }
  ~Png() { cairo_surface_destroy(surface); }
  // There is no bounds check: the point must lie on the page.
  unsigned pixel(double x, double y) const {
    const double k = kMapPngDpi / 72;
    const int i = static_cast<int>(x * k), j = static_cast<int>(y * k);
    // The stride is in bytes and may be more than four times the width, so rows are found by it
    // and only then indexed as 32-bit pixels.
    const unsigned char* row = cairo_image_surface_get_data(surface) + j * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[i] & 0xFFFFFF;
  }
};

// Whether some pixel within `radius` points of (x, y) has the colour (to 0x18 a channel).
bool colour_near(const Png& png, double x, double y, MapColour c, double radius = 2) {
  // Channels go from 0..1 to 0..255: a green of 0.45 becomes 115, and with the tolerance of 24
  // anything from 91 to 139 passes. The slack allows for edges blended with the paper.
  const int r = static_cast<int>(std::lround(c.r * 255)), g = static_cast<int>(std::lround(c.g * 255)),
            b = static_cast<int>(std::lround(c.b * 255));
  // Searches a square, not a circle, in quarter-point steps: radius 2 means 17 × 17 probes. The
  // step is exact in binary, so the far edge is included.
  for (double dx = -radius; dx <= radius; dx += 0.25)
    for (double dy = -radius; dy <= radius; dy += 0.25) {
      const unsigned p = png.pixel(x + dx, y + dy);
      // The channels are made signed before subtracting; unsigned differences would wrap to huge
      // values.
      if (std::abs(static_cast<int>(p >> 16 & 0xFF) - r) <= 0x18 &&
          std::abs(static_cast<int>(p >> 8 & 0xFF) - g) <= 0x18 && std::abs(static_cast<int>(p & 0xFF) - b) <= 0x18)
        return true;
    }
  return false;
}

SiteMap zoned_site() {
  SiteMap site = plume_site();
  // Added after plume_site has filled the nodes, so the store is drawn but adds nothing to the
  // field. Its centre line runs from (-700, 500) to (-500, 500) and it is 80 m wide, so it covers
  // y from 460 to 540.
  site.sources.push_back({"Склад угля", -600, 500, true, -700, 500, -500, 500, 80});
  site.zones = {{"СЗЗ котельной", "СЗЗ", {{-500, -400}, {500, -400}, {500, 400}, {-500, 400}}},
                {"Квартал 5", "жилая зона", {{550, 200}, {900, 200}, {900, 500}, {550, 500}}}};
  return site;
}

TEST(MapFiles, ZonesAndAreasInThePixelsOfThePng) {
  const SiteMap site = zoned_site();
  const MapLayer& layer = site.layers[0];
  const auto files = render_map_files(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  ASSERT_TRUE(files) << files.error();
  const Png png(files->png);
  ASSERT_EQ(cairo_surface_status(png.surface), CAIRO_STATUS_SUCCESS);
  // Turns site metres into page points. The probes below hit the drawing only while the renderer
  // fits its view in the same way.
  const MapView v = fit_map_view(site);
  // The sanitary zone's south side at its middle, the housing area's east
  // side: each in its kind's colour (the dashes leave gaps: a few points around).
  EXPECT_TRUE(colour_near(png, v.px(0), v.py(-400), {0.60, 0.30, 0.0}, 4));
  EXPECT_TRUE(colour_near(png, v.px(900), v.py(350), {0.0, 0.45, 0.20}, 2));
  // The counter-check: the same x mirrored to the south, where the housing area has no side, must
  // show no such green.
  EXPECT_FALSE(colour_near(png, v.px(900), v.py(-350), {0.0, 0.45, 0.20}, 2));
  // The store: grey inside its rectangle away from its edges, and its outline
  // 40 m north of the centre line; white 50 m north of it.
  const auto grey = [](unsigned p) {
    // Equal channels strictly between 0x90 and 0xE8 leave out both the black outline and the white
    // paper.
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r == g && g == b && r > 0x90 && r < 0xE8;
  };
  EXPECT_TRUE(grey(png.pixel(v.px(-650), v.py(520)))) << std::hex << png.pixel(v.px(-650), v.py(520));
  EXPECT_TRUE(colour_near(png, v.px(-650), v.py(540), {0, 0, 0}, 0.75));
  // 15 m beyond the outline at y = 540, where the paper must be untouched, hence the exact
  // comparison.
  EXPECT_EQ(png.pixel(v.px(-650), v.py(555)), 0xFFFFFFu);
}

// The words of the texts a figure writes upright, each once.
std::vector<std::string> upright_texts(const MapFigure& figure) {
  std::vector<std::string> texts;
  for (const MapItem& item : figure.items)
    if (const auto* t = std::get_if<MapText>(&item.what); t && t->angle == 0) texts.push_back(t->text);
  return texts;
}

TEST(MapFiles, TheBrowsersSvgAndTheCairoPdfShowTheSameThings) {
  const SiteMap site = zoned_site();
  const MapLayer& layer = site.layers[0];
  // Computed once and handed to the figure, the browser's SVG and the cairo files, so a difference
  // between them can only come from the drawing.
  const std::vector<Isoline> lines = layer_isolines(site, layer);
  const MapFigure figure = map_figure(site, layer, lines, {"25.12.2026", "1.00"});
  const std::string svg = map_svg_text(site, layer, lines, {"25.12.2026", "1.00"});
  EXPECT_EQ(svg, map_svg_text(figure));
  // Every item of the figure is one element of the browser's SVG.
  std::size_t elements = 0;
  // The space after each tag name keeps longer element names from being counted.
  for (const char* tag : {"<polyline ", "<polygon ", "<circle ", "<path ", "<text "})
    for (std::size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++elements;
  EXPECT_EQ(elements, figure.items.size());
  // Every upright text, the title block's rows and the maximum among them, in both.
  const auto files = render_map_files(site, layer, lines, {"25.12.2026", "1.00"});
  ASSERT_TRUE(files) << files.error();
  const test::TempDir scratch("km-map-files");
  const std::filesystem::path& dir = scratch.path();
  std::ofstream(dir / "zoned.pdf", std::ios::binary) << files->pdf;
  std::ofstream(dir / "zoned.png", std::ios::binary) << files->png;
  std::ofstream(dir / "zoned-browser.svg", std::ios::binary) << svg;
  const std::string pdf_text = test::pdf_words(dir / "zoned.pdf");
  const std::vector<std::string> texts = upright_texts(figure);
  // Guards the loop below, which would pass without checking anything if the list of texts came
  // back empty.
  for (const char* expected : {"Максимум", "Масштаб", "СЗЗ котельной", "Квартал 5", "Склад угля", "расчётная сетка"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  EXPECT_NE(std::find(texts.begin(), texts.end(), map_scale_text(figure.scale_denominator)), texts.end());
  for (const std::string& t : texts) {
    EXPECT_NE(pdf_text.find(test::single_spaced(t)), std::string::npos) << "PDF: " << t;
    // The surrounding ">" and "</text>" require the element's whole content to match, not just a
    // part of it.
    EXPECT_NE(svg.find(">" + markup_text(t) + "</text>"), std::string::npos) << "SVG: " << t;
  }
}

// The 0.08 mg/m³ background is 0.4 of 0301's limit of 0.2. Layers that include it get three more
// maps but no second grid file: seven files each for 0301 and 6009, four for 0330.
TEST(SiteMapFiles, WithABackgroundEveryLayerHasTheMapsOfItsOwnSourcesToo) {
  const site::SiteInputs in = test::small_site({.step = 50, .stacks = 1, .background_0301 = 0.08});
  const SiteMap site = site_map_from(site::compute_site(in), in);
  const auto files = site_map_files(site, {"25.12.2026", "1.00"});
  ASSERT_TRUE(files) << files.error();
  std::vector<std::string> names;
  for (const OutputFile& file : *files) names.push_back(file.name);
  // 0330 has no background of its own; its group holds 0301's.
  const std::vector<std::string> expected = {
      "field-0301.asc",       "map-0301.svg",         "map-0301.png",        "map-0301.pdf", "map-0301-sources.svg",
      "map-0301-sources.png", "map-0301-sources.pdf", "field-0330.asc",      "map-0330.svg", "map-0330.png",
      "map-0330.pdf",         "field-6009.asc",       "map-6009.svg",        "map-6009.png", "map-6009.pdf",
      "map-6009-sources.svg", "map-6009-sources.png", "map-6009-sources.pdf"};
  EXPECT_EQ(names, expected);
  const test::TempDir scratch("km-map-files");
  const std::filesystem::path& dir = scratch.path();
  for (const OutputFile& file : *files) std::ofstream(dir / file.name, std::ios::binary) << file.bytes;
  const std::string with = test::pdf_words(dir / "map-0301.pdf");
  const std::string own = test::pdf_words(dir / "map-0301-sources.pdf");
  EXPECT_NE(with.find("с фоном"), std::string::npos) << with;
  EXPECT_NE(with.find("учтён: 0.08 мг/м³ (0.4 ПДК)"), std::string::npos) << with;
  EXPECT_NE(own.find("без фона: вклад источников площадки"), std::string::npos) << own;
  EXPECT_NE(own.find("не учтён"), std::string::npos) << own;
  // The site's own maximum is the total's less the background.
  const MapLayer& layer = site.layers[0];
  const std::optional<MapLayer> sources = sources_only_layer(layer);
  ASSERT_TRUE(sources);
  // Each layer's maximum is looked up separately, so the check compares the two highest values
  // without requiring them to fall on the same node.
  const long top = grid_maximum_node(layer), own_top = grid_maximum_node(*sources);
  EXPECT_NEAR(sources->nodes[own_top].c_pdk, layer.nodes[top].c_pdk - 0.4, 1e-9);
  EXPECT_NE(own.find("макс. " + map_share_text(sources->nodes[own_top].c_pdk) + " ПДК"), std::string::npos) << own;
}

}  // namespace
}  // namespace km
