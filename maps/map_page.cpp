#include "maps/map_page.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/field_map/label_index.h"
#include "core/field_map/map_style.h"
#include "platform/print_text.h"

namespace km {
namespace {

// The page's areas in points.
constexpr double kMargin = 18;
constexpr double kFrameLeft = kMapFrame.left, kFrameTop = kMapFrame.top, kFrameRight = kMapFrame.right,
                 kFrameBottom = kMapFrame.bottom;
constexpr double kColumnLeft = 628, kColumnRight = kA4LongSide - kMargin;

using Rgb = MapColour;

void set_colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

enum class Anchor { kLeft, kCentre, kRight };

struct TextBox {
  double width, height;
};

// Text with its top at y; `x` is its left, centre or right.
TextBox text(cairo_t* cr, const std::string& utf8, double x, double y, double size, bool bold = false,
             Anchor anchor = Anchor::kLeft, bool measure_only = false) {
  PangoLayout* layout = print_layout(cr, utf8, size, bold);
  const PrintSize extent = print_size(layout);
  const TextBox box{extent.width, extent.height};
  if (!measure_only) {
    const double left = anchor == Anchor::kLeft ? x : anchor == Anchor::kCentre ? x - box.width / 2 : x - box.width;
    draw_print_layout(cr, layout, left, y);
  }
  g_object_unref(layout);
  return box;
}

// Text wrapped to `width` with its top left at (x, y); gives its height.
double wrapped_text(cairo_t* cr, const std::string& utf8, double x, double y, double width, double size,
                    bool bold = false, bool measure_only = false) {
  PangoLayout* layout = print_layout(cr, utf8, size, bold, width);
  const double height = print_size(layout).height;
  if (!measure_only) draw_print_layout(cr, layout, x, y);
  g_object_unref(layout);
  return height;
}

std::string printed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string metres(double length) { return length >= 1000 ? printed("%g км", length / 1000) : printed("%g м", length); }

// Light lines every round number of metres across the map.
void draw_grid_lines(cairo_t* cr, const MapView& v) {
  const double width_m = (kFrameRight - kFrameLeft) / v.scale;
  const double step = nice_length(width_m / 6);
  cairo_set_line_width(cr, 0.3);
  cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
  const double x_end = v.x_min + width_m, y_min = v.y_max - (kFrameBottom - kFrameTop) / v.scale;
  for (double x = std::ceil(v.x_min / step) * step; x <= x_end; x += step) {
    cairo_move_to(cr, v.px(x), kFrameTop);
    cairo_line_to(cr, v.px(x), kFrameBottom);
  }
  for (double y = std::ceil(y_min / step) * step; y <= v.y_max; y += step) {
    cairo_move_to(cr, kFrameLeft, v.py(y));
    cairo_line_to(cr, kFrameRight, v.py(y));
  }
  cairo_stroke(cr);
}

// The coordinates of draw_grid_lines' lines, outside the frame.
void draw_axis_labels(cairo_t* cr, const MapView& v) {
  const double width_m = (kFrameRight - kFrameLeft) / v.scale;
  const double step = nice_length(width_m / 6);
  const double x_end = v.x_min + width_m, y_min = v.y_max - (kFrameBottom - kFrameTop) / v.scale;
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  for (double x = std::ceil(v.x_min / step) * step; x <= x_end; x += step)
    text(cr, printed("%.0f", x == 0 ? 0 : x), v.px(x), kFrameBottom + 2, 6.5, false, Anchor::kCentre);
  for (double y = std::ceil(y_min / step) * step; y <= v.y_max; y += step)
    text(cr, printed("%.0f", y == 0 ? 0 : y), kFrameLeft - 3, v.py(y) - 4, 6.5, false, Anchor::kRight);
  text(cr, "x, м (на восток)", kFrameRight, kFrameBottom + 11, 6.5, false, Anchor::kRight);
}

// A label along the line at `along` of its length (page points), upright.
void label_line(cairo_t* cr, const MapView& v, const Isoline& line, double along, const std::string& label,
                Rgb colour) {
  double walked = 0;
  for (std::size_t k = 1; k < line.points.size(); ++k) {
    const double ax = v.px(line.points[k - 1].x), ay = v.py(line.points[k - 1].y);
    const double bx = v.px(line.points[k].x), by = v.py(line.points[k].y);
    const double d = std::hypot(bx - ax, by - ay);
    if (walked + d < along || d == 0) {
      walked += d;
      continue;
    }
    const double t = (along - walked) / d;
    const double x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
    double angle = std::atan2(by - ay, bx - ax);
    if (angle > M_PI / 2) angle -= M_PI;
    if (angle < -M_PI / 2) angle += M_PI;
    const TextBox box = text(cr, label, 0, 0, 6.5, true, Anchor::kLeft, true);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, -box.width / 2 - 1.5, -box.height / 2, box.width + 3, box.height);
    cairo_fill(cr);
    set_colour(cr, colour);
    text(cr, label, 0, -box.height / 2, 6.5, true, Anchor::kCentre);
    cairo_restore(cr);
    return;
  }
}

double page_length(const MapView& v, const Isoline& line) {
  double length = 0;
  for (std::size_t k = 1; k < line.points.size(); ++k)
    length += std::hypot(line.points[k].x - line.points[k - 1].x, line.points[k].y - line.points[k - 1].y);
  return length * v.scale;
}

void draw_isolines(cairo_t* cr, const MapView& v, const SiteMap& site, const std::vector<Isoline>& lines) {
  if (site.levels.empty()) return;
  const double lowest = *std::min_element(site.levels.begin(), site.levels.end());
  const double highest = *std::max_element(site.levels.begin(), site.levels.end());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Isoline& line : lines) {
    if (line.points.size() < 2) continue;
    set_colour(cr, map_level_colour(line.level, lowest, highest));
    cairo_set_line_width(cr, is_limit_level(line.level) ? 1.6 : 0.9);
    cairo_move_to(cr, v.px(line.points[0].x), v.py(line.points[0].y));
    for (std::size_t k = 1; k < line.points.size(); ++k)
      cairo_line_to(cr, v.px(line.points[k].x), v.py(line.points[k].y));
    if (line.closed) cairo_close_path(cr);
    cairo_stroke(cr);
  }
  // Labels after every line, so no line crosses a label; one on a short
  // line, two on a long one, none on a line too short to carry it.
  for (const Isoline& line : lines) {
    const double length = page_length(v, line);
    if (length < 40) continue;
    const Rgb colour = map_level_colour(line.level, lowest, highest);
    const std::string label = map_share_text(line.level);
    if (length < 300) {
      label_line(cr, v, line, length / 2, label, colour);
    } else {
      label_line(cr, v, line, length / 4, label, colour);
      label_line(cr, v, line, 3 * length / 4, label, colour);
    }
  }
}

