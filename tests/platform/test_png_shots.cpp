#include <gtest/gtest.h>

#include <fstream>

#include "platform/png_writer.h"
#include "platform/shot_writer.h"
#include "test_support.h"

namespace km {
namespace {

TEST(PngShot, DecodedIndicesAndPaletteAreTheSurfaces) {
  Surface surface;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) surface.set_pixel(x, y, static_cast<std::uint8_t>((x / 7 + y / 5) % 16));
  surface.set_palette_entry(5, Rgb6{0, 25, 25});
  surface.set_palette_entry(3, Rgb6{63, 63, 63});
  test::TempDir dir;
  const std::string path = (dir.path() / "s.png").string();
  ASSERT_TRUE(write_png(path, surface));

  const auto image = test::read_png_indices(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, kScreenWidth);
  EXPECT_EQ(image->height, kScreenHeight);
  EXPECT_EQ(image->pixels, test::surface_image(surface).pixels);

  const auto palette = test::read_png_palette(path);
  ASSERT_TRUE(palette);
  ASSERT_EQ(palette->size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ((*palette)[i], surface.colour_of(i)) << "entry " << i;
  EXPECT_EQ((*palette)[3], (Rgb8{255, 255, 255}));  // 6-bit 63 widened to 255
}

TEST(PngShot, UnwritablePathFails) {
  Surface surface;
  EXPECT_FALSE(write_png("/nonexistent-dir/x.png", surface));
}

TEST(ShotDirectory, CreatedWithParentsAndNumberedFromOne) {
  test::TempDir dir;
  const std::string shots = (dir.path() / "a" / "b").string();
  EXPECT_EQ(create_shot_directory(shots), "");
  Surface surface;
  ShotWriter writer(surface, shots);
  ASSERT_TRUE(writer.write_next());
  ASSERT_TRUE(writer.write_next());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(shots) / "0001.png"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(shots) / "0002.png"));
  // A plain file where the directory should be is an error, not a crash.
  const std::string file = (dir.path() / "f").string();
  std::ofstream(file) << "x";
  EXPECT_NE(create_shot_directory(file), "");
}

}  // namespace
}  // namespace km
