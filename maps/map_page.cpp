/*
 * Paints a finished map figure with cairo. Items are drawn in list order, so later ones cover
 * earlier ones, and each is either a shape or a text. Clipping is switched only where neighbouring
 * items differ in it, and the caller's cairo state is saved and restored around the whole.
 */
#include "maps/map_page.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "print/print_text.h"

namespace km {
namespace {

void set_colour(cairo_t* cr, MapColour c, double opacity = 1) {
  if (opacity < 1)
    cairo_set_source_rgba(cr, c.r, c.g, c.b, opacity);
  else
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void shape(cairo_t* cr, const MapShape& s) {
  if (s.points.empty()) return;
  // A positive radius makes a circle about the first point; further points are ignored.
  if (s.radius > 0) {
    // Without a new sub-path cairo would join the current point to the arc's start with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, s.points[0].x, s.points[0].y, s.radius, 0, 2 * M_PI);
  } else {
    cairo_move_to(cr, s.points[0].x, s.points[0].y);
    for (std::size_t k = 1; k < s.points.size(); ++k) cairo_line_to(cr, s.points[k].x, s.points[k].y);
    if (s.closed) cairo_close_path(cr);
  }
  if (s.fill) {
    set_colour(cr, *s.fill, s.fill_opacity);
    // Filling normally consumes the path, so it is preserved when the outline is still to be
    // stroked.
    if (s.stroke)
      cairo_fill_preserve(cr);
    else
      cairo_fill(cr);
  }
  if (s.stroke) {
    set_colour(cr, s.stroke->colour);
    cairo_set_line_width(cr, s.stroke->width);
    // Set for every stroke: an empty dash list gives a solid line and clears the previous shape's
    // pattern.
    cairo_set_dash(cr, s.stroke->dash.data(), static_cast<int>(s.stroke->dash.size()), 0);
    cairo_stroke(cr);
  }
}

// The text's baseline at its point: pango lays out from the top left.
void text(cairo_t* cr, const MapText& t) {
  PangoLayout* layout = print_layout(cr, t.text, t.size, t.bold);
  const PrintSize extent = print_size(layout);
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  // Offset from the anchor to the text's left edge: for a width of 40 it is 0, -20 or -40.
  const double left = t.anchor == MapTextAnchor::Left     ? 0
                      : t.anchor == MapTextAnchor::Centre ? -extent.width / 2
                                                          : -extent.width;
  cairo_save(cr);
  // Moving first and rotating second turns the text about its own point. As y runs down, a
  // positive angle turns it clockwise.
  cairo_translate(cr, t.x, t.y);
  if (t.angle != 0) cairo_rotate(cr, t.angle * M_PI / 180);
  set_colour(cr, t.colour);
  draw_print_layout(cr, layout, left, -baseline);
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace

void draw_map_figure(cairo_t* cr, const MapFigure& figure) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  bool clipped = false;
  for (const MapItem& item : figure.items) {
    // A clip can only be narrowed, so leaving it means restoring the state saved before it. Three
    // clipped items followed by a plain one cost one save and one restore.
    if (item.clipped != clipped) {
      if (item.clipped) {
        cairo_save(cr);
        cairo_rectangle(cr, figure.clip.left, figure.clip.top, figure.clip.right - figure.clip.left,
                        figure.clip.bottom - figure.clip.top);
        cairo_clip(cr);
      } else {
        cairo_restore(cr);
      }
      clipped = item.clipped;
    }
    if (const auto* s = std::get_if<MapShape>(&item.what))
      shape(cr, *s);
    else
      text(cr, std::get<MapText>(item.what));
  }
  // The last run of clipped items has no successor to close it.
  if (clipped) cairo_restore(cr);
  cairo_restore(cr);
}

void draw_map_page(cairo_t* cr, const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                   const MapTitle& title) {
  draw_map_figure(cr, map_figure(site, layer, lines, title));
}

}  // namespace km