void source_symbol(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 3.6, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_arc(cr, x, y, 1.3, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

void point_symbol(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x, y - 4.2);
  cairo_line_to(cr, x + 3.8, y + 2.6);
  cairo_line_to(cr, x - 3.8, y + 2.6);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void maximum_symbol(cairo_t* cr, double x, double y) {
  cairo_set_source_rgb(cr, 0.75, 0, 0.55);
  cairo_set_line_width(cr, 1.1);
  cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_move_to(cr, x - 6, y);
  cairo_line_to(cr, x + 6, y);
  cairo_move_to(cr, x, y - 6);
  cairo_line_to(cr, x, y + 6);
  cairo_stroke(cr);
}

void boundary_style(cairo_t* cr) {
  static constexpr double kDash[] = {5, 2.5};
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_set_line_width(cr, 1.1);
  cairo_set_dash(cr, kDash, 2, 0);
}

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Labels of the symbols, each put beside its symbol where it covers no
// label or symbol placed before it (else at the first place tried, or, when
// `only_free`, nowhere).
class LabelPlacer {
 public:
  explicit LabelPlacer(cairo_t* cr) : cr_(cr) {}

  void symbol(double x, double y, double radius) { taken_.add({x - radius, y - radius, x + radius, y + radius}); }

  // Whether the label was drawn.
  bool label(const std::string& utf8, double x, double y, double size, bool bold, Rgb colour, bool only_free = false) {
    const TextBox box = text(cr_, utf8, 0, 0, size, bold, Anchor::kLeft, true);
    const std::optional<Place> free = free_place(x, y, box.width, box.height);
    if (!free && only_free) return false;
    const Place at = free ? *free : places(x, y, box.width, box.height)[0];
    taken_.add(at.box);
    cairo_set_source_rgba(cr_, 1, 1, 1, 0.8);
    cairo_rectangle(cr_, at.x - 1, at.y, box.width + 2, box.height);
    cairo_fill(cr_);
    set_colour(cr_, colour);
    text(cr_, utf8, at.x, at.y, size, bold);
    return true;
  }

  // Whether a label at least kSmallestLabel in size could go beside (x, y):
  // each of its places lies inside the same place of a larger label, so a
  // crowded symbol is passed over without laying out its text.
  bool room_beside(double x, double y) const {
    return free_place(x, y, kSmallestLabel.width, kSmallestLabel.height).has_value();
  }

 private:
  static constexpr double kCellPoints = 8;
  static constexpr TextBox kSmallestLabel{2, 6};

  // A label's text at (x, y), top left, and the box it keeps for itself.
  struct Place {
    double x = 0, y = 0;
    Box box{};
  };

  // The places tried for a label of width w and height h beside (x, y), in turn.
  static std::array<Place, 8> places(double x, double y, double w, double h) {
    const double gap = 5;
    const std::pair<double, double> at[] = {{x + gap, y - h / 2},     {x + gap, y - h - 2},     {x + gap, y + 2},
                                            {x - gap - w, y - h / 2}, {x - gap - w, y - h - 2}, {x - gap - w, y + 2},
                                            {x - w / 2, y - h - gap}, {x - w / 2, y + gap}};
    std::array<Place, 8> out{};
    for (std::size_t k = 0; k < out.size(); ++k)
      out[k] = {at[k].first, at[k].second, {at[k].first - 1, at[k].second, at[k].first + w + 1, at[k].second + h}};
    return out;
  }

  std::optional<Place> free_place(double x, double y, double w, double h) const {
    for (const Place& p : places(x, y, w, h)) {
      const Box& b = p.box;
      if (b.left >= kFrameLeft && b.right <= kFrameRight && b.top >= kFrameTop && b.bottom <= kFrameBottom &&
          taken_.free(b))
        return p;
    }
    return std::nullopt;
  }

  cairo_t* cr_;
  LabelIndex<Box> taken_{kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, kCellPoints};
};

// Draws the site's objects; gives the number of sources left without a label.
std::size_t draw_site_objects(cairo_t* cr, const MapView& v, const SiteMap& site, const MapLayer& layer) {
  if (site.boundary.size() >= 2) {
    boundary_style(cr);
    cairo_move_to(cr, v.px(site.boundary[0].x), v.py(site.boundary[0].y));
    for (const PlanePoint& p : site.boundary) cairo_line_to(cr, v.px(p.x), v.py(p.y));
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  LabelPlacer labels(cr);
  for (const MapSource& s : site.sources) {
    source_symbol(cr, v.px(s.x), v.py(s.y));
    labels.symbol(v.px(s.x), v.py(s.y), 4);
  }
  for (const MapControlPoint& p : site.points) labels.symbol(v.px(p.x), v.py(p.y), 4);
  // Past kMostSourceLabels sources, labels go only where they fit, up to that many.
  const bool crowded = site.sources.size() > kMostSourceLabels;
  std::size_t labelled = 0;
  for (const MapSource& s : site.sources) {
    if (crowded && labelled == kMostSourceLabels) break;
    const double x = v.px(s.x), y = v.py(s.y);
    if (crowded && !labels.room_beside(x, y)) continue;
    labelled += labels.label(s.name, x, y, 7, true, {0, 0, 0}, crowded);
  }
  for (std::size_t k = 0; k < site.points.size(); ++k) {
    const MapControlPoint& p = site.points[k];
    point_symbol(cr, v.px(p.x), v.py(p.y));
    std::string label = p.name;
    if (k < layer.points.size()) label += ": " + map_share_text(layer.points[k].c_pdk) + " ПДК";
    labels.label(label, v.px(p.x), v.py(p.y), 7, false, {0.1, 0.1, 0.6});
  }
  if (const long top = grid_maximum_node(layer); top >= 0) {
    const double x = site.grid.x(static_cast<int>(top % site.grid.nx)),
                 y = site.grid.y(static_cast<int>(top / site.grid.nx));
    maximum_symbol(cr, v.px(x), v.py(y));
    labels.symbol(v.px(x), v.py(y), 6);
    labels.label("макс. " + map_share_text(layer.nodes[top].c_pdk) + " ПДК", v.px(x) + 2, v.py(y), 7, true,
                 {0.75, 0, 0.55});
  }
  return site.sources.size() - (crowded ? labelled : site.sources.size());
}

void draw_north_arrow(cairo_t* cr, double x, double y) {
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_rectangle(cr, x - 13, y - 4, 26, 44);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, x, y + 10);
  cairo_line_to(cr, x + 7, y + 36);
  cairo_line_to(cr, x, y + 30);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, x, y + 10);
  cairo_line_to(cr, x - 7, y + 36);
  cairo_line_to(cr, x, y + 30);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  text(cr, "С", x, y - 3, 9, true, Anchor::kCentre);
}

void draw_scale_bar(cairo_t* cr, const MapView& v, double x, double y) {
  const double length = nice_length((kFrameRight - kFrameLeft) / 4 / v.scale);
  const double w = length * v.scale;
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_rectangle(cr, x - 6, y - 12, w + 30, 24);
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.6);
  for (int k = 0; k < 4; ++k) {
    cairo_rectangle(cr, x + k * w / 4, y, w / 4, 4);
    if (k % 2 == 0)
      cairo_set_source_rgb(cr, 0, 0, 0), cairo_fill_preserve(cr);
    else
      cairo_set_source_rgb(cr, 1, 1, 1), cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  }
  text(cr, "0", x, y - 9, 6.5, false, Anchor::kCentre);
  text(cr, metres(length), x + w, y - 9, 6.5, false, Anchor::kCentre);
  text(cr, printed("1 : %.0f", 1 / (v.scale / 72 * 0.0254)), x, y + 5, 6.5);
}

