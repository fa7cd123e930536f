// The program's own picture library as the build writes it: every picture
// is there, decodes, fits the area its screen leaves for it, and keeps the
// colours the screen relies on (the splash only the three faded colours, the
// menu icons grey where the item frames are erased, the about picture grey
// above its area).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/pcx.h"
#include "platform/picture_library.h"

namespace km {
namespace {

struct Placement {
  const char* name;
  int x, y;          // where the screen draws it
  int max_x, max_y;  // the last column and row it may cover
};

const Placement kPlacements[] = {
    {"ruvo.pbr", 80, 120, 639, 479}, {"karmit.pbr", 80, 65, 600, 430}, {"1.pbr", 35, 340, 67, 452},
    {"2.pbr", 188, 367, 215, 420},   {"3.pbr", 130, 110, 229, 304},    {"4.pbr", 36, 85, 262, 422},
    {"5.pbr", 70, 100, 262, 422},
};

struct PictureSet : ::testing::Test {
  std::vector<std::uint8_t> library;
  void SetUp() override {
    std::ifstream in(locate_picture_library(KARMITAS_BINARY), std::ios::binary);
    library.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(library.empty()) << "pelmar.lib beside " << KARMITAS_BINARY;
  }
  std::optional<IndexedImage> picture(const char* name) const {
    const auto member = find_library_member(library, name);
    if (!member) return std::nullopt;
    return decode_pcx(*member);
  }
  // Colour at screen position (x, y) of a picture placed at `p`; -1 off it.
  static int at(const IndexedImage& image, const Placement& p, int x, int y) {
    const int ix = x - p.x, iy = y - p.y;
    if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) return -1;
    return image.at(ix, iy);
  }
};

TEST_F(PictureSet, EveryPictureDecodesAndFitsItsArea) {
  for (const Placement& p : kPlacements) {
    const auto image = picture(p.name);
    ASSERT_TRUE(image.has_value()) << p.name;
    EXPECT_LE(p.x + image->width - 1, p.max_x) << p.name;
    EXPECT_LE(p.y + image->height - 1, p.max_y) << p.name;
  }
  const auto logo = picture("karmit.pbr");
  ASSERT_TRUE(logo.has_value());
  EXPECT_EQ(logo->width, 521);
  EXPECT_EQ(logo->height, 366);
}

TEST_F(PictureSet, SplashUsesOnlyTheFadedColours) {
  const auto splash = picture("ruvo.pbr");
  ASSERT_TRUE(splash.has_value());
  const std::set<int> used(splash->pixels.begin(), splash->pixels.end());
  for (int c : used) EXPECT_TRUE(c == 0 || c == 2 || c == 3 || c == 5) << "colour " << c;
  EXPECT_EQ(used.size(), 4u) << "black and all three faded colours";
}

TEST_F(PictureSet, MenuIconsLeaveTheItemFramesGrey) {
  // The highlight movers erase the item frames with grey bars two pixels
  // thick on the lines between the items; the icons must not lie there.
  struct Case {
    const char* name;
    std::vector<int> frame_rows;
  };
  const Case cases[] = {{"1.pbr", {361, 362, 363, 364, 391, 392, 393, 394, 421, 422, 423, 424}},
                        {"2.pbr", {391, 392, 393}}};
  for (const Case& c : cases) {
    const Placement& p = *std::find_if(std::begin(kPlacements), std::end(kPlacements),
                                       [&](const Placement& q) { return std::string_view(q.name) == c.name; });
    const auto image = picture(c.name);
    ASSERT_TRUE(image.has_value()) << c.name;
    for (int y : c.frame_rows)
      for (int x = p.x; x < p.x + image->width; ++x) {
        const int colour = at(*image, p, x, y);
        if (colour >= 0) {
          EXPECT_EQ(colour, 7) << c.name << " at " << x << "," << y;
        }
      }
  }
}

TEST_F(PictureSet, AboutPictureIsGreyAboveItsArea) {
  const Placement& p = kPlacements[4];
  const auto image = picture(p.name);
  ASSERT_TRUE(image.has_value());
  for (int y = p.y; y < 115; ++y) {
    for (int x = p.x; x < p.x + image->width; ++x) {
      EXPECT_EQ(at(*image, p, x, y), 7) << x << "," << y;
    }
  }
}

TEST_F(PictureSet, DrawsThroughTheLibraryFile) {
  const PictureLibrary pictures(locate_picture_library(KARMITAS_BINARY));
  auto surface = std::make_unique<Surface>();
  for (const Placement& p : kPlacements) EXPECT_TRUE(pictures.draw(*surface, p.name, p.x, p.y)) << p.name;
}

// The desktop icon the build draws for the icon theme: square RGBA PNGs of
// the theme's sizes, transparent around the picture.
TEST(DesktopIcon, IsDrawnInTheIconThemesSizes) {
  for (const int size : {64, 128}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    std::ifstream in(std::string(KARMITAS_BUILD_DIR) + "/icons/hicolor/" + name + "/apps/karmitas.png",
                     std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 33u);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(png.begin(), png.begin() + 8, signature)) << name;
    const auto word = [&](std::size_t at) {
      return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(word(16), size) << name;  // IHDR width
    EXPECT_EQ(word(20), size) << name;  // height
    EXPECT_EQ(png[24], 8) << name;      // 8 bits
    EXPECT_EQ(png[25], 6) << name;      // RGBA
  }
}

}  // namespace
}  // namespace km
