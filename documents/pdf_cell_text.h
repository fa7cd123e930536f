// The text of a PDF table's cells laid out with few pango layouts: one per
// size and weight of a cairo context, reused cell after cell (a table of
// thousands of cells would otherwise make a layout, a pango context and a
// font description for each), and the measures of a table's cells taken on
// several threads, each with a context of its own.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string_view>
#include <vector>

namespace km {

class CellText {
 public:
  // `cr`: the context the layouts are drawn on, its transformation the
  // identity whenever a layout is handed out.
  explicit CellText(cairo_t* cr);
  ~CellText();
  CellText(const CellText&) = delete;
  CellText& operator=(const CellText&) = delete;

  // The layout of `text` in the printed font at `size` points, wrapped to
  // `width` points when width > 0, left-aligned: the same lines as
  // print_layout's. It stays the caller's until the next call for the same
  // size and weight; the caller never releases it.
  PangoLayout* layout(std::string_view text, double size, bool bold, double width);

 private:
  struct Kept {
    double size;
    bool bold;
    PangoLayout* layout;
  };
  cairo_t* cr_;
  std::vector<Kept> kept_;
};

// A laid-out text's glyphs, run by run, where pango's renderer puts them
// for the layout's top left at (0, 0): each run's start on its line's
// baseline, and each glyph from there. A table's repeated cells are laid out
// once and added at each place.
class CellGlyphs {
 public:
  explicit CellGlyphs(PangoLayout* layout);
  ~CellGlyphs();
  CellGlyphs(CellGlyphs&& other) noexcept;
  CellGlyphs(const CellGlyphs&) = delete;
  CellGlyphs& operator=(const CellGlyphs&) = delete;
  CellGlyphs& operator=(CellGlyphs&&) = delete;

  struct Run {
    cairo_scaled_font_t* font;          // referenced
    double x, y;                        // the run's start
    std::vector<cairo_glyph_t> glyphs;  // from the run's start
  };
  const std::vector<Run>& runs() const { return runs_; }
  // A glyph its font lacks (pango draws a box for it): drawn by pango.
  bool lacks_a_glyph() const { return lacks_; }

 private:
  std::vector<Run> runs_;
  bool lacks_ = false;
};

// The glyphs of consecutive layouts in one font and colour, shown on the
// page by one call (as pango would place them, glyph by glyph), so that a
// table's row is a few text operators, not one or more a cell.
class GlyphBatch {
 public:
  GlyphBatch() = default;
  ~GlyphBatch();
  GlyphBatch(const GlyphBatch&) = delete;
  GlyphBatch& operator=(const GlyphBatch&) = delete;

  struct Colour {
    double r = 0, g = 0, b = 0;
  };
  // Adds `layout`'s glyphs with its top left at (x, y) on `cr` (what was
  // gathered in another font or colour is shown first). A layout with a
  // glyph its font lacks is drawn by pango at once (its box for the glyph).
  void add(cairo_t* cr, PangoLayout* layout, double x, double y, Colour colour);
  // The same for glyphs laid out already (none lacking).
  void add(cairo_t* cr, const CellGlyphs& glyphs, double x, double y, Colour colour);
  // Shows what was gathered.
  void show(cairo_t* cr);

 private:
  cairo_scaled_font_t* font_ = nullptr;  // referenced while glyphs wait
  Colour colour_;
  std::vector<cairo_glyph_t> glyphs_;
};

// A context for measuring text as a PDF page lays it out (a PDF surface
// that writes nothing), for a thread of its own.
class MeasuringContext {
 public:
  MeasuringContext();
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;

  CellText& text() { return text_; }

 private:
  struct Release {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  };
  std::unique_ptr<cairo_surface_t, Release> surface_;
  std::unique_ptr<cairo_t, Release> cr_;
  CellText text_;  // destroyed first, before its context
};

}  // namespace km
