/*
 * Draws a figure's shapes in their list order, so later ones cover earlier ones. The origin is
 * moved to the figure's corner, which lets each shape use its own coordinates, and the caller's
 * cairo state is restored at the end.
 */
#include "documents/pdf_figure.h"
#include "print/print_text.h"

#include <pango/pangocairo.h>

#include <numbers>

namespace km {
namespace {

void set_colour(cairo_t* cr, const FigureColour& c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

}  // namespace

void draw_figure(cairo_t* cr, const Figure& f, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  for (const Shape& shape : f.shapes) {
    if (const auto* line = std::get_if<LineShape>(&shape)) {
      if (line->points.empty()) continue;
      set_colour(cr, line->colour);
      cairo_set_line_width(cr, line->width);
      const double dash[] = {5, 3};
      // A count of 0 dashes means a solid line.
      cairo_set_dash(cr, dash, line->dashed ? 2 : 0, 0);
      cairo_move_to(cr, line->points[0].x, line->points[0].y);
      for (std::size_t i = 1; i < line->points.size(); ++i) cairo_line_to(cr, line->points[i].x, line->points[i].y);
      cairo_stroke(cr);
      // Back to solid, or the outlines of later sectors and rectangles would be dashed too.
      cairo_set_dash(cr, nullptr, 0, 0);
    } else if (const auto* sector = std::get_if<SectorShape>(&shape)) {
      // y grows downwards: counter-clockwise on the page is negative in cairo.
      const FigurePoint c = sector->centre;
      cairo_new_path(cr);
      // A wedge starts at the centre, which gives it two straight sides; a full circle skips this,
      // or a radius would be stroked across it.
      if (sector->end - sector->start < 359.999) cairo_move_to(cr, c.x, c.y);
      // Degrees are negated into radians: 0 to 90 becomes 0 to -pi/2, a sweep from the right up to
      // the top.
      cairo_arc_negative(cr, c.x, c.y, sector->radius, -sector->start * std::numbers::pi / 180,
                         -sector->end * std::numbers::pi / 180);
      cairo_close_path(cr);
      set_colour(cr, sector->fill);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    } else if (const auto* rect = std::get_if<RectShape>(&shape)) {
      cairo_rectangle(cr, rect->x, rect->y, rect->w, rect->h);
      set_colour(cr, rect->fill);
      if (rect->outline) {
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
      } else {
        cairo_fill(cr);
      }
    } else if (const auto* text = std::get_if<TextShape>(&shape)) {
      PangoLayout* l = print_layout(cr, text->text, text->size);
      const double width = print_size(l).width;
      const double baseline = static_cast<double>(pango_layout_get_baseline(l)) / PANGO_SCALE;
      // The anchor says which point of the text lies at at.x: a text 40 wide at x = 100 starts at
      // 80 for Middle and at 60 for End.
      double left = text->at.x;
      if (text->anchor == TextAnchor::Middle) left -= width / 2;
      if (text->anchor == TextAnchor::End) left -= width;
      cairo_set_source_rgb(cr, 0, 0, 0);
      // Pango places a layout by its top, while at.y is the baseline, so the text is raised by the
      // difference.
      cairo_move_to(cr, left, text->at.y - baseline);
      pango_cairo_show_layout(cr, l);
      g_object_unref(l);
    }
  }
  cairo_restore(cr);
}

}  // namespace km
