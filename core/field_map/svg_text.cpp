/*
 * Draws one layer's map as a complete SVG page, appended piece by piece to one string. Site
 * coordinates go through the MapView from fit_map_view, and later elements cover earlier ones, so
 * the order of the steps is the drawing order. Everything placed by site coordinates is written
 * inside a group clipped to the map frame; the legend and the title block follow in the column to
 * its right. The caller supplies the isolines, while the maximum and the range are taken from the
 * layer.
 */
#include "core/field_map/svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/field_map/gis_text.h"
#include "core/field_map/map_style.h"
#include "core/text/markup_text.h"

namespace km {
namespace {

// The svg tag in map_svg_text repeats these two sizes as literals, so they must change together.
constexpr double kPageWidth = 842, kPageHeight = 595;
constexpr double kFrameLeft = kMapFrame.left, kFrameTop = kMapFrame.top, kFrameRight = kMapFrame.right,
                 kFrameBottom = kMapFrame.bottom;
constexpr double kColumnLeft = 628, kColumnRight = 824;
constexpr double kCharWidth = 0.58;  // of the font size, for DejaVu Sans on average

// Two decimals with the trailing zeros removed: 12.50 becomes 12.5 and 100.00 becomes 100, because
// trimming stops at the point. A small negative such as -0.001 would end as -0 and is written as
// 0; a value that is not finite is also written as 0.
std::string n(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::isfinite(v) ? v : 0.0);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Each component from 0 to 1 becomes two hex digits: 0.88 gives 224, or e0, and 0.05 gives 13, or
// 0d.
std::string colour(MapColour c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

// Counts the bytes that do not continue a UTF-8 character, so a Cyrillic letter of two bytes
// counts once. The label width depends on this.
std::size_t characters(const std::string& utf8) {
  std::size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// Only utf8 goes through markup_text. The extra attributes are inserted as they are, so they must
// begin with a space and already be valid markup.
void text(std::string& out, double x, double y, double size, const std::string& utf8, const char* extra = "") {
  out += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" font-size=\"" + n(size) + "\"" + extra + ">" + markup_text(utf8) +
         "</text>\n";
}

// A label at the middle of a line's length, along it and upright.
void line_label(std::string& out, const MapView& v, const Isoline& line, const std::string& fill) {
  double length = 0;
  for (std::size_t k = 1; k < line.points.size(); ++k)
    length += std::hypot(line.points[k].x - line.points[k - 1].x, line.points[k].y - line.points[k - 1].y) * v.scale;
  // The length is in page points; a line shorter than 40 gets no label, and neither does one with
  // fewer than two points, whose length is 0.
  if (length < 40) return;
  double walked = 0;
  for (std::size_t k = 1; k < line.points.size(); ++k) {
    const double ax = v.px(line.points[k - 1].x), ay = v.py(line.points[k - 1].y);
    const double bx = v.px(line.points[k].x), by = v.py(line.points[k].y);
    const double d = std::hypot(bx - ax, by - ay);
    // Walks on to the segment that holds the middle. Segments of zero length are passed over
    // because d is the divisor below. With segments of 30, 40 and 30 points the middle is at 50,
    // so the second one is taken with t = (50 - 30) / 40 = 0.5.
    if (walked + d < length / 2 || d == 0) {
      walked += d;
      continue;
    }
    const double t = (length / 2 - walked) / d, x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
    double angle = std::atan2(by - ay, bx - ax) * 180 / M_PI;
    // A half turn keeps the text from standing upside down on a line that runs right to left: 135
    // degrees becomes -45.
    if (angle > 90) angle -= 180;
    if (angle < -90) angle += 180;
    const std::string label = map_share_text(line.level);
    // Estimated text width plus a margin: "0.25" gives 4 * 6.5 * 0.58 + 3, about 18 points. The
    // white rectangle of this width hides the line behind the label.
    const double w = characters(label) * 6.5 * kCharWidth + 3;
    out += "<g transform=\"translate(" + n(x) + " " + n(y) + ") rotate(" + n(angle) + ")\"><rect x=\"" + n(-w / 2) +
           "\" y=\"-4.5\" width=\"" + n(w) + "\" height=\"9\" fill=\"#fff\"/>";
    out += "<text x=\"0\" y=\"2.4\" font-size=\"6.5\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" + fill +
           "\">" + markup_text(label) + "</text></g>\n";
    return;
  }
}

}  // namespace

std::string map_svg_text(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                         const SvgTitle& title) {
  const MapView v = fit_map_view(site);
  const GridGeometry& g = site.grid;
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"842pt\" "
      "height=\"595pt\" viewBox=\"0 0 842 595\" font-family=\"DejaVu Sans, sans-serif\">\n";
  out += "<rect width=\"" + n(kPageWidth) + "\" height=\"" + n(kPageHeight) + "\" fill=\"#fff\"/>\n";
  out += "<clipPath id=\"frame\"><rect x=\"" + n(kFrameLeft) + "\" y=\"" + n(kFrameTop) + "\" width=\"" +
         n(kFrameRight - kFrameLeft) + "\" height=\"" + n(kFrameBottom - kFrameTop) + "\"/></clipPath>\n";
  // This group stays open until after the scale bar, so sources or labels that reach past the
  // frame are cut at its edge.
  out += "<g clip-path=\"url(#frame)\">\n";
  // SVG places a rectangle by its top left corner, and page y grows downwards, so the northern
  // edge y_max gives the y attribute.
  out += "<rect x=\"" + n(v.px(g.x0)) + "\" y=\"" + n(v.py(g.y_max())) + "\" width=\"" +
         n((g.x_max() - g.x0) * v.scale) + "\" height=\"" + n((g.y_max() - g.y0) * v.scale) +
         "\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.5\"/>\n";
  // The colour range comes from the site's levels and not from the lines present, so a level that
  // has no line does not shift the colours. The check for an empty list is needed before the
  // iterators are dereferenced.
  double lowest = 1, highest = 1;
  if (!site.levels.empty()) {
    lowest = *std::min_element(site.levels.begin(), site.levels.end());
    highest = *std::max_element(site.levels.begin(), site.levels.end());
  }
  for (const Isoline& line : lines) {
    if (line.points.size() < 2) continue;
    out += "<polyline fill=\"none\" stroke=\"" + colour(map_level_colour(line.level, lowest, highest)) +
           "\" stroke-width=\"" + (is_limit_level(line.level) ? "1.6" : "0.9") +
           "\" stroke-linejoin=\"round\" points=\"";
    for (const PlanePoint& p : line.points) out += n(v.px(p.x)) + "," + n(v.py(p.y)) + " ";
    out += "\"/>\n";
  }
  // A separate pass after all the polylines, so that no isoline is drawn across a label.
  for (const Isoline& line : lines) line_label(out, v, line, colour(map_level_colour(line.level, lowest, highest)));
  if (site.boundary.size() >= 2) {
    out += "<polygon fill=\"none\" stroke=\"#262626\" stroke-width=\"1.1\" stroke-dasharray=\"5 2.5\" points=\"";
    for (const PlanePoint& p : site.boundary) out += n(v.px(p.x)) + "," + n(v.py(p.y)) + " ";
    out += "\"/>\n";
  }
  for (const MapSource& s : site.sources) {
    out += "<circle cx=\"" + n(v.px(s.x)) + "\" cy=\"" + n(v.py(s.y)) +
           "\" r=\"3.6\" fill=\"#333\" stroke=\"#000\" stroke-width=\"0.8\"/><circle cx=\"" + n(v.px(s.x)) +
           "\" cy=\"" + n(v.py(s.y)) + "\" r=\"1.3\" fill=\"#fff\"/>\n";
    text(out, v.px(s.x) + 5, v.py(s.y) - 4, 7, s.name, " font-weight=\"bold\"");
  }
  for (std::size_t k = 0; k < site.points.size(); ++k) {
    const MapControlPoint& p = site.points[k];
    const double x = v.px(p.x), y = v.py(p.y);
    out += "<polygon points=\"" + n(x) + "," + n(y - 4.2) + " " + n(x + 3.8) + "," + n(y + 2.6) + " " + n(x - 3.8) +
           "," + n(y + 2.6) + "\" fill=\"#fff\" stroke=\"#1a1a99\"/>\n";
    std::string label = p.name;
    // Values are matched to control points by index, which relies on layer.points keeping the
    // site's order. A point beyond the end of the list shows its name alone.
    if (k < layer.points.size()) label += ": " + map_share_text(layer.points[k].c_pdk) + " ПДК";
    text(out, x + 5, y + 8, 7, label, " fill=\"#1a1a99\"");
  }
  if (const long top = grid_maximum_node(layer); top >= 0) {
    // Nodes are numbered row by row from the south, so the remainder is the column and the
    // quotient the row: with nx = 41, node 100 is column 18 of row 2.
    const double x = v.px(g.x(static_cast<int>(top % g.nx))), y = v.py(g.y(static_cast<int>(top / g.nx)));
    out += "<g stroke=\"#bf008c\" stroke-width=\"1.1\" fill=\"none\"><circle cx=\"" + n(x) + "\" cy=\"" + n(y) +
           "\" r=\"4\"/><path d=\"M" + n(x - 6) + " " + n(y) + "h12M" + n(x) + " " + n(y - 6) + "v12\"/></g>\n";
    text(out, x + 7, y + 9, 7, "макс. " + map_share_text(layer.nodes[top].c_pdk) + " ПДК",
         " font-weight=\"bold\" fill=\"#bf008c\"");
  }
  // North arrow and scale bar.
  const double ax = kFrameRight - 20, ay = kFrameTop + 8;
  out += "<path d=\"M" + n(ax) + " " + n(ay + 10) + "L" + n(ax + 7) + " " + n(ay + 36) + "L" + n(ax) + " " +
         n(ay + 30) + "Z\" fill=\"#000\"/><path d=\"M" + n(ax) + " " + n(ay + 10) + "L" + n(ax - 7) + " " + n(ay + 36) +
         "L" + n(ax) + " " + n(ay + 30) + "Z\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"0.8\"/>\n";
  text(out, ax, ay + 6, 9, "С", " font-weight=\"bold\" text-anchor=\"middle\"");
  // The bar may take up to a quarter of the frame's width, 140 points. At 0.5 points per metre
  // that is 280 m, which is rounded down to 200 m and drawn 100 points long.
  const double length = nice_length((kFrameRight - kFrameLeft) / 4 / v.scale), w = length * v.scale;
  const double sx = kFrameLeft + 14, sy = kFrameBottom - 16;
  // Four equal parts, black and white in turn, starting with black.
  for (int k = 0; k < 4; ++k)
    out += "<rect x=\"" + n(sx + k * w / 4) + "\" y=\"" + n(sy) + "\" width=\"" + n(w / 4) + "\" height=\"4\" fill=\"" +
           (k % 2 == 0 ? "#000" : "#fff") + "\" stroke=\"#000\" stroke-width=\"0.6\"/>\n";
  text(out, sx, sy - 3, 6.5, "0", " text-anchor=\"middle\"");
  text(out, sx + w, sy - 3, 6.5, length >= 1000 ? n(length / 1000) + " км" : n(length) + " м",
       " text-anchor=\"middle\"");
  // The clipped group ends before the frame's outline is drawn; inside it, the outer half of the
  // stroke would be cut away.
  out += "</g>\n<rect x=\"" + n(kFrameLeft) + "\" y=\"" + n(kFrameTop) + "\" width=\"" + n(kFrameRight - kFrameLeft) +
         "\" height=\"" + n(kFrameBottom - kFrameTop) + "\" fill=\"none\" stroke=\"#000\"/>\n";

  // Legend and title block.
  double y = kFrameTop + 10;
  text(out, kColumnLeft, y, 10, (layer.group ? "Группа суммации " : "") + layer.code + " " + layer.name,
       " font-weight=\"bold\"");
  y += 24;
  text(out, kColumnLeft, y, 8.5, "Изолинии, доли ПДК", " font-weight=\"bold\"");
  y += 8;
  // The same colour call, range and stroke widths as for the polylines, so each legend sample
  // matches its line on the map.
  for (double level : site.levels) {
    out += "<path d=\"M" + n(kColumnLeft) + " " + n(y + 5) + "h26\" stroke=\"" +
           colour(map_level_colour(level, lowest, highest)) + "\" stroke-width=\"" +
           (is_limit_level(level) ? "1.6" : "0.9") + "\"/>\n";
    text(out, kColumnLeft + 32, y + 8, 7.5, map_share_text(level));
    y += 12;
  }
  // The labels and values of the title block from top to bottom. The block's height follows from
  // the size of this array, so a row can be added here alone.
  const std::pair<std::string, std::string> rows[] = {
      {"Площадка", site.site_name},
      {layer.group ? "Группа" : "Вещество",
       layer.group ? layer.code + " (" + layer.name + ")" : layer.code + " " + layer.name},
      {"Методика", site.method},
      {"Величина", "доли ПДК при наихудшем ветре"},
      {"Поле", share_range(layer) ? "от " + map_share_text(share_range(layer)->low) + " до " +
                                        map_share_text(share_range(layer)->high) + " ПДК"
                                  : std::string("нет значений")},
      {"Сетка", "шаг " + n(g.step) + " м, " + std::to_string(g.nx) + " × " + std::to_string(g.ny)},
      {"Координаты", site.crs.empty() ? std::string("метры площадки") : site.crs},
      {"Дата", title.date},
      {"Программа", "КАРМИТАС " + title.program_version},
  };
  // The block stands on the frame's bottom line and grows upwards: 9 rows of 13 points take 117,
  // which puts its top at 439.
  const double row = 13, top = kFrameBottom - row * std::size(rows);
  out += "<rect x=\"" + n(kColumnLeft) + "\" y=\"" + n(top) + "\" width=\"" + n(kColumnRight - kColumnLeft) +
         "\" height=\"" + n(row * std::size(rows)) + "\" fill=\"none\" stroke=\"#000\"/>\n";
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    const double ry = top + k * row;
    // The first row needs no separator, since the block's border already runs along its top.
    if (k)
      out += "<path d=\"M" + n(kColumnLeft) + " " + n(ry) + "H" + n(kColumnRight) +
             "\" stroke=\"#000\" stroke-width=\"0.4\"/>\n";
    text(out, kColumnLeft + 3, ry + 9, 6.5, rows[k].first, " font-weight=\"bold\"");
    text(out, kColumnLeft + 59, ry + 9, 6.5, rows[k].second);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace km
