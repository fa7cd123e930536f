/*
 * Turns one cell of a menu picture into a PNG icon. The ground colour fills a surface,
 * draw_calc_menu_icons paints over it, and the cell is read back through the palette into an RGBA
 * buffer that libpng writes row by row. Pixels still holding the ground colour become fully
 * transparent.
 */
#include "pictures/icon.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "pictures/picture_set.h"

namespace km::pictures {
namespace {

// The 32x32 cell around the emission item's icon in the calculation menu's
// picture, and a ground colour the icon does not use (made transparent).
constexpr int kCellLeft = 187, kCellTop = 361, kCell = 32;
constexpr std::uint8_t kGround = 13;

}  // namespace

bool write_icon(const std::string& png_path, int scale) {
  Surface surface;
  surface.clear(kGround);
  Painter painter(surface);
  draw_calc_menu_icons(painter);
  const Palette palette = program_palette();

  const int size = kCell * scale;
  std::vector<png_byte> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division repeats each source pixel scale times both ways: at scale 4, x 0 to 3
      // read column 187 and x 127 reads column 218.
      const std::uint8_t index = surface.pixel(kCellLeft + x / scale, kCellTop + y / scale);
      const Rgb8 c = to_rgb8(palette[index]);
      png_byte* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = index == kGround ? 0 : 255;
    }

  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(png_path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by jumping back here, so the buffer and file handle are created
  // beforehand and the return releases them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, &rgba[static_cast<std::size_t>(y) * size * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing brings out buffered write errors while they can still change the result.
  return std::fflush(file.get()) == 0;
}

}  // namespace km::pictures
