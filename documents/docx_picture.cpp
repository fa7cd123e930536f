/*
 * Draws a figure with cairo into a bitmap, encodes that as a PNG in memory with libpng, and writes
 * the DrawingML that sets a picture in a line of a Word paragraph. The bytes and the markup are
 * made separately and meet only through the relationship id the caller gives. The size on the page
 * comes from the markup and not from the pixels, so the resolution can change without moving the
 * layout.
 */
#include "documents/docx_picture.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "core/text/markup_text.h"
#include "documents/pdf_figure.h"

namespace km {
namespace {

// 914400 EMU to the inch, divided by 72 points.
constexpr long kEmuPerPoint = 12700;

// The io pointer is the string that rgb_png hands to png_set_write_fn.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flush_nothing(png_structp) {}
// libpng does not allow an error handler to return; the jump lands at the setjmp in rgb_png.
[[noreturn]] void png_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// An RGB24 surface as an 8-bit RGB PNG, compressed for speed: deflate at
// level 1 without row filters (a chart's flat colours pack about as small as
// with libpng's default filters and level, at a quarter of the time).
Result<std::string> rgb_png(cairo_surface_t* surface) {
  // Drawing still pending in cairo must reach the memory before it is read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::string out;
  // Both the output and the row exist before setjmp, so a jump back skips no destructor and the
  // normal return frees them.
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, nullptr);
  if (png == nullptr) return Failure{"PNG: out of memory"};
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 at first and 1 after an error in a later libpng call, which thus ends in this
  // branch.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Failure{"PNG: cannot encode the picture"};
  }
  png_set_write_fn(png, &out, append_png_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // A pixel of RGB24 is one 32-bit word 0x00RRGGBB in the machine's order.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // The casts keep the low eight bits: 0x00336699 gives 0x33, 0x66 and 0x99.
      row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// 72 points give 914400; a size that is negative, zero or not finite gives 0.
std::string emu(double points) {
  return std::to_string(std::isfinite(points) && points > 0 ? std::lround(points * kEmuPerPoint) : 0L);
}

}  // namespace

Result<std::string> figure_png(const Figure& f) {
  // A drawing too large for two pixels a point gets fewer (cairo's surfaces
  // stop at 32767 pixels a side); one without a size, one white pixel.
  const auto side = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
  // The 1.0 in the maximum keeps the divisor above zero when both sides are 0.
  const double scale = std::min(kPictureScale, kPicturePixels / std::max({side(f.width), side(f.height), 1.0}));
  const int w = std::max(1, static_cast<int>(std::ceil(side(f.width) * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(side(f.height) * scale)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  // A new RGB24 surface is black, so the paper is painted first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  draw_figure(cr, f, 0, 0);
  cairo_destroy(cr);
  // cairo reports a failed creation or drawing through the surface's status and ignores calls on
  // an object in error, so one test after drawing is enough.
  Result<std::string> png = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS
                                ? rgb_png(surface)
                                : Failure{std::string("PNG: ") + cairo_status_to_string(cairo_surface_status(surface))};
  cairo_surface_destroy(surface);
  return png;
}

// The number must be unique in the document, as it becomes the drawing's id. The size is given
// twice, for the space in the line and for the shape, and the two must agree or the picture is
// distorted.
std::string picture_drawing(std::string_view id, int n, std::string_view text, double width, double height) {
  const std::string cx = emu(width), cy = emu(height), number = std::to_string(n), name = "figure" + number + ".png";
  return "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx + "\" cy=\"" +
         cy + "\"/><wp:docPr id=\"" + number + "\" name=\"Рисунок " + number + "\" descr=\"" + markup_text(text) +
         "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
         "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
         "<pic:nvPicPr><pic:cNvPr id=\"" +
         number + "\" name=\"" + name + "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
         std::string(id) +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
         "<a:ext cx=\"" +
         cx + "\" cy=\"" + cy +
         "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing>";
}

}  // namespace km
