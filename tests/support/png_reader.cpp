// Reads the program's PNG shots back as palette indices.
#include <png.h>

#include <cstdio>
#include <memory>

#include "test_support.h"

namespace km::test {
namespace {

// Owns the file and the libpng structures, so that each early return of read_paletted, and its
// callers, release whatever was opened so far. The info structure may be absent when only the
// first creation succeeded.
struct PngFile {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngFile() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// Opens and reads the whole image; false when it is not a paletted PNG.
bool read_paletted(const std::string& path, PngFile& f) {
  f.file = std::fopen(path.c_str(), "rb");
  if (!f.file) return false;
  f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!f.png) return false;
  f.info = png_create_info_struct(f.png);
  if (!f.info) return false;
  // libpng reports errors by a longjmp to this point, which then returns false. The handles live
  // in the caller's PngFile, so its destructor still runs.
  if (setjmp(png_jmpbuf(f.png))) return false;
  png_init_io(f.png, f.file);
  // PACKING spreads indices of 1, 2 or 4 bits to one byte each, which the row copy in
  // read_png_indices relies on.
  png_read_png(f.png, f.info, PNG_TRANSFORM_PACKING, nullptr);
  return png_get_color_type(f.png, f.info) == PNG_COLOR_TYPE_PALETTE;
}

}  // namespace

std::optional<IndexedImage> read_png_indices(const std::string& path) {
  PngFile f;
  if (!read_paletted(path, f)) return std::nullopt;
  IndexedImage image;
  image.width = static_cast<int>(png_get_image_width(f.png, f.info));
  image.height = static_cast<int>(png_get_image_height(f.png, f.info));
  // The rows belong to libpng and go with `f`, hence the copy into image.pixels.
  png_bytepp rows = png_get_rows(f.png, f.info);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    std::copy(rows[y], rows[y] + image.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
  return image;
}

std::optional<std::vector<Rgb8>> read_png_palette(const std::string& path) {
  PngFile f;
  if (!read_paletted(path, f)) return std::nullopt;
  png_colorp colours = nullptr;
  int count = 0;
  // `colours` points into libpng's memory; `count` is the palette's real length, which may be
  // below 256.
  if (png_get_PLTE(f.png, f.info, &colours, &count) == 0) return std::nullopt;
  std::vector<Rgb8> palette;
  for (int i = 0; i < count; ++i) palette.push_back(Rgb8{colours[i].red, colours[i].green, colours[i].blue});
  return palette;
}

}  // namespace km::test
