/*
 * Writes a finished map figure as SVG by appending elements to one string in item order, so that
 * later items paint over earlier ones. Small helpers turn numbers, colours and paint into
 * attribute text, shape and text build one element each, and map_svg_text wraps them in the
 * header, the title and the clipping groups.
 */
#include "core/field_map/svg_text.h"

#include <cmath>
#include <cstdio>

#include "core/text/markup_text.h"

namespace km {
namespace {

// Two decimals at most, without trailing zeros: 12.50 becomes 12.5 and 3.00 becomes 3. A tiny
// negative such as -0.001 would leave "-0", so it is written as 0, as is a value that is not
// finite.
std::string n(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::isfinite(v) ? v : 0.0);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Components must lie in 0 .. 1 to give two hex digits each; 0.86 rounds to 219, written db.
std::string colour(MapColour c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

std::string paint(const MapShape& s) {
  // The fill is written even when there is none, because SVG fills a shape black by default.
  std::string out = " fill=\"" + (s.fill ? colour(*s.fill) : std::string("none")) + "\"";
  if (s.fill && s.fill_opacity < 1) out += " fill-opacity=\"" + n(s.fill_opacity) + "\"";
  if (s.stroke) {
    out += " stroke=\"" + colour(s.stroke->colour) + "\" stroke-width=\"" + n(s.stroke->width) + "\"";
    if (!s.stroke->dash.empty()) {
      out += " stroke-dasharray=\"";
      for (std::size_t k = 0; k < s.stroke->dash.size(); ++k) out += (k ? " " : "") + n(s.stroke->dash[k]);
      out += "\"";
    }
    if (s.role == MapItemRole::Isoline) out += " stroke-linejoin=\"round\"";
  }
  return out;
}

std::string points(const std::vector<MapPoint>& ps) {
  std::string out;
  for (std::size_t k = 0; k < ps.size(); ++k) out += (k ? " " : "") + n(ps[k].x) + "," + n(ps[k].y);
  return out;
}

// The isolines are the page's only polylines; other open lines are paths.
void shape(std::string& out, const MapShape& s) {
  if (s.points.empty()) return;
  // The order of the tests matters: a radius makes a circle about the first point whatever else is
  // set, and a closed shape is a polygon whatever its role.
  if (s.radius > 0) {
    out += "<circle cx=\"" + n(s.points[0].x) + "\" cy=\"" + n(s.points[0].y) + "\" r=\"" + n(s.radius) + "\"" +
           paint(s) + "/>\n";
  } else if (s.closed) {
    out += "<polygon points=\"" + points(s.points) + "\"" + paint(s) + "/>\n";
  } else if (s.role == MapItemRole::Isoline) {
    out += "<polyline points=\"" + points(s.points) + "\"" + paint(s) + "/>\n";
  } else {
    // In path data the pairs that follow the first after M are implicit line-to commands.
    out += "<path d=\"M" + points(s.points) + "\"" + paint(s) + "/>\n";
  }
}

// Attributes are left out where SVG's defaults already serve: normal weight, start anchor, black
// fill. A rotation turns about the text's own anchor point.
void text(std::string& out, const MapText& t) {
  out += "<text x=\"" + n(t.x) + "\" y=\"" + n(t.y) + "\" font-size=\"" + n(t.size) + "\"";
  if (t.bold) out += " font-weight=\"bold\"";
  if (t.anchor != MapTextAnchor::Left)
    out += t.anchor == MapTextAnchor::Centre ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
  if (t.colour.r != 0 || t.colour.g != 0 || t.colour.b != 0) out += " fill=\"" + colour(t.colour) + "\"";
  if (t.angle != 0) out += " transform=\"rotate(" + n(t.angle) + " " + n(t.x) + " " + n(t.y) + ")\"";
  out += ">" + markup_text(t.text) + "</text>\n";
}

}  // namespace

std::string map_svg_text(const MapFigure& figure) {
  // The viewBox repeats the size in points, so one user unit is one point and figure coordinates
  // go in unconverted.
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    n(figure.width) + "pt\" height=\"" + n(figure.height) + "pt\" viewBox=\"0 0 " + n(figure.width) +
                    " " + n(figure.height) + "\" font-family=\"DejaVu Sans, sans-serif\">\n";
  out += "<title>" + markup_text(figure.title) + "</title>\n";
  const PageBox& c = figure.clip;
  out += "<clipPath id=\"frame\"><rect x=\"" + n(c.left) + "\" y=\"" + n(c.top) + "\" width=\"" + n(c.right - c.left) +
         "\" height=\"" + n(c.bottom - c.top) + "\"/></clipPath>\n";
  bool clipped = false;
  for (const MapItem& item : figure.items) {
    // A group opens or closes only where the flag changes, so a run of clipped items shares one
    // group and the drawing order is kept.
    if (item.clipped != clipped) {
      out += item.clipped ? "<g clip-path=\"url(#frame)\">\n" : "</g>\n";
      clipped = item.clipped;
    }
    if (const auto* s = std::get_if<MapShape>(&item.what))
      shape(out, *s);
    else
      text(out, std::get<MapText>(item.what));
  }
  if (clipped) out += "</g>\n";
  out += "</svg>\n";
  return out;
}

std::string map_svg_text(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                         const SvgTitle& title) {
  return map_svg_text(map_figure(site, layer, lines, title));
}

}  // namespace km
