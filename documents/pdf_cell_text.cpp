/*
 * Turns cell texts into positioned glyphs and gathers them, so that many cells can be shown by one
 * cairo call. CellText hands out a reused pango layout, CellGlyphs copies the glyphs and positions
 * out of it, and GlyphBatch collects them until the font or colour changes. The copies don't
 * depend on the layout, which can take the next text while they wait. A batch must be ended with
 * show: its destructor releases the font but draws nothing.
 */
#include "documents/pdf_cell_text.h"

#include <cairo-pdf.h>

#include "print/print_text.h"

namespace km {

CellText::CellText(cairo_t* cr) : cr_(cr) {}

CellText::~CellText() {
  for (const Kept& k : kept_) g_object_unref(k.layout);
}

PangoLayout* CellText::layout(std::string_view text, double size, bool bold, double width) {
  PangoLayout* l = nullptr;
  for (const Kept& k : kept_)
    if (k.size == size && k.bold == bold) l = k.layout;
  if (l == nullptr) {
    l = print_layout(cr_, "", size, bold);
    kept_.push_back({size, bold, l});
  }
  if (width > 0) {
    pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  } else {
    // -1 turns wrapping off; a reused layout may still hold the width of an earlier cell.
    pango_layout_set_width(l, -1);
  }
  // Reset on each call, because a caller may have right-aligned this same layout for another cell.
  pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  return l;
}

CellGlyphs::CellGlyphs(PangoLayout* layout) {
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    // In a do-while, continue goes to the condition, so the iterator still moves on.
    if (run == nullptr) continue;  // a line's end
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(it, nullptr, &logical);
    Run out{cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font))),
            static_cast<double>(logical.x) / PANGO_SCALE,
            static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE,
            {}};
    int advance = 0;  // pango units
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& g = run->glyphs->glyphs[i];
      if ((g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) lacks_ = true;
      // An empty glyph is left out, but its width below still shifts the glyphs after it.
      if (g.glyph != PANGO_GLYPH_EMPTY)
        out.glyphs.push_back({g.glyph, static_cast<double>(advance + g.geometry.x_offset) / PANGO_SCALE,
                              static_cast<double>(g.geometry.y_offset) / PANGO_SCALE});
      advance += g.geometry.width;
    }
    runs_.push_back(std::move(out));
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
}

CellGlyphs::~CellGlyphs() {
  for (const Run& run : runs_) cairo_scaled_font_destroy(run.font);
}

// The source is left without runs, so its destructor doesn't release the fonts that now belong
// here.
CellGlyphs::CellGlyphs(CellGlyphs&& other) noexcept : runs_(std::move(other.runs_)), lacks_(other.lacks_) {
  other.runs_.clear();
}

GlyphBatch::~GlyphBatch() {
  if (font_ != nullptr) cairo_scaled_font_destroy(font_);
}

void GlyphBatch::add(cairo_t* cr, PangoLayout* layout, double x, double y, Colour colour) {
  const CellGlyphs glyphs(layout);
  if (!glyphs.lacks_a_glyph()) return add(cr, glyphs, x, y, colour);
  show(cr);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

void GlyphBatch::add(cairo_t* cr, const CellGlyphs& glyphs, double x, double y, Colour colour) {
  for (const CellGlyphs::Run& run : glyphs.runs()) {
    if (run.font != font_ || colour.r != colour_.r || colour.g != colour_.g || colour.b != colour_.b) {
      // Must come before font_ and colour_ change, since show draws the waiting glyphs with them.
      show(cr);
      if (font_ != nullptr) cairo_scaled_font_destroy(font_);
      font_ = cairo_scaled_font_reference(run.font);
      colour_ = colour;
    }
    const double base_x = x + run.x, base_y = y + run.y;
    for (const cairo_glyph_t& g : run.glyphs) glyphs_.push_back({g.index, base_x + g.x, base_y + g.y});
  }
}

void GlyphBatch::show(cairo_t* cr) {
  if (glyphs_.empty()) return;
  cairo_set_source_rgb(cr, colour_.r, colour_.g, colour_.b);
  cairo_set_scaled_font(cr, font_);
  cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
  glyphs_.clear();
}

MeasuringContext::MeasuringContext()
    : surface_(cairo_pdf_surface_create_for_stream(nullptr, nullptr, 10, 10)),
      cr_(cairo_create(surface_.get())),
      text_(cr_.get()) {}

}  // namespace km
