// Text on printed pages and maps (cairo with pango): one font, embedded in
// the PDFs, at a size in points, bold or not, wrapped to a width or not.
#pragma once

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <mutex>
#include <string_view>

namespace km {

inline constexpr const char* kPrintFont = "DejaVu Sans";  // Debian fonts-dejavu-core, with Cyrillic

// Loads the font's faces (regular and bold) once, before any page is laid
// out: fontconfig and cairo fill their caches on the first use of a face,
// and two threads doing it at once could each load it, so that a PDF drawn
// meanwhile embeds one face twice (the same page, other bytes).
inline void load_print_fonts() {
  static std::once_flag once;
  std::call_once(once, [] {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 10, 10);
    cairo_t* cr = cairo_create(surface);
    for (const PangoWeight weight : {PANGO_WEIGHT_NORMAL, PANGO_WEIGHT_BOLD}) {
      PangoLayout* layout = pango_cairo_create_layout(cr);
      PangoFontDescription* font = pango_font_description_new();
      pango_font_description_set_family(font, kPrintFont);
      pango_font_description_set_absolute_size(font, 10 * PANGO_SCALE);
      pango_font_description_set_weight(font, weight);
      pango_layout_set_font_description(layout, font);
      pango_font_description_free(font);
      pango_layout_set_text(layout, "Аа Zz 09", -1);
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  });
}

// A layout of `text` for `cr`, wrapped at word (or character) boundaries to
// `width` points when width > 0. The caller releases it with g_object_unref.
inline PangoLayout* print_layout(cairo_t* cr, std::string_view text, double size, bool bold = false, double width = 0) {
  load_print_fonts();
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kPrintFont);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (width > 0) {
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

// A layout's extent in points.
struct PrintSize {
  double width, height;
};
inline PrintSize print_size(PangoLayout* layout) {
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  return {static_cast<double>(w) / PANGO_SCALE, static_cast<double>(h) / PANGO_SCALE};
}

// Draws the layout with its top left at (x, y), leaving no current path.
inline void draw_print_layout(cairo_t* cr, PangoLayout* layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
}

}  // namespace km
