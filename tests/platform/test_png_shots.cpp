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

// The encoder keeps the compressed bands of the last picture: every picture
// of a sequence that changes one band, several, none, or only the palette
// must still decode to exactly its surface.
TEST(PngShot, EverySurfaceOfASequenceDecodesToItself) {
  Surface surface;
  PngEncoder encoder;
  test::TempDir dir;
  const std::string path = (dir.path() / "s.png").string();
  int step = 0;
  auto expect_decodes = [&](int same_as) {
    ++step;
    const PngEncoder::Picture png = encoder.encode(surface);
    EXPECT_EQ(png.number, step);
    EXPECT_EQ(png.same_as, same_as) << "step " << step;
    ASSERT_TRUE(write_new_file(path, encoder.bytes()));
    const auto image = test::read_png_indices(path);
    ASSERT_TRUE(image) << "step " << step;
    EXPECT_EQ(image->pixels, test::surface_image(surface).pixels) << "step " << step;
    const auto palette = test::read_png_palette(path);
    ASSERT_TRUE(palette);
    for (int i = 0; i < 16; ++i) EXPECT_EQ((*palette)[i], surface.colour_of(i)) << "step " << step;
  };
  expect_decodes(1);
  expect_decodes(1);
  surface.set_pixel(0, 0, 4);  // the first band
  expect_decodes(3);
  surface.set_pixel(639, 479, 9);  // the last, shorter band
  surface.set_pixel(320, 200, 2);
  expect_decodes(4);
  surface.set_palette_entry(2, Rgb6{1, 2, 3});  // the palette alone
  expect_decodes(5);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) surface.set_pixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
  expect_decodes(6);
  surface.set_pixel(5, 17, surface.pixel(5, 17));  // drawn, but nothing changed
  expect_decodes(6);
  // Back to an earlier screen: the first picture that showed it.
  surface.set_palette_entry(2, standard_palette()[2]);
  surface.clear(0);
  surface.set_pixel(0, 0, 4);
  expect_decodes(3);
  surface.set_pixel(0, 0, 5);
  surface.set_pixel(0, 0, 4);
  expect_decodes(3);
}

TEST(ShotDirectory, CreatedWithParentsAndNumberedFromOne) {
  test::TempDir dir;
  const std::string shots = (dir.path() / "a" / "b").string();
  const Result<void> made = create_shot_directory(shots);
  ASSERT_TRUE(made.ok()) << made.error();
  Surface surface;
  ShotWriter writer(surface, shots);
  writer.write_next();
  writer.write_next();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(shots) / "0001.png"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(shots) / "0002.png"));
  // A plain file where the directory should be is an error, not a crash.
  const std::string file = (dir.path() / "f").string();
  std::ofstream(file) << "x";
  const Result<void> refused = create_shot_directory(file);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error(), "");
}

TEST(ShotWriter, AScreenShownBeforeIsALinkToItsFirstShotAndTheNumberingGoesOn) {
  test::TempDir dir;
  const std::string shots = dir.path().string();
  Surface surface;
  ShotWriter writer(surface, shots);
  // A shot left from an earlier run stays as it was when its number is reused.
  test::write_file(dir.path() / "0002.png", "an earlier run");
  std::filesystem::create_hard_link(dir.path() / "0002.png", dir.path() / "kept.png");
  writer.write_next();
  writer.write_next();
  surface.set_pixel(1, 1, 3);
  writer.write_next();
  surface.set_pixel(1, 1, 0);  // the first screen again
  writer.write_next();
  EXPECT_EQ(writer.count(), 4);
  EXPECT_TRUE(std::filesystem::equivalent(shot_path(shots, 1), shot_path(shots, 2)));
  EXPECT_FALSE(std::filesystem::equivalent(shot_path(shots, 2), shot_path(shots, 3)));
  EXPECT_TRUE(std::filesystem::equivalent(shot_path(shots, 1), shot_path(shots, 4)));
  EXPECT_EQ(test::read_file(dir.path() / "kept.png"), "an earlier run");
  const auto third = test::read_png_indices(shot_path(shots, 3));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->at(1, 1), 3);
}

TEST(ShotWriter, AShotThatCannotBeWrittenEndsTheRunNamingTheFile) {
  Surface surface;
  // Nobody, not even the superuser, makes files in /proc/self.
  ShotWriter writer(surface, "/proc/self");
  try {
    writer.write_next();
    FAIL() << "no ProgramExit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 2);
    EXPECT_FALSE(exit.closing_screen);
    EXPECT_EQ(exit.message.rfind("cannot write shot /proc/self/0001.png: ", 0), 0u) << exit.message;
  }
  EXPECT_TRUE(writer.failed());
  EXPECT_NO_THROW(writer.write_next());  // the run is over: nothing more is tried
  EXPECT_EQ(writer.count(), 1);
  EXPECT_FALSE(std::filesystem::exists("/proc/self/0001.png"));
}

}  // namespace
}  // namespace km
