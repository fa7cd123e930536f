// PCX pictures: encoding and decoding back, foreign files with a window and
// runs across lines, refusal of malformed and cut data, clipped drawing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pcx.h"

namespace km {
namespace {

IndexedImage make_image(int width, int height, auto colour_at) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels[static_cast<std::size_t>(y) * width + x] = colour_at(x, y) & 15;
  return image;
}

// Every colour, in stripes of varying length so that both single bytes and runs occur.
IndexedImage mixed_image(int width, int height) {
  return make_image(width, height, [](int x, int y) { return (x * 7 + y * 3 + (x / 5) * (y + 1)) % 16; });
}

void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(PcxRoundTrip, DecodesWhatItEncodes) {
  struct Case {
    const char* what;
    IndexedImage image;
  };
  const Case cases[] = {
      {"one pixel", make_image(1, 1, [](int, int) { return 13; })},
      {"odd width below a byte", mixed_image(7, 3)},
      {"exactly one byte wide", mixed_image(8, 2)},
      {"one bit into the second byte", mixed_image(9, 5)},
      {"odd byte count, padded to even", mixed_image(17, 4)},
      {"logo size", mixed_image(521, 9)},
      {"long runs of one colour", make_image(640, 3, [](int x, int y) { return x < 600 ? y + 1 : 15; })},
      {"long run of a value with both top bits set", make_image(640, 1, [](int, int) { return 15; })},
      {"the whole screen", mixed_image(640, 480)},
      {"tall and thin", mixed_image(1, 70)},
  };
  Palette palette = standard_palette();
  for (const Case& c : cases) {
    const auto bytes = encode_pcx(c.image, palette);
    const auto back = decode_pcx(bytes);
    ASSERT_TRUE(back.has_value()) << c.what;
    EXPECT_EQ(back->width, c.image.width) << c.what;
    EXPECT_EQ(back->height, c.image.height) << c.what;
    EXPECT_EQ(back->pixels, c.image.pixels) << c.what;
  }
}

TEST(PcxRoundTrip, HeaderDescribesA16ColourPlanarPicture) {
  Palette palette = standard_palette();
  palette[5] = {0, 25, 25};
  const auto bytes = encode_pcx(mixed_image(17, 4), palette);
  ASSERT_GE(bytes.size(), 128u);
  EXPECT_EQ(bytes[0], 10);                   // ZSoft
  EXPECT_EQ(bytes[2], 1);                    // run-length encoded
  EXPECT_EQ(bytes[3], 1);                    // one bit per pixel and plane
  EXPECT_EQ(bytes[65], 4);                   // four planes
  EXPECT_EQ(bytes[8] | bytes[9] << 8, 16);   // xmax
  EXPECT_EQ(bytes[10] | bytes[11] << 8, 3);  // ymax
  EXPECT_EQ(bytes[66] | bytes[67] << 8, 4);  // 17 pixels need 3 bytes, rounded up to even
  const Rgb8 cyan = to_rgb8(palette[5]);
  EXPECT_EQ(bytes[16 + 15], cyan.r);
  EXPECT_EQ(bytes[16 + 16], cyan.g);
  EXPECT_EQ(bytes[16 + 17], cyan.b);
}

TEST(PcxRoundTrip, RunsLongerThan63AreSplit) {
  const auto image = make_image(640, 1, [](int, int) { return 9; });
  const auto bytes = encode_pcx(image, standard_palette());
  // 80 bytes per plane: runs of 63 and 17, two bytes each, per plane.
  EXPECT_EQ(bytes.size(), 128u + 4 * 2 * 2);
  for (std::size_t i = 128; i < bytes.size(); i += 2) EXPECT_LE(bytes[i] & 0x3F, 63);
}

// A file from another writer: a window that does not start at 0, runs that
// cross the planes and the scan lines, and padding bytes beyond the width.
TEST(PcxDecode, ForeignFileWithWindowAndRunsAcrossLines) {
  std::vector<std::uint8_t> bytes(128, 0);
  bytes[0] = 10;
  bytes[1] = 5;
  bytes[2] = 1;
  bytes[3] = 1;
  bytes[65] = 4;
  put_u16(bytes, 4, 100);  // xmin
  put_u16(bytes, 6, 50);   // ymin
  put_u16(bytes, 8, 109);  // xmax: 10 pixels wide
  put_u16(bytes, 10, 51);  // ymax: 2 lines
  put_u16(bytes, 66, 2);   // 2 bytes per plane row
  // Line 0: plane 0 all set, planes 1-3 clear; line 1: all planes set.
  // As bytes: FF FF | 00 00 | 00 00 | 00 00 || FF x8
  for (std::uint8_t b : {0xC2, 0xFF, 0xC6, 0x00, 0xC8, 0xFF}) bytes.push_back(b);
  const auto image = decode_pcx(bytes);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 10);
  EXPECT_EQ(image->height, 2);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(image->at(x, 0), 1) << x;
    EXPECT_EQ(image->at(x, 1), 15) << x;
  }
}

