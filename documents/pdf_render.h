// render_pdf of documents/pdf_pages.h.
#pragma once

#include <cairo-pdf.h>

#include <string>

namespace km {

namespace pdf_detail {
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length);
}

template <class Draw>
Result<std::string> render_pdf(Draw draw) {
  int pages = 0;
  {
    // A null write callback makes cairo discard the output, so this pass only lays out pages.
    cairo_surface_t* counting = cairo_pdf_surface_create_for_stream(nullptr, nullptr, PdfPages::kWidth, PdfPages::kHeight);
    {
      PdfPages p(counting, 0);
      draw(p);
      pages = p.finish();
    }
    cairo_surface_destroy(counting);
  }
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(pdf_detail::append_bytes, &bytes, PdfPages::kWidth, PdfPages::kHeight);
  {
    PdfPages p(surface, pages);
    // Must draw the same pages as in the first pass, or the printed total differs from the real
    // count.
    draw(p);
    p.finish();
  }
  // Finishing flushes the last PDF bytes into the string, so the status read next also covers
  // them.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return Failure{std::string("PDF: ") + cairo_status_to_string(status)};
  return bytes;
}

}  // namespace km
