/*
 * Renders one laid-out map figure to SVG, PDF and PNG bytes held in memory. Each format makes its
 * own cairo surface and passes it to a common drawing step, which also turns cairo's status into a
 * Failure naming the map. The vector formats stream their bytes out as the surface is finished,
 * while the PNG is encoded from the pixels afterwards. The three run in parallel and share only
 * the figure, title and code, which they read.
 */
#include "maps/map_files.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <tbb/parallel_invoke.h>

#include <memory>

#include "maps/svg_surface_ids.h"
#include "print/pdf_creation_date.h"

namespace km {
namespace {

// Cairo hands over a file in pieces, so each call appends; `closure` is the std::string that
// collects them.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A cairo surface destroyed at the end of its scope: a vector surface's
// last bytes reach its stream then, and a failure passed up leaks none.
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// Draws the page on `surface` scaled by `scale`; a vector surface is
// finished (its stream written), an image surface keeps its pixels.
Result<void> draw_on(cairo_surface_t* surface, double scale, const MapFigure& figure, const std::string& code) {
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  draw_map_figure(cr, figure);
  cairo_show_page(cr);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing comes before the status is read, so that an error in writing the last bytes is seen
  // too. An image surface must stay open, as png_file still has to encode it.
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  // The drawing's error is reported first, since it came before any error of finishing.
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
    return Failure{"map " + code + ": " + cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished)};
  return {};
}

Result<std::string> svg_file(const MapFigure& figure, const std::string& code) {
  std::string bytes;
  {
    // The surface writes into `bytes`, so it is declared later and in an inner scope: it is gone
    // before `bytes` is used, also when KM_TRY leaves early.
    const Surface svg(cairo_svg_surface_create_for_stream(append_bytes, &bytes, kA4LongSide, kA4ShortSide));
    cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_PT);
    KM_TRY(draw_on(svg.get(), 1, figure, code));
  }
  return number_svg_surfaces_in_order(bytes);
}

Result<std::string> pdf_file(const MapFigure& figure, const std::string& code, const MapTitle& title) {
  std::string bytes;
  {
    const Surface pdf(cairo_pdf_surface_create_for_stream(append_bytes, &bytes, kA4LongSide, kA4ShortSide));
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE, figure.title.c_str());
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR,
                                   ("КАРМИТАС " + title.program_version).c_str());
    set_pdf_creation_date(pdf.get());
    KM_TRY(draw_on(pdf.get(), 1, figure, code));
  }
  return bytes;
}

Result<std::string> png_file(const MapFigure& figure, const std::string& code) {
  // Points to pixels: 120 / 72 is about 1.67 pixels a point. The same scale goes to the drawing,
  // so the page fills the image; adding 0.5 rounds each side to the nearest pixel.
  const double scale = kMapPngDpi / 72;
  const Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kA4LongSide * scale + 0.5),
                                                 static_cast<int>(kA4ShortSide * scale + 0.5)));
  KM_TRY(draw_on(image.get(), scale, figure, code));
  std::string bytes;
  const cairo_status_t written = cairo_surface_write_to_png_stream(image.get(), append_bytes, &bytes);
  if (written != CAIRO_STATUS_SUCCESS) return Failure{"map " + code + ": " + cairo_status_to_string(written)};
  return bytes;
}

}  // namespace

Result<MapFiles> render_map_files(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                                  const MapTitle& title) {
  return render_map_files(map_figure(site, layer, lines, title), layer.file_code(), title);
}

Result<MapFiles> render_map_files(const MapFigure& figure, const std::string& code, const MapTitle& title) {
  // The three files side by side, each on a surface of its own.
  Result<std::string> svg = std::string(), pdf = std::string(), png = std::string();
  // Each task assigns its own result, so no lock is needed. All three have ended before the checks
  // below; if several failed, the SVG's failure is the one returned.
  tbb::parallel_invoke([&] { svg = svg_file(figure, code); }, [&] { pdf = pdf_file(figure, code, title); },
                       [&] { png = png_file(figure, code); });
  KM_TRY(svg);
  KM_TRY(pdf);
  KM_TRY(png);
  // In the order of MapFiles' fields: svg, png, pdf, which is not the order of the checks above.
  return MapFiles{std::move(*svg), std::move(*png), std::move(*pdf)};
}

}  // namespace km
