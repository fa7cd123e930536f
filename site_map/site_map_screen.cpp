#include "site_map/site_map_screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/field_map/label_index.h"
#include "core/text/cp866.h"
#include "core/text/number_text.h"
#include "platform/colours.h"
#include "platform/key_codes.h"
#include "shell/desktop.h"
#include "shell/frames.h"
#include "shell/palette_setup.h"
#include "site_map/map_screen_view.h"

namespace km {
namespace {

constexpr PixelBox kMapBox{8, 34, 442, 446};
constexpr int kPanelLeft = 450, kPanelRight = 634, kPanelTop = 32, kPanelBottom = 448;
constexpr int kTextLeft = kPanelLeft + 8;
constexpr int kMapPaper = colours::kWhite;

// Lines of the 8x8 font fit 22 characters in the panel.
constexpr std::size_t kPanelColumns = 22;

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
  if (value != 0 && std::abs(value) < 1e-4) return "<0.0001";
  return significant(value, 4);
}

// Liang–Barsky: the part of the segment inside the map area, if any.
bool clip(double& x1, double& y1, double& x2, double& y2) {
  const double box[4] = {kMapBox.left - x1, x1 - kMapBox.right, kMapBox.top - y1, y1 - kMapBox.bottom};
  const double d[4] = {-(x2 - x1), x2 - x1, -(y2 - y1), y2 - y1};
  double t0 = 0, t1 = 1;
  for (int k = 0; k < 4; ++k) {
    const double p = d[k], q = -box[k];
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double dx = x2 - x1, dy = y2 - y1;
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = x1 + t0 * dx, y1 = y1 + t0 * dy;
  return true;
}

void map_line(Painter& g, double x1, double y1, double x2, double y2) {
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

// Draws the map area; gives the number of sources in view left without a label.
std::size_t draw_map(Painter& g, const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                     const MapScreenView& view) {
  g.solid_bar(kMapBox.left, kMapBox.top, kMapBox.right, kMapBox.bottom, kMapPaper);
  g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
  const GridGeometry& grid = site.grid;
  g.setcolor(colours::kGrey);
  const double gx0 = view.px(grid.x0), gx1 = view.px(grid.x_max()), gy0 = view.py(grid.y0), gy1 = view.py(grid.y_max());
  map_line(g, gx0, gy0, gx1, gy0);
  map_line(g, gx1, gy0, gx1, gy1);
  map_line(g, gx1, gy1, gx0, gy1);
  map_line(g, gx0, gy1, gx0, gy0);

  for (const Isoline& line : lines) {
    const auto level = std::find(site.levels.begin(), site.levels.end(), line.level);
    g.setcolor(level_colour_index(static_cast<std::size_t>(level - site.levels.begin())));
    for (std::size_t k = 1; k < line.points.size(); ++k)
      map_line(g, view.px(line.points[k - 1].x), view.py(line.points[k - 1].y), view.px(line.points[k].x),
               view.py(line.points[k].y));
  }

  if (site.boundary.size() >= 2) {
    g.setcolor(colours::kDarkGrey);
    g.setlinestyle(DOTTED_LINE, 0xFFFF, 1);
    for (std::size_t k = 0; k < site.boundary.size(); ++k) {
      const PlanePoint a = site.boundary[k], b = site.boundary[(k + 1) % site.boundary.size()];
      map_line(g, view.px(a.x), view.py(a.y), view.px(b.x), view.py(b.y));
    }
    g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
  }

  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  LabelPlaces labels;
  const auto screen = [&](double x, double y) { return Point{screen_pixel(view.px(x)), screen_pixel(view.py(y))}; };
  std::size_t in_view = 0;
  for (const MapSource& s : site.sources) {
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
  for (const MapSource& s : site.sources) {
    if (crowded && labelled == kMostSourceLabels) break;
    const Point at = screen(s.x, s.y);
    if (inside(at.x, at.y) && labels.place(g, at, cut(to_cp866(s.name), 14), colours::kText, crowded)) ++labelled;
  }
  for (std::size_t k = 0; k < site.points.size(); ++k) {
    const MapControlPoint& p = site.points[k];
    const Point at = screen(p.x, p.y);
    if (!inside(at.x, at.y)) continue;
    std::string label = cut(to_cp866(p.name), 12);
    if (k < layer.points.size()) label.append(" ").append(value_text(layer.points[k].c_pdk));
    labels.place(g, at, label, colours::kBlue);
  }
  if (const long top = grid_maximum_node(layer); top >= 0) {
    const int x = screen_pixel(view.px(grid.x(static_cast<int>(top % grid.nx))));
    const int y = screen_pixel(view.py(grid.y(static_cast<int>(top / grid.nx))));
    if (inside(x, y)) {
      g.setcolor(colours::kLightMagenta);
      map_line(g, x - 4, y - 4, x + 4, y + 4);
      map_line(g, x - 4, y + 4, x + 4, y - 4);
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
  return crowded ? in_view - labelled : 0;
}

void draw_panel(Painter& g, const SiteMap& site, std::size_t index, const MapScreenView& view, std::size_t unlabelled) {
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
  g.outtextxy(kTextLeft, kPanelTop + 19, cut(to_cp866(layer.name), 30));

  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  int y = kPanelTop + 38;
  g.outtextxy(kTextLeft, y, "ИЗОЛИНИИ, ДОЛИ ПДК"_cp);
  y += 13;
  for (std::size_t k = 0; k < site.levels.size() && y < kPanelTop + 200; ++k) {
    g.solid_bar(kTextLeft, y + 3, kTextLeft + 20, y + 4, level_colour_index(k));
    g.setcolor(colours::kText);
    g.outtextxy(kTextLeft + 28, y, value_text(site.levels[k]));
    y += 11;
  }
  y += 4;
  etched_frame(g, kPanelLeft + 4, y, kPanelRight - 4, y + 1);
  y += 8;
  g.setcolor(colours::kBlue);
  g.outtextxy(kTextLeft, y, "КУРСОР"_cp);
  y += 13;
  g.setcolor(colours::kText);
  for (const std::string& line : cursor_lines(site, layer, view.cursor_i(), view.cursor_j())) {
    g.outtextxy(kTextLeft, y, cut(line, kPanelColumns));
    y += 11;
  }
  y += 4;
  etched_frame(g, kPanelLeft + 4, y, kPanelRight - 4, y + 1);
  y += 8;
  g.setcolor(colours::kText);
  if (const long top = grid_maximum_node(layer); top >= 0) {
    g.outtextxy(kTextLeft, y, "МАКСИМУМ "_cp.str() + value_text(layer.nodes[top].c_pdk) + " ПДК"_cp.str());
    y += 11;
  }
  // The grid's range tells why a layer may show no isoline.
  if (const std::optional<ShareRange> range = share_range(layer)) {
    g.outtextxy(kTextLeft, y, "ПОЛЕ "_cp.str() + value_text(range->low) + ".." + value_text(range->high));
    y += 11;
  }
  std::string zoom = "МАСШТАБ x"_cp.str();
  append_whole(zoom, view.zoom());
  g.outtextxy(kTextLeft, y, zoom);
  if (unlabelled > 0) {
    std::string count = "БЕЗ ПОДПИСИ "_cp.str();
    append_whole(count, static_cast<long>(unlabelled));
    g.outtextxy(kTextLeft, y + 11, cut(count + " ИСТ."_cp.str(), kPanelColumns));
  }

  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.outtextxy(kTextLeft, kPanelBottom - 44, "Стрелки: курсор"_cp);
  g.outtextxy(kTextLeft, kPanelBottom - 33, "PgUp/PgDn: вещество или группа"_cp);
  g.outtextxy(kTextLeft, kPanelBottom - 22, "+ и -: масштаб, Esc: выход"_cp);
}

void draw_screen(App& app, const SiteMap& site, std::size_t index, const std::vector<Isoline>& lines,
                 const MapScreenView& view) {
  Painter& g = app.g;
  draw_desktop(app);
  press_start_button(g);
  sunken_frame(g, kMapBox.left - 2, kMapBox.top - 2, kMapBox.right + 2, kMapBox.bottom + 2, 0);
  const std::size_t unlabelled = draw_map(g, site, site.layers[index], lines, view);
  draw_panel(g, site, index, view, unlabelled);
  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.setcolor(colours::kText);
  g.outtextxy(64, 461, cut("КАРТА: "_cp.str() + to_cp866(site.site_name) + ", "_cp.str() + to_cp866(site.method), 80));
}

}  // namespace

int level_colour_index(std::size_t k) {
  // Low levels cool, 1 ПДК red, higher ones warm to dark.
  static constexpr int kColours[] = {colours::kLightBlue, colours::kBlue, colours::kGreen,        colours::kBrown,
                                     colours::kLightRed,  colours::kRed,  colours::kLightMagenta, colours::kDesktop,
                                     colours::kDarkGrey,  colours::kText};
  return kColours[k % std::size(kColours)];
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
  lines.push_back((layer.group ? "c = "_cp.str() : "  = "_cp.str()) + value_text(v.c_pdk) + " ПДК"_cp.str());
  if (std::isfinite(v.wind_from) && std::isfinite(v.wind_speed))
    lines.push_back("ветер "_cp.str() + fixed(v.wind_from, 0) + "° "_cp.str() + fixed(v.wind_speed, 1) +
                    " м/с"_cp.str());
  return lines;
}

MapScreenEnd run_site_map(App& app, const SiteMap& site) {
  set_run_palette(app.g);
  if (site.layers.empty()) return {};
  // Each layer's isolines are traced when it is first shown.
  std::vector<std::optional<std::vector<Isoline>>> lines(site.layers.size());
  MapScreenView view(site.grid, kMapBox);
  std::size_t index = 0;
  for (;;) {
    if (!lines[index]) lines[index] = layer_isolines(site, site.layers[index]);
    draw_screen(app, site, index, *lines[index], view);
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
      case keys::kPageDown: index = (index + 1) % site.layers.size(); break;
      case keys::kPageUp: index = (index + site.layers.size() - 1) % site.layers.size(); break;
      default: break;
    }
  }
  return {index, view.cursor_i(), view.cursor_j(), view.zoom()};
}

}  // namespace km