double draw_legend(cairo_t* cr, const SiteMap& site, std::size_t unlabelled, double y) {
  text(cr, "Изолинии, доли ПДК", kColumnLeft, y, 8.5, true);
  y += 15;
  if (!site.levels.empty()) {
    const double lowest = *std::min_element(site.levels.begin(), site.levels.end());
    const double highest = *std::max_element(site.levels.begin(), site.levels.end());
    for (double level : site.levels) {
      set_colour(cr, map_level_colour(level, lowest, highest));
      cairo_set_line_width(cr, is_limit_level(level) ? 1.6 : 0.9);
      cairo_move_to(cr, kColumnLeft, y + 5);
      cairo_line_to(cr, kColumnLeft + 26, y + 5);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      text(cr, map_share_text(level), kColumnLeft + 32, y, 7.5);
      y += 12;
    }
  }
  y += 8;
  source_symbol(cr, kColumnLeft + 13, y + 5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  text(cr, "источник выброса", kColumnLeft + 32, y, 7.5);
  y += 13;
  if (unlabelled > 0) {
    text(cr, "без подписи: " + std::to_string(unlabelled) + " из " + std::to_string(site.sources.size()),
         kColumnLeft + 32, y - 2, 7.5);
    y += 11;
  }
  point_symbol(cr, kColumnLeft + 13, y + 5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  text(cr, "контрольная точка, доли ПДК", kColumnLeft + 32, y, 7.5);
  y += 13;
  maximum_symbol(cr, kColumnLeft + 13, y + 5);
  cairo_set_source_rgb(cr, 0, 0, 0);
  text(cr, "максимум на сетке", kColumnLeft + 32, y, 7.5);
  y += 13;
  if (site.boundary.size() >= 2) {
    boundary_style(cr);
    cairo_move_to(cr, kColumnLeft, y + 5);
    cairo_line_to(cr, kColumnLeft + 26, y + 5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    text(cr, "граница площадки", kColumnLeft + 32, y, 7.5);
    y += 13;
  }
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, kColumnLeft, y + 2, 26, 7);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  text(cr, "расчётная сетка", kColumnLeft + 32, y, 7.5);
  return y + 13;
}

// The grid's range of shares, which tells why a map may show no isoline.
std::string field_range(const MapLayer& layer) {
  const std::optional<ShareRange> range = share_range(layer);
  if (!range) return "нет значений";
  return "от " + map_share_text(range->low) + " до " + map_share_text(range->high) + " ПДК";
}

void draw_title_block(cairo_t* cr, const SiteMap& site, const MapLayer& layer, const MapTitle& title) {
  const GridGeometry& g = site.grid;
  std::string maximum = "нет значений";
  if (const long top = grid_maximum_node(layer); top >= 0) {
    maximum = map_share_text(layer.nodes[top].c_pdk) + " ПДК";
    if (!layer.group && std::isfinite(layer.nodes[top].c)) maximum += printed(" (%.4g мг/м³)", layer.nodes[top].c);
    maximum += printed(" в x = %.0f", g.x(static_cast<int>(top % g.nx)));
    maximum += printed(", y = %.0f м", g.y(static_cast<int>(top / g.nx)));
  }
  const std::string coordinates = site.crs.empty() ? std::string("метры площадки")
                                                   : site.crs + printed(", начало %.1f", site.origin_easting) +
                                                         printed(" / %.1f", site.origin_northing);
  const std::pair<std::string, std::string> rows[] = {
      {"Площадка", site.site_name},
      {layer.group ? "Группа" : "Вещество",
       layer.group ? layer.code + " (" + layer.name + ")" : layer.code + " " + layer.name},
      {"Методика", site.method},
      {"Величина", "приземная концентрация при наихудшем ветре, доли ПДК"},
      {"Максимум", maximum},
      {"Поле", field_range(layer)},
      {"Сетка", printed("шаг %g м, ", g.step) + std::to_string(g.nx) + " × " + std::to_string(g.ny) + " узлов"},
      {"Координаты", coordinates},
      {"Дата", title.date},
      {"Программа", "КАРМИТАС " + title.program_version},
  };
  const double width = kColumnRight - kColumnLeft, label_width = 56, size = 6.5;
  // Rows grow to fit their wrapped text; the block ends at the frame's bottom.
  const double value_left = kColumnLeft + label_width + 3, value_width = width - label_width - 6;
  std::vector<double> heights;
  double total = 0;
  for (const auto& [label, value] : rows) {
    heights.push_back(wrapped_text(cr, value, value_left, 0, value_width, size, false, true) + 4);
    total += heights.back();
  }
  double y = kFrameBottom - total;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, kColumnLeft, y, width, total);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.4);
  cairo_move_to(cr, kColumnLeft + label_width, y);
  cairo_line_to(cr, kColumnLeft + label_width, y + total);
  cairo_stroke(cr);
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    if (k) {
      cairo_move_to(cr, kColumnLeft, y);
      cairo_line_to(cr, kColumnRight, y);
      cairo_stroke(cr);
    }
    text(cr, rows[k].first, kColumnLeft + 3, y + 2, size, true);
    wrapped_text(cr, rows[k].second, value_left, y + 2, value_width, size);
    y += heights[k];
  }
}

}  // namespace

