#include "site_map/site_map_screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/field_map/label_index.h"
#include "core/field_map/map_style.h"
#include "core/text/cp866.h"
#include "core/text/number_text.h"
#include "platform/colours.h"
#include "platform/key_codes.h"
#include "shell/desktop.h"
#include "shell/frames.h"
#include "shell/palette_setup.h"
#include "site_map/map_labels.h"
#include "site_map/map_screen_view.h"

namespace km {
namespace {

constexpr PixelBox kMapBox{8, 34, 442, 446};
constexpr int kPanelLeft = 450, kPanelRight = 634, kPanelTop = 32, kPanelBottom = 448;
constexpr int kTextLeft = kPanelLeft + 8;
constexpr int kMapPaper = colours::kWhite;
constexpr int kZoneColour = colours::kGreen;

// Lines of the 8x8 font fit 22 characters in the panel, of the small font about 28.
constexpr std::size_t kPanelColumns = 22, kPanelSmallColumns = 28;
// The labels on the map are cut to this many characters (longer where two would read the same).
constexpr std::size_t kLabelColumns = 14;
// Shift with an arrow moves the cursor this many nodes.
constexpr int kLongStepNodes = 10;
// From this many pixels between nodes on, the values of the nodes around the
// cursor are written beside them, up to kValueReach nodes away from it.
constexpr double kValuePixels = 40;
constexpr int kValueReach = 2;
// The scale bar is at most this long.
constexpr double kScaleBarPixels = 100;

// CP866 has one byte per character, so cutting bytes cuts whole characters; names must be
// converted before they come here.
std::string cut(std::string cp866, std::size_t columns) {
  if (cp866.size() > columns) cp866.resize(columns);
  return cp866;
}

std::string fixed(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

// A share or a concentration in at most four significant digits, never nan.
std::string value_text(double value) {
  if (!std::isfinite(value)) return "-";
  // Exact zero passes on to be printed as a number; 0.00005 becomes "<0.0001".
  if (value != 0 && std::abs(value) < 1e-4) return "<0.0001";
  return significant(value, 4);
}

// A share of the ПДК as the site's tables round it, never nan.
std::string share_text(double value) {
  if (!std::isfinite(value)) return "-";
  return rounded(value, Rounded::Share);
}

// The labels of the site's objects, shortened so that no two read the same.
struct MapLabels {
  std::vector<std::string> sources, points, zones;  // CP866
};

MapLabels map_labels_of(const SiteMap& site) {
  std::vector<std::string> names;
  for (const MapSource& s : site.sources) names.push_back(screen_text(s.name));
  for (const MapControlPoint& p : site.points) names.push_back(screen_text(p.name));
  for (const MapZone& z : site.zones) names.push_back(screen_text(z.name));
  const std::vector<std::string> labels = unique_labels(names, kLabelColumns);
  const auto sources_end = labels.begin() + static_cast<std::ptrdiff_t>(site.sources.size());
  const auto points_end = sources_end + static_cast<std::ptrdiff_t>(site.points.size());
  return {{labels.begin(), sources_end}, {sources_end, points_end}, {points_end, labels.end()}};
}

// What a layer's map shows, traced when the layer is first shown.
struct LayerLines {
  MapLevels levels;
  std::vector<Isoline> lines;
};

// Liang–Barsky: the part of the segment inside the map area, if any.
bool clip(double& x1, double& y1, double& x2, double& y2) {
  // Each entry is how far the start lies beyond one edge, negative when it is within; d holds the
  // movement outwards across the same edge.
  const double box[4] = {kMapBox.left - x1, x1 - kMapBox.right, kMapBox.top - y1, y1 - kMapBox.bottom};
  const double d[4] = {-(x2 - x1), x2 - x1, -(y2 - y1), y2 - y1};
  double t0 = 0, t1 = 1;
  for (int k = 0; k < 4; ++k) {
    const double p = d[k], q = -box[k];
    // The segment runs parallel to this edge: it is either wholly beyond it or not limited by it.
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    // A negative p enters across the edge and raises t0, a positive one leaves and lowers t1; the
    // segment misses the box once they cross. From x = -42 to 58 with the left edge at 8, p =
    // -100, q = -50 and t0 = 0.5, so the visible part starts at x = 8.
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double dx = x2 - x1, dy = y2 - y1;
  // The end is computed first, because both ends are measured from the old x1 and y1, which the
  // next line overwrites.
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = x1 + t0 * dx, y1 = y1 + t0 * dy;
  return true;
}

void map_line(Painter& g, double x1, double y1, double x2, double y2) {
  // Clipping comes before rounding, so far-off points at high zoom never reach the conversion to
  // int, and the rounded ends stay within the box.
  if (!clip(x1, y1, x2, y2)) return;
  g.line(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)), static_cast<int>(std::lround(x2)),
         static_cast<int>(std::lround(y2)));
}

bool inside(int x, int y) { return x >= kMapBox.left && x <= kMapBox.right && y >= kMapBox.top && y <= kMapBox.bottom; }

struct ScreenBox {
  int left, top, right, bottom;  // pixels inclusive
  bool overlaps(const ScreenBox& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

// Labels beside their symbols, each where it covers no label or symbol
// placed before it and stays in the map area (else at the first place
// tried, or, when `only_free`, nowhere).
class LabelPlaces {
 public:
  void symbol(Point at, int radius) { taken_.add({at.x - radius, at.y - radius, at.x + radius, at.y + radius}); }

  // Draws `cp866` with its top left at `at` if it covers nothing placed before and stays on the map.
  bool place_exactly(Painter& g, Point at, const std::string& cp866, int colour) {
    const ScreenBox box{at.x - 1, at.y, at.x + g.textwidth(cp866), at.y + 9};
    if (box.left < kMapBox.left || box.right > kMapBox.right || box.top < kMapBox.top || box.bottom > kMapBox.bottom ||
        !taken_.free(box))
      return false;
    taken_.add(box);
    g.setcolor(colour);
    g.outtextxy(at.x, at.y, cp866);
    return true;
  }

  // Whether the label was drawn.
  bool place(Painter& g, Point at, const std::string& cp866, int colour, bool only_free = false) {
    const int w = g.textwidth(cp866), h = 9;
    const Point tries[] = {{at.x + 6, at.y - h / 2 - 2},     {at.x + 6, at.y - h - 3},     {at.x + 6, at.y + 2},
                           {at.x - 6 - w, at.y - h / 2 - 2}, {at.x - 6 - w, at.y - h - 3}, {at.x - 6 - w, at.y + 2},
                           {at.x - w / 2, at.y - h - 7},     {at.x - w / 2, at.y + 6}};
    const Point* chosen = nullptr;
    for (const Point& t : tries) {
      const ScreenBox box{t.x - 1, t.y, t.x + w, t.y + h};
      if (box.left >= kMapBox.left && box.right <= kMapBox.right && box.top >= kMapBox.top &&
          box.bottom <= kMapBox.bottom && taken_.free(box)) {
        chosen = &t;
        break;
      }
    }
    if (!chosen && only_free) return false;
    const Point at_label = chosen ? *chosen : tries[0];
    taken_.add({at_label.x - 1, at_label.y, at_label.x + w, at_label.y + h});
    if (at_label.x + w > kMapBox.right || at_label.x < kMapBox.left) return false;  // no room on the map
    g.setcolor(colour);
    g.outtextxy(at_label.x, at_label.y, cp866);
    return true;
  }

 private:
  static constexpr double kCellPixels = 8;
  LabelIndex<ScreenBox> taken_{kMapBox.left, kMapBox.top, kMapBox.right, kMapBox.bottom, kCellPixels};
};

// The polygon's outline on the map.
void map_polygon(Painter& g, const std::vector<PlanePoint>& polygon, const MapScreenView& view) {
  for (std::size_t k = 0; k < polygon.size(); ++k) {
    const PlanePoint a = polygon[k], b = polygon[(k + 1) % polygon.size()];
    map_line(g, view.px(a.x), view.py(a.y), view.px(b.x), view.py(b.y));
  }
}

// The scale bar in the map's bottom left corner: a length of 1, 2 or 5 times
// a power of ten that is at most kScaleBarPixels long at the present zoom.
void draw_scale_bar(Painter& g, const MapScreenView& view) {
  const double metres = nice_length(kScaleBarPixels / view.scale());
  const int length = std::max(1, screen_pixel(metres * view.scale()));
  std::string text;
  if (metres >= 1000) {
    append_significant(text, metres / 1000, 7);
    text += " км"_cp.str();
  } else {
    append_significant(text, metres, 7);
    text += " м"_cp.str();
  }
  const int left = kMapBox.left + 6, base = kMapBox.bottom - 6;
  const int right = left + std::max(length, g.textwidth(text));
  g.solid_bar(left - 3, base - 16, right + 3, base + 3, kMapPaper);
  g.setcolor(colours::kText);
  g.line(left, base, left + length, base);
  g.line(left, base - 3, left, base);
  g.line(left + length, base - 3, left + length, base);
  g.outtextxy(left, base - 14, text);
}

// Draws the map area; gives the number of sources in view left without a label.
std::size_t draw_map(Painter& g, const SiteMap& site, const MapLayer& layer, const LayerLines& drawn,
                     const MapLabels& names, const MapScreenView& view) {
  g.solid_bar(kMapBox.left, kMapBox.top, kMapBox.right, kMapBox.bottom, kMapPaper);
  g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
  const GridGeometry& grid = site.grid;
  g.setcolor(colours::kGrey);
  const double gx0 = view.px(grid.x0), gx1 = view.px(grid.x_max()), gy0 = view.py(grid.y0), gy1 = view.py(grid.y_max());
  map_line(g, gx0, gy0, gx1, gy0);
  map_line(g, gx1, gy0, gx1, gy1);
  map_line(g, gx1, gy1, gx0, gy1);
  map_line(g, gx0, gy1, gx0, gy0);

  const std::vector<double>& levels = drawn.levels.levels;
  for (const Isoline& line : drawn.lines) {
    const auto level = std::find(levels.begin(), levels.end(), line.level);
    g.setcolor(level_colour_index(levels, static_cast<std::size_t>(level - levels.begin())));
    for (std::size_t k = 1; k < line.points.size(); ++k)
      map_line(g, view.px(line.points[k - 1].x), view.py(line.points[k - 1].y), view.px(line.points[k].x),
               view.py(line.points[k].y));
  }

  if (site.boundary.size() >= 2) {
    g.setcolor(colours::kDarkGrey);
    g.setlinestyle(DOTTED_LINE, 0xFFFF, 1);
    map_polygon(g, site.boundary, view);
    g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
  }
  // Zones dotted in their own colour, apart from the solid isolines.
  g.setcolor(kZoneColour);
  g.setlinestyle(DOTTED_LINE, 0xFFFF, 1);
  for (const MapZone& zone : site.zones) map_polygon(g, zone.polygon, view);
  g.setlinestyle(SOLID_LINE, 0xFFFF, 1);

  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  LabelPlaces labels;
  const auto screen = [&](double x, double y) { return Point{screen_pixel(view.px(x)), screen_pixel(view.py(y))}; };
  std::size_t in_view = 0;
  for (const MapSource& s : site.sources) {
    if (s.rectangle) {
      g.setcolor(colours::kText);
      map_polygon(g, source_corners(s), view);
    }
    const Point at = screen(s.x, s.y);
    if (!inside(at.x, at.y)) continue;
    ++in_view;
    g.setcolor(colours::kText);
    g.setfillstyle(SOLID_FILL, colours::kText);
    g.fillellipse(at.x, at.y, 3, 3);
    g.putpixel(at.x, at.y, kMapPaper);
    labels.symbol(at, 4);
  }
  for (const MapControlPoint& p : site.points) {
    const Point at = screen(p.x, p.y);
    if (!inside(at.x, at.y)) continue;
    const Point triangle[] = {{at.x, at.y - 4}, {at.x + 4, at.y + 3}, {at.x - 4, at.y + 3}};
    g.setcolor(colours::kBlue);
    g.setfillstyle(SOLID_FILL, colours::kLightCyan);
    g.fillpoly(triangle);
    labels.symbol(at, 4);
  }
  // Past kMostSourceLabels sources in view, labels go only where they fit, up to that many.
  const bool crowded = in_view > kMostSourceLabels;
  std::size_t labelled = 0;
  for (std::size_t k = 0; k < site.sources.size(); ++k) {
    if (crowded && labelled == kMostSourceLabels) break;
    const Point at = screen(site.sources[k].x, site.sources[k].y);
    if (inside(at.x, at.y) && labels.place(g, at, names.sources[k], colours::kText, crowded)) ++labelled;
  }
  for (std::size_t k = 0; k < site.points.size(); ++k) {
    const MapControlPoint& p = site.points[k];
    const Point at = screen(p.x, p.y);
    if (!inside(at.x, at.y)) continue;
    std::string label = names.points[k];
    if (k < layer.points.size()) label.append(" ").append(share_text(layer.points[k].c_pdk));
    labels.place(g, at, label, colours::kBlue);
  }
  // A zone's name inside its northernmost corner in view (the westmost of
  // equals), else beside it where it fits.
  for (std::size_t k = 0; k < site.zones.size(); ++k) {
    std::optional<Point> top;
    for (const PlanePoint& v : site.zones[k].polygon) {
      const Point at = screen(v.x, v.y);
      if (inside(at.x, at.y) && (!top || at.y < top->y || (at.y == top->y && at.x < top->x))) top = at;
    }
    if (top && !labels.place_exactly(g, {top->x + 3, top->y + 2}, names.zones[k], kZoneColour))
      labels.place(g, *top, names.zones[k], kZoneColour, true);
  }
  if (const std::optional<MapMaximum> top = grid_maximum(site, layer)) {
    const int x = screen_pixel(view.px(top->x));
    const int y = screen_pixel(view.py(top->y));
    if (inside(x, y)) {
      g.setcolor(colours::kLightMagenta);
      map_line(g, x - 4, y - 4, x + 4, y + 4);
      map_line(g, x - 4, y + 4, x + 4, y - 4);
    }
  }

  // Zoomed in far enough, the nodes around the cursor with their shares of the ПДК.
  if (grid.step * view.scale() >= kValuePixels) {
    const std::vector<double> shares = layer.c_pdk();
    for (int dj = -kValueReach; dj <= kValueReach; ++dj)
      for (int di = -kValueReach; di <= kValueReach; ++di) {
        const int i = view.cursor_i() + di, j = view.cursor_j() + dj;
        if (i < 0 || j < 0 || i >= grid.nx || j >= grid.ny) continue;
        const Point at = screen(grid.x(i), grid.y(j));
        const std::size_t node = static_cast<std::size_t>(j) * grid.nx + i;
        if (!inside(at.x, at.y) || node >= shares.size()) continue;
        g.putpixel(at.x, at.y, colours::kDarkGrey);
        labels.place_exactly(g, {at.x + 3, at.y + 2}, share_text(shares[node]), colours::kDarkGrey);
      }
  }

  // The cross-hair: two lines through the cursor's node, open around it.
  const double cx = view.px(grid.x(view.cursor_i())), cy = view.py(grid.y(view.cursor_j()));
  g.setcolor(colours::kText);
  map_line(g, kMapBox.left, cy, cx - 4, cy);
  map_line(g, cx + 4, cy, kMapBox.right, cy);
  map_line(g, cx, kMapBox.top, cx, cy - 4);
  map_line(g, cx, cy + 4, cx, kMapBox.bottom);
  g.setcolor(colours::kRed);
  map_line(g, cx - 1, cy, cx + 1, cy);
  map_line(g, cx, cy - 1, cx, cy + 1);
  draw_scale_bar(g, view);
  return crowded ? in_view - labelled : 0;
}

void draw_panel(Painter& g, const SiteMap& site, std::size_t index, const LayerLines& drawn, const MapScreenView& view,
                std::size_t unlabelled) {
  const MapLayer& layer = site.layers[index];
  g.solid_bar(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, colours::kGrey);
  raised_frame(g, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, 1);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  g.setcolor(colours::kBlue);
  std::string heading = (layer.group ? "ГРУППА "_cp.str() : "ВЕЩЕСТВО "_cp.str()) + layer.code;
  g.outtextxy(kTextLeft, kPanelTop + 8, cut(heading, kPanelColumns));
  g.setcolor(colours::kText);
  std::string count;
  append_whole(count, static_cast<long>(index + 1));
  count += "/";
  append_whole(count, static_cast<long>(site.layers.size()));
  g.outtextxy(kPanelRight - 8 - g.textwidth(count), kPanelTop + 8, count);
  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.outtextxy(kTextLeft, kPanelTop + 19, cut(screen_text(layer.name), 30));

  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  int y = kPanelTop + 36;
  // Levels chosen by the program (none of the file's falls inside the field) say so.
  g.outtextxy(kTextLeft, y, drawn.levels.automatic ? "АВТОИЗОЛИНИИ, ДОЛИ ПДК"_cpv : "ИЗОЛИНИИ, ДОЛИ ПДК"_cpv);
  y += 12;
  const std::vector<double>& levels = drawn.levels.levels;
  for (std::size_t k = 0; k < levels.size() && y < kPanelTop + 150; ++k) {
    g.solid_bar(kTextLeft, y + 3, kTextLeft + 20, y + 4 + is_limit_level(levels[k]), level_colour_index(levels, k));
    g.setcolor(colours::kText);
    g.outtextxy(kTextLeft + 28, y, value_text(levels[k]));
    y += 10;
  }
  y += 2;
  etched_frame(g, kPanelLeft + 4, y, kPanelRight - 4, y + 1);
  y += 6;
  g.setcolor(colours::kBlue);
  g.outtextxy(kTextLeft, y, "КУРСОР"_cp);
  y += 11;
  g.setcolor(colours::kText);
  for (const std::string& line : cursor_lines(site, layer, view.cursor_i(), view.cursor_j())) {
    g.outtextxy(kTextLeft, y, cut(line, kPanelColumns));
    y += 10;
  }
  y += 2;
  etched_frame(g, kPanelLeft + 4, y, kPanelRight - 4, y + 1);
  y += 6;
  g.setcolor(colours::kText);
  if (const std::optional<MapMaximum> top = grid_maximum(site, layer)) {
    g.outtextxy(kTextLeft, y, "МАКСИМУМ "_cp.str() + share_text(top->c_pdk) + " ПДК"_cp.str());
    y += 10;
  }
  // The grid's range tells why a layer may show no isoline.
  if (const std::optional<ShareRange> range = share_range(layer)) {
    g.outtextxy(kTextLeft, y, "ПОЛЕ "_cp.str() + share_text(range->low) + ".." + share_text(range->high));
    y += 10;
  }
  std::string zoom = "МАСШТАБ x"_cp.str();
  append_whole(zoom, view.zoom());
  g.outtextxy(kTextLeft, y, zoom);
  y += 10;
  if (unlabelled > 0) {
    std::string count = "БЕЗ ПОДПИСИ "_cp.str();
    append_whole(count, static_cast<long>(unlabelled));
    g.outtextxy(kTextLeft, y, cut(count + " ИСТ."_cp.str(), kPanelColumns));
    y += 10;
  }

  // The source, point or zone nearest the cursor, by its full name.
  const std::vector<std::string> near = nearest_lines(site, layer, view.cursor_i(), view.cursor_j());
  if (!near.empty()) {
    y += 2;
    etched_frame(g, kPanelLeft + 4, y, kPanelRight - 4, y + 1);
    y += 6;
    g.setcolor(colours::kBlue);
    g.outtextxy(kTextLeft, y, cut(near.front(), kPanelColumns));
    y += 11;
    g.setcolor(colours::kText);
    g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    for (std::size_t k = 1; k < near.size() && y < kPanelBottom - 60; ++k) {
      g.outtextxy(kTextLeft, y, near[k]);
      y += 10;
    }
  }

  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.setcolor(colours::kText);
  g.outtextxy(kTextLeft, kPanelBottom - 50, "Стрелки: курсор"_cp);
  g.outtextxy(kTextLeft, kPanelBottom - 39, "Shift+стрелки: 10 узлов"_cp);
  g.outtextxy(kTextLeft, kPanelBottom - 28, "PgUp/PgDn: вещество или группа"_cp);
  g.outtextxy(kTextLeft, kPanelBottom - 17, "+ и -: масштаб, Esc: выход"_cp);
}

void draw_screen(App& app, const SiteMap& site, std::size_t index, const LayerLines& drawn, const MapLabels& names,
                 const MapScreenView& view) {
  Painter& g = app.g;
  draw_desktop(app);
  press_start_button(g);
  sunken_frame(g, kMapBox.left - 2, kMapBox.top - 2, kMapBox.right + 2, kMapBox.bottom + 2, 0);
  const std::size_t unlabelled = draw_map(g, site, site.layers[index], drawn, names, view);
  draw_panel(g, site, index, drawn, view, unlabelled);
  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.setcolor(colours::kText);
  g.outtextxy(64, 461,
              cut("КАРТА: "_cp.str() + screen_text(site.site_name) + ", "_cp.str() + screen_text(site.method), 80));
}

// How far (x, y) lies from the polygon's nearest side, and whether inside it.
struct PolygonDistance {
  double to_side = HUGE_VAL;
  bool inside = false;
};

PolygonDistance distance_to_polygon(const std::vector<PlanePoint>& polygon, double x, double y) {
  PolygonDistance d;
  for (std::size_t k = 0, m = polygon.size() - 1; k < polygon.size(); m = k++) {
    const PlanePoint a = polygon[m], b = polygon[k];
    if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) d.inside = !d.inside;
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    d.to_side = std::min(d.to_side, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
  }
  return d;
}

// `text` (CP866) in lines of at most `columns` characters, broken at spaces
// where it can be; at most `most` lines, the last cut with "..." if need be.
std::vector<std::string> wrapped(const std::string& text, std::size_t columns, std::size_t most) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size() && lines.size() < most) {
    std::size_t end = std::min(text.size(), at + columns);
    if (end < text.size()) {
      const std::size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  if (at < text.size() && !lines.empty()) {
    std::string& last = lines.back();
    last = last.substr(0, std::min(last.size(), columns - 3)) + "...";
  }
  return lines;
}

}  // namespace

int level_colour_index(const std::vector<double>& levels, std::size_t k) {
  // Low levels cool, higher ones warm to dark; 1 ПДК always red.
  static constexpr int kColours[] = {colours::kLightBlue, colours::kBlue,     colours::kGreen,
                                     colours::kBrown,     colours::kLightRed, colours::kLightMagenta,
                                     colours::kDesktop,   colours::kDarkGrey, colours::kText};
  if (k < levels.size() && is_limit_level(levels[k])) return colours::kRed;
  const auto below =
      std::count_if(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(std::min(k, levels.size())),
                    [](double level) { return is_limit_level(level); });
  const std::size_t rank = k - static_cast<std::size_t>(below);
  return kColours[std::min(rank, std::size(kColours) - 1)];
}

std::vector<std::string> cursor_lines(const SiteMap& site, const MapLayer& layer, int i, int j) {
  const GridGeometry& grid = site.grid;
  std::vector<std::string> lines;
  lines.push_back("x = "_cp.str() + fixed(grid.x(i), 0) + " м"_cp.str());
  lines.push_back("y = "_cp.str() + fixed(grid.y(j), 0) + " м"_cp.str());
  const std::size_t k = static_cast<std::size_t>(j) * grid.nx + i;
  if (k >= layer.nodes.size()) return lines;
  const WorstValue& v = layer.nodes[k];
  if (!layer.group) lines.push_back("c = "_cp.str() + value_text(v.c) + " мг/м3"_cp.str());
  lines.push_back((layer.group ? "c = "_cp.str() : "  = "_cp.str()) + share_text(v.c_pdk) + " ПДК"_cp.str());
  if (std::isfinite(v.wind_from) && std::isfinite(v.wind_speed))
    lines.push_back("ветер "_cp.str() + rounded(v.wind_from, Rounded::Direction) + "° "_cp.str() +
                    rounded(v.wind_speed, Rounded::Speed) + " м/с"_cp.str());
  return lines;
}

std::vector<std::string> nearest_lines(const SiteMap& site, const MapLayer& layer, int i, int j) {
  const double x = site.grid.x(i), y = site.grid.y(j);
  enum class Kind { None, Source, Point, Zone } kind = Kind::None;
  std::size_t index = 0;
  double nearest = HUGE_VAL;
  const auto consider = [&](Kind k, std::size_t at, double distance) {
    if (distance < nearest) kind = k, index = at, nearest = distance;
  };
  // An area or a line counts from its rectangle (0 on it), a zone from its
  // boundary, inside or out, so that the sources inside a zone stay nearer.
  for (std::size_t k = 0; k < site.sources.size(); ++k) {
    const MapSource& s = site.sources[k];
    double distance = std::hypot(s.x - x, s.y - y);
    if (s.rectangle) {
      const PolygonDistance d = distance_to_polygon(source_corners(s), x, y);
      distance = d.inside ? 0 : d.to_side;
    }
    consider(Kind::Source, k, distance);
  }
  for (std::size_t k = 0; k < site.points.size(); ++k)
    consider(Kind::Point, k, std::hypot(site.points[k].x - x, site.points[k].y - y));
  bool in_zone = false;
  for (std::size_t k = 0; k < site.zones.size(); ++k) {
    const PolygonDistance d = distance_to_polygon(site.zones[k].polygon, x, y);
    const double before = nearest;
    consider(Kind::Zone, k, d.to_side);
    if (nearest < before) in_zone = d.inside;
  }
  if (kind == Kind::None || !std::isfinite(nearest)) return {};
  std::string heading = kind == Kind::Source  ? "ИСТОЧНИК"_cp.str()
                        : kind == Kind::Point ? "ТОЧКА"_cp.str()
                                              : "ЗОНА"_cp.str();
  if (kind == Kind::Zone && in_zone) {
    heading += ", ВНУТРИ"_cp.str();
  } else {
    // Whole metres; below a metre (a fine grid) two digits.
    heading += ", "_cp.str() + (nearest >= 1 ? fixed(nearest, 0) : significant(nearest, 2)) + " м"_cp.str();
  }
  const std::string& name = kind == Kind::Source  ? site.sources[index].name
                            : kind == Kind::Point ? site.points[index].name
                                                  : site.zones[index].name;
  std::vector<std::string> lines{heading};
  for (std::string& line : wrapped(screen_text(name), kPanelSmallColumns, 4)) lines.push_back(std::move(line));
  if (kind == Kind::Zone && !site.zones[index].kind.empty())
    lines.push_back(cut(screen_text(site.zones[index].kind), kPanelSmallColumns));
  if (kind == Kind::Point && index < layer.points.size())
    lines.push_back("c = "_cp.str() + share_text(layer.points[index].c_pdk) + " ПДК"_cp.str());
  return lines;
}

MapScreenEnd run_site_map(App& app, const SiteMap& site) {
  set_run_palette(app.g);
  if (site.layers.empty()) return {};
  const MapLabels names = map_labels_of(site);
  // Each layer's levels and isolines are traced when it is first shown.
  std::vector<std::optional<LayerLines>> drawn(site.layers.size());
  MapScreenView view(site.grid, kMapBox);
  std::size_t index = 0;
  for (;;) {
    if (!drawn[index])
      drawn[index] = LayerLines{map_levels(site, site.layers[index]), layer_isolines(site, site.layers[index])};
    draw_screen(app, site, index, *drawn[index], names, view);
    const int code = app.io.read_key();
    if (code == keys::kEsc) break;
    if (code == '+' || code == '=') view.zoom_in();
    if (code == '-') view.zoom_out();
    if (code != keys::kExtended) continue;
    switch (app.io.read_key()) {
      case keys::kUp: view.move_cursor(0, 1); break;
      case keys::kDown: view.move_cursor(0, -1); break;
      case keys::kLeft: view.move_cursor(-1, 0); break;
      case keys::kRight: view.move_cursor(1, 0); break;
      case keys::kShiftUp: view.move_nodes(0, 1, kLongStepNodes); break;
      case keys::kShiftDown: view.move_nodes(0, -1, kLongStepNodes); break;
      case keys::kShiftLeft: view.move_nodes(-1, 0, kLongStepNodes); break;
      case keys::kShiftRight: view.move_nodes(1, 0, kLongStepNodes); break;
      case keys::kPageDown: index = (index + 1) % site.layers.size(); break;
      case keys::kPageUp: index = (index + site.layers.size() - 1) % site.layers.size(); break;
      default: break;
    }
  }
  return {index, view.cursor_i(), view.cursor_j(), view.zoom()};
}

}  // namespace km
