// The map files of a made-up site: each a whole file of its kind, the PNG
// of the page's size, the PDF one A4 landscape page with the title block's words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/field_map/from_site.h"
#include "core/site/site_field.h"
#include "maps/map_files.h"
#include "maps/site_map_files.h"

namespace km {
namespace {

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
  const auto share = [&](double x, double y) {
    double sum = 0;
    for (const MapSource& s : site.sources) {
      const double r = std::hypot(x - s.x, y - s.y);
      sum += 1.4 * r / 300 * std::exp(1 - r / 300);
    }
    return sum;
  };
  for (int j = 0; j < site.grid.ny; ++j)
    for (int i = 0; i < site.grid.nx; ++i) {
      const double s = share(site.grid.x(i), site.grid.y(j));
      layer.nodes.push_back({s * 0.2, s, 225, 2.5});
    }
  for (const MapControlPoint& p : site.points) layer.points.push_back({share(p.x, p.y) * 0.2, share(p.x, p.y), 200, 3});
  site.layers.push_back(layer);
  return site;
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(MapFiles, SvgPngAndPdfOfOnePage) {
  const SiteMap site = plume_site();
  const MapLayer& layer = site.layers[0];
  const auto files = render_map_files(site, layer, layer_isolines(site, layer), {"25.12.2026", "1.00"});
  ASSERT_TRUE(files) << files.error();

  EXPECT_EQ(files->png.substr(1, 3), "PNG");
  const auto be32 = [&](std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(files->png.data() + at);
    return static_cast<int>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
  };
  EXPECT_EQ(be32(16), static_cast<int>(kA4LongSide * kMapPngDpi / 72 + 0.5));
  EXPECT_EQ(be32(20), static_cast<int>(kA4ShortSide * kMapPngDpi / 72 + 0.5));

  EXPECT_NE(files->svg.find("<svg"), std::string::npos);
  EXPECT_NE(files->svg.find("842pt"), std::string::npos);
  EXPECT_EQ(files->svg.substr(files->svg.size() - 7), "</svg>\n");

  const std::filesystem::path dir = std::filesystem::path(KARMITAS_BUILD_DIR) / "tests" / "map_files";
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] :
       {std::pair{"map.svg", &files->svg}, {"map.png", &files->png}, {"map.pdf", &files->pdf}})
    std::ofstream(dir / name, std::ios::binary) << *bytes;
  const std::string info = run("pdfinfo " + (dir / "map.pdf").string() + " 2>&1");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;
  const std::string words = run("pdftotext -layout " + (dir / "map.pdf").string() + " - 2>&1");
  for (const char* word : {"Котельная № 3", "Азота диоксид", "МРР-2017", "25.12.2026", "КАРМИТАС 1.00", "КТ1 жилой дом",
                           "Труба 2", "макс."})
    EXPECT_NE(words.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST(SiteMapFiles, FourFilesPerSubstanceAndGroupOfASiteCalculation) {
  site::SiteInputs in;
  in.name = "Котельная";
  in.A = 160, in.eta = 1, in.Tv = 25, in.u_max = 7;
  in.grid = {-1000, -1000, 2000, 2000, 40};
  in.substances = {{"0301", "Азота диоксид", 0.2, 1, 0.0, ""}, {"0330", "Серы диоксид", 0.5, 1, 0.0, ""}};
  in.groups = {{"6009", {"0301", "0330"}}};
  in.sources = {{"Труба 1", -60, 0, 45, 1.8, 12, 150, {{"0301", 4.2}, {"0330", 9.0}}, ""},
                {"Труба 2", 120, -80, 30, 1.2, 9, 130, {{"0301", 1.1}, {"0330", 0.4}}, ""}};
  in.points = {{"Жилой дом", 600, 350}};
  in.boundary = {{-250, -200}, {250, -200}, {250, 200}, {-250, 200}};
  const SiteMap site = site_map_from(site::compute_site(in));
  const auto files = site_map_files(site, {"25.12.2026", "1.00"});
  ASSERT_TRUE(files) << files.error();
  std::vector<std::string> names;
  const std::filesystem::path dir = std::filesystem::path(KARMITAS_BUILD_DIR) / "tests" / "map_files" / "site";
  std::filesystem::create_directories(dir);
  for (const NamedFile& file : *files) {
    names.push_back(file.name);
    EXPECT_FALSE(file.bytes.empty()) << file.name;
    std::ofstream(dir / file.name, std::ios::binary) << file.bytes;
  }
  std::vector<std::string> expected;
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