void draw_map_page(cairo_t* cr, const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                   const MapTitle& title) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const MapView v = fit_map_view(site);

  cairo_save(cr);
  cairo_rectangle(cr, kFrameLeft, kFrameTop, kFrameRight - kFrameLeft, kFrameBottom - kFrameTop);
  cairo_clip(cr);
  draw_grid_lines(cr, v);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, v.px(site.grid.x0), v.py(site.grid.y_max()), (site.grid.x_max() - site.grid.x0) * v.scale,
                  (site.grid.y_max() - site.grid.y0) * v.scale);
  cairo_stroke(cr);
  draw_isolines(cr, v, site, lines);
  const std::size_t unlabelled = draw_site_objects(cr, v, site, layer);
  draw_north_arrow(cr, kFrameRight - 20, kFrameTop + 8);
  draw_scale_bar(cr, v, kFrameLeft + 14, kFrameBottom - 16);
  cairo_restore(cr);

  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, kFrameLeft, kFrameTop, kFrameRight - kFrameLeft, kFrameBottom - kFrameTop);
  cairo_stroke(cr);
  draw_axis_labels(cr, v);
  // The y axis is labelled to the left of the frame.
  cairo_save(cr);
  cairo_translate(cr, kMargin - 4, kFrameTop + 60);
  cairo_rotate(cr, -M_PI / 2);
  text(cr, "y, м (на север)", 0, 0, 6.5, false, Anchor::kRight);
  cairo_restore(cr);

  cairo_set_source_rgb(cr, 0, 0, 0);
  const double heading = wrapped_text(cr, (layer.group ? "Группа суммации " : "") + layer.code + " " + layer.name,
                                      kColumnLeft, kFrameTop, kColumnRight - kColumnLeft, 10, true);
  draw_legend(cr, site, unlabelled, kFrameTop + heading + 12);
  draw_title_block(cr, site, layer, title);
  cairo_restore(cr);
}

}  // namespace km