TEST(PcxDecode, RefusesMalformedHeaders) {
  const auto good = encode_pcx(mixed_image(20, 6), standard_palette());
  ASSERT_TRUE(decode_pcx(good).has_value());
  struct Case {
    const char* what;
    std::size_t at;
    int value;
    bool word;
  };
  const Case cases[] = {
      {"not ZSoft", 0, 11, false},
      {"not run-length encoded", 2, 0, false},
      {"8 bits per pixel", 3, 8, false},
      {"one plane", 65, 1, false},
      {"three planes", 65, 3, false},
      {"xmax left of xmin", 4, 30, true},
      {"ymax above ymin", 6, 30, true},
      {"wider than the screen", 8, kMaxPictureWidth, true},
      {"taller than the screen", 10, kMaxPictureHeight, true},
      {"plane rows shorter than the width", 66, 2, true},
      {"plane rows longer than the width needs", 66, 6, true},
      {"plane rows of 65,535 bytes", 66, 0xFFFF, true},
      {"no bytes per row", 66, 0, true},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    if (c.word) {
      put_u16(bytes, c.at, c.value);
    } else {
      bytes[c.at] = static_cast<std::uint8_t>(c.value);
    }
    EXPECT_FALSE(decode_pcx(bytes).has_value()) << c.what;
  }
}

TEST(PcxDecode, RefusesEveryCutShortFile) {
  const auto good = encode_pcx(mixed_image(23, 5), standard_palette());
  for (std::size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(decode_pcx(std::span(good).first(n)).has_value()) << "cut to " << n << " bytes";
  }
}

TEST(PcxDecode, RefusesARunWithoutItsValue) {
  auto bytes = encode_pcx(make_image(16, 1, [](int, int) { return 0; }), standard_palette());
  // Data is C2 00 four times; drop the last value byte.
  bytes.pop_back();
  EXPECT_FALSE(decode_pcx(bytes).has_value());
}

TEST(PcxDecode, HugeRowsWithLittleDataAreRefusedWithoutDecoding) {
  auto bytes = encode_pcx(mixed_image(8, 1), standard_palette());
  put_u16(bytes, 8, 4095);
  put_u16(bytes, 10, 4095);
  put_u16(bytes, 66, 0xFFFF);
  EXPECT_FALSE(decode_pcx(bytes).has_value());
}

// 4096 x 4096 pixels, 65,535 bytes per plane row and enough runs of 63 for
// all of them: every size and length check of the data passes, and decoding
// would take about a second. Refused by its header alone.
TEST(PcxDecode, CraftedGiantPictureIsRefused) {
  auto bytes = encode_pcx(mixed_image(8, 1), standard_palette());
  bytes.resize(128);
  put_u16(bytes, 8, 4095);
  put_u16(bytes, 10, 4095);
  put_u16(bytes, 66, 0xFFFF);
  const std::size_t runs = (std::size_t{0xFFFF} * 4 * 4096 + 62) / 63;
  bytes.resize(128 + 2 * runs, 0x55);
  for (std::size_t k = 0; k < runs; ++k) bytes[128 + 2 * k] = 0xFF;  // a run of 63, value 0x55
  EXPECT_FALSE(decode_pcx(bytes).has_value());
  // The same picture at the size of the screen with rows that fit it decodes.
  put_u16(bytes, 8, kMaxPictureWidth - 1);
  put_u16(bytes, 10, kMaxPictureHeight - 1);
  put_u16(bytes, 66, kMaxPictureWidth / 8);
  const auto image = decode_pcx(bytes);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, kMaxPictureWidth);
  EXPECT_EQ(image->height, kMaxPictureHeight);
}

struct BlitTest : ::testing::Test {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  IndexedImage image = mixed_image(6, 4);

  // Every pixel of the surface is the image's where it lies and 0 elsewhere.
  void expect_image_at(int x, int y) {
    int drawn = 0;
    for (int sy = 0; sy < kScreenHeight; ++sy) {
      for (int sx = 0; sx < kScreenWidth; ++sx) {
        const int ix = sx - x, iy = sy - y;
        const bool inside = ix >= 0 && iy >= 0 && ix < image.width && iy < image.height;
        const int want = inside ? image.at(ix, iy) : 0;
        ASSERT_EQ(surface->pixel(sx, sy), want) << "at " << sx << "," << sy;
        drawn += inside;
      }
    }
    EXPECT_GT(drawn, 0);
  }
};

TEST_F(BlitTest, DrawsAtItsCorner) {
  blit_indexed(*surface, image, 80, 120);
  expect_image_at(80, 120);
}

TEST_F(BlitTest, ClipsAtEveryEdge) {
  for (auto [x, y] : {std::pair{-3, -2}, std::pair{637, 100}, std::pair{200, 478}, std::pair{636, 477}}) {
    surface->clear(0);
    blit_indexed(*surface, image, x, y);
    expect_image_at(x, y);
  }
}

TEST_F(BlitTest, FarOffPositionsDrawNothing) {
  const auto before = surface->pixels();
  for (auto [x, y] : {std::pair{-6, 0}, std::pair{0, -4}, std::pair{640, 0}, std::pair{0, 480},
                      std::pair{INT32_MAX, INT32_MAX}, std::pair{INT32_MIN, INT32_MIN}}) {
    blit_indexed(*surface, image, x, y);
  }
  EXPECT_EQ(surface->pixels(), before);
}

TEST_F(BlitTest, PaletteIsLeftAlone) {
  surface->set_palette_entry(5, {0, 25, 25});
  const Palette before = surface->palette();
  auto decoded = decode_pcx(encode_pcx(image, standard_palette()));
  ASSERT_TRUE(decoded.has_value());
  blit_indexed(*surface, *decoded, 0, 0);
  EXPECT_EQ(surface->palette(), before);
}

}  // namespace
}  // namespace km
