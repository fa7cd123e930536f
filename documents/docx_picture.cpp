#include "documents/docx_picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "core/text/markup_text.h"
#include "documents/pdf_figure.h"

namespace km {
namespace {

constexpr long kEmuPerPoint = 12700;

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string emu(double points) {
  return std::to_string(std::isfinite(points) && points > 0 ? std::lround(points * kEmuPerPoint) : 0L);
}

}  // namespace

Result<std::string> figure_png(const Figure& f) {
  // A drawing too large for two pixels a point gets fewer (cairo's surfaces
  // stop at 32767 pixels a side); one without a size, one white pixel.
  const auto side = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
  const double scale = std::min(kPictureScale, kPicturePixels / std::max({side(f.width), side(f.height), 1.0}));
  const int w = std::max(1, static_cast<int>(std::ceil(side(f.width) * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(side(f.height) * scale)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  draw_figure(cr, f, 0, 0);
  cairo_destroy(cr);
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append_bytes, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return Failure{std::string("PNG: ") + cairo_status_to_string(status)};
  return png;
}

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
