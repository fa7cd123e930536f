/*
 * Builds the page from the back to the front: map_figure fits the view, picks the levels, and
 * appends items through one Builder, so the order of its calls decides what covers what. Site
 * coordinates in metres become page points through the MapView, whose y grows upwards while the
 * page's y grows downwards. The Builder's clipping switch is on while the map's content is drawn
 * and off for the frame, the axis labels and the side column. site_objects reserves the symbols'
 * boxes in a LabelPlacer before it places labels, and its count of unlabelled sources goes on to
 * the legend. The side column is filled from both ends: heading and legend run down from the top,
 * while the title block is measured first and stands on the frame's bottom.
 */
#include "core/field_map/map_figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/field_map/label_index.h"
#include "core/field_map/text_width.h"

namespace km {
namespace {

// The page's areas in points.
constexpr double kMargin = 18;
constexpr double kFrameLeft = kMapFrame.left, kFrameTop = kMapFrame.top, kFrameRight = kMapFrame.right,
                 kFrameBottom = kMapFrame.bottom;
constexpr double kColumnLeft = 628, kColumnRight = kMapPageWidth - kMargin;

constexpr MapColour kBlack{0, 0, 0}, kWhite{1, 1, 1}, kAxisGrey{0.25, 0.25, 0.25};
constexpr MapColour kGridLineGrey{0.82, 0.82, 0.82}, kGridBoxGrey{0.6, 0.6, 0.6};
constexpr MapColour kPointBlue{0.1, 0.1, 0.6}, kMaximumMagenta{0.75, 0, 0.55};
constexpr MapColour kSourceGrey{0.2, 0.2, 0.2}, kAreaFill{0.72, 0.72, 0.72};

// Sets how many columns the legend uses: 12 levels still fit in one, 13 take two.
constexpr std::size_t kLevelsPerColumn = 12;
constexpr double kLabelSize = 7, kLineLabelSize = 6.5, kSmallSize = 6.5, kLegendSize = 7.5;

// A value that is not finite prints as 0, so no "nan" or "inf" reaches the page. The result is cut
// to 63 bytes, and Cyrillic letters in the format take two bytes each, so formats must stay short.
std::string printed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, std::isfinite(value) ? value : 0.0);
  return buffer;
}

// Switches to kilometres at 1000 m: 500 gives "500 м", 1500 gives "1.5 км".
std::string metres(double length) { return length >= 1000 ? printed("%g км", length / 1000) : printed("%g м", length); }

std::string mg(double c) { return printed("%.4g мг/м³", c); }

MapPoint at(const MapView& v, const PlanePoint& p) { return {v.px(p.x), v.py(p.y)}; }

// The figure as it is built: items appended in drawing order.
class Builder {
 public:
  // Keeps a reference only, so the figure must outlive the builder.
  explicit Builder(MapFigure& figure) : figure_(figure) {}

  // Marks the items appended from now on; those already in the figure keep their flag.
  void clipped(bool on) { clipped_ = on; }

  void shape(MapShape s) { figure_.items.push_back({std::move(s), clipped_}); }

  void line(MapItemRole role, std::vector<MapPoint> points, MapStroke stroke, bool closed = false) {
    shape({role, std::move(points), closed, 0, std::move(stroke)});
  }

  void polygon(MapItemRole role, std::vector<MapPoint> points, std::optional<MapColour> fill,
               std::optional<MapStroke> stroke, double opacity = 1) {
    shape({role, std::move(points), true, 0, std::move(stroke), fill, opacity});
  }

  void rectangle(MapItemRole role, double x, double y, double w, double h, std::optional<MapColour> fill,
                 std::optional<MapStroke> stroke, double opacity = 1) {
    polygon(role, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, fill, std::move(stroke), opacity);
  }

  void circle(MapItemRole role, double x, double y, double r, std::optional<MapColour> fill,
              std::optional<MapStroke> stroke) {
    // A circle is a shape with a single point, its centre, and a radius above zero.
    shape({role, {{x, y}}, true, r, std::move(stroke), fill});
  }

  // Text with its top at `top` (the baseline below it by the font's ascent).
  void text(MapItemRole role, const std::string& t, double x, double top, double size, bool bold = false,
            MapColour colour = kBlack, MapTextAnchor anchor = MapTextAnchor::Left) {
    figure_.items.push_back({MapText{role, t, x, top + kTextAscent * size, size, bold, colour, anchor}, clipped_});
  }

  // Takes the text as it is: unlike text(), it adds no ascent, so the caller gives the baseline
  // point itself.
  void turned_text(MapText t) { figure_.items.push_back({std::move(t), clipped_}); }

 private:
  MapFigure& figure_;
  bool clipped_ = false;
};

double line_height(double size) { return (kTextAscent + kTextDescent) * size; }

// ---- the map area ----

double grid_step(const MapView& v) { return nice_length((kFrameRight - kFrameLeft) / v.scale / 6); }

// The multiples of `step` from `from` to `to`, counted rather than summed
// (at most a few dozen, however far from the origin).
std::vector<double> grid_values(double from, double to, double step) {
  std::vector<double> values;
  // With from = -130, to = 260 and step = 100, k runs from -1 to 2 and gives -100, 0, 100, 200.
  // Multiplying k by the step keeps rounding errors from piling up along the axis.
  const double first = std::ceil(from / step), last = std::floor(to / step);
  for (double k = first; k <= last && values.size() < 64; ++k) values.push_back(k * step);
  return values;
}

// Used by both the grid lines and the axis labels, so that each number stands at a line that was
// drawn.
struct GridValues {
  std::vector<double> x, y;
  double step;
};

GridValues grid_values(const MapView& v) {
  const double step = grid_step(v);
  // The view fixes the left and top edges in metres; the other two follow from the frame's size in
  // points divided by the scale in points per metre.
  const double x_end = v.x_min + (kFrameRight - kFrameLeft) / v.scale;
  const double y_min = v.y_max - (kFrameBottom - kFrameTop) / v.scale;
  return {grid_values(v.x_min, x_end, step), grid_values(y_min, v.y_max, step), step};
}

void grid_lines(Builder& b, const MapView& v) {
  const MapStroke thin{kGridLineGrey, 0.3};
  const GridValues g = grid_values(v);
  for (double x : g.x) b.line(MapItemRole::GridLine, {{v.px(x), kFrameTop}, {v.px(x), kFrameBottom}}, thin);
  for (double y : g.y) b.line(MapItemRole::GridLine, {{kFrameLeft, v.py(y)}, {kFrameRight, v.py(y)}}, thin);
}

// These texts lie outside the frame, below and to the left of it, so they must be added while
// clipping is off.
void axis_labels(Builder& b, const MapView& v) {
  const GridValues g = grid_values(v);
  const auto label = [&](double value) {
    // The multiple at the origin can come out as negative zero, which would print as "-0";
    // anything nearer to zero than half a step is printed as a plain 0. Steps below 1 m need "%g"
    // to keep their decimals.
    return printed(g.step >= 1 ? "%.0f" : "%g", std::abs(value) < g.step / 2 ? 0 : value);
  };
  for (double x : g.x)
    b.text(MapItemRole::GridLine, label(x), v.px(x), kFrameBottom + 2, kSmallSize, false, kAxisGrey,
           MapTextAnchor::Centre);
  for (double y : g.y)
    b.text(MapItemRole::GridLine, label(y), kFrameLeft - 3, v.py(y) - 4, kSmallSize, false, kAxisGrey,
           MapTextAnchor::Right);
  b.text(MapItemRole::GridLine, "x, м (на восток)", kFrameRight, kFrameBottom + 11, kSmallSize, false, kAxisGrey,
         MapTextAnchor::Right);
  // Turned by -90 degrees the text reads upwards and its ascent points left, so the baseline is
  // moved right by the ascent to keep the letters' left edge at kMargin - 4. The right anchor puts
  // the end of the text at kFrameTop + 60, with the rest below it.
  b.turned_text({MapItemRole::GridLine, "y, м (на север)", kMargin - 4 + kTextAscent * kSmallSize, kFrameTop + 60,
                 kSmallSize, false, kAxisGrey, MapTextAnchor::Right, -90});
}

// Sums the segments in metres and scales once at the end, which works because the scale is the
// same along both axes. A line of fewer than two points has length 0.
double page_length(const MapView& v, const Isoline& line) {
  double length = 0;
  for (std::size_t k = 1; k < line.points.size(); ++k)
    length += std::hypot(line.points[k].x - line.points[k - 1].x, line.points[k].y - line.points[k - 1].y);
  return length * v.scale;
}

// A label along the line at `along` of its page length, upright, on a white box.
void line_label(Builder& b, const MapView& v, const Isoline& line, double along, const std::string& label,
                MapColour colour) {
  // Walks the segments until the one that holds `along`. With segments of 30 and 50 points and
  // along = 40, the first is passed and t = (40 - 30) / 50 = 0.2 on the second.
  double walked = 0;
  for (std::size_t k = 1; k < line.points.size(); ++k) {
    const MapPoint a = at(v, line.points[k - 1]), e = at(v, line.points[k]);
    const double d = std::hypot(e.x - a.x, e.y - a.y);
    // Segments of zero length are skipped because t divides by d. If rounding leaves `along`
    // beyond the last segment, the loop ends and no label is drawn.
    if (walked + d < along || d == 0) {
      walked += d;
      continue;
    }
    const double t = (along - walked) / d, x = a.x + (e.x - a.x) * t, y = a.y + (e.y - a.y) * t;
    double angle = std::atan2(e.y - a.y, e.x - a.x);
    // Half a turn is taken off or added so that the text never stands on its head: a segment
    // running at 135 degrees carries its label at -45.
    if (angle > M_PI / 2) angle -= M_PI;
    if (angle < -M_PI / 2) angle += M_PI;
    const double c = std::cos(angle), s = std::sin(angle);
    // Maps (u along the text, w down from it) to the page. The angle was measured with y growing
    // downwards, so positive is clockwise, the same sense as MapText's angle.
    const auto turned = [&](double u, double w) { return MapPoint{x + u * c - w * s, y + u * s + w * c}; };
    const double half = text_width(label, kLineLabelSize, true) / 2 + 1.5, h = 4.5;
    b.polygon(MapItemRole::IsolineLabel, {turned(-half, -h), turned(half, -h), turned(half, h), turned(-half, h)},
              kWhite, std::nullopt);
    // The baseline sits 2.4 points below the line, measured across the text, so that the letters
    // lie about the middle of the white box.
    const MapPoint base = turned(0, 2.4);
    b.turned_text({MapItemRole::IsolineLabel, label, base.x, base.y, kLineLabelSize, true, colour,
                   MapTextAnchor::Centre, angle * 180 / M_PI});
    return;
  }
}

// `levels` must be in ascending order, since the rank is found by binary search; map_figure sorts
// them before use. The map and the legend both take their strokes from here, so a level looks the
// same in both.
struct LevelStyle {
  std::vector<double> levels;
  MapStroke of(double level) const {
    // Among levels 0.5, 1 and 2, the level 1 has rank 1 of 3. A level that is not in the list
    // takes the rank of the next larger one.
    const auto rank = static_cast<std::size_t>(std::lower_bound(levels.begin(), levels.end(), level) - levels.begin());
    return {map_level_colour(rank, levels.size(), level), is_limit_level(level) ? kLimitLineWidth : kLevelLineWidth};
  }
};

void isolines(Builder& b, const MapView& v, const std::vector<Isoline>& lines, const LevelStyle& style) {
  for (const Isoline& line : lines) {
    // A single point makes no line; the second loop drops it as well, since its length is 0.
    if (line.points.size() < 2) continue;
    std::vector<MapPoint> points;
    points.reserve(line.points.size());
    for (const PlanePoint& p : line.points) points.push_back(at(v, p));
    b.line(MapItemRole::Isoline, std::move(points), style.of(line.level));
  }
  // Labels after every line, so no line crosses a label; one on a short
  // line, two on a long one, none on a line too short to carry it.
  for (const Isoline& line : lines) {
    const double length = page_length(v, line);
    if (length < 40) continue;
    const MapColour colour = style.of(line.level).colour;
    const std::string label = map_share_text(line.level);
    // Lengths are in points on the page: a line of 120 gets its label at 60, one of 400 gets
    // labels at 100 and 300.
    if (length < 300) {
      line_label(b, v, line, length / 2, label, colour);
    } else {
      line_label(b, v, line, length / 4, label, colour);
      line_label(b, v, line, 3 * length / 4, label, colour);
    }
  }
}

// Shared by the map and the legend, so the sample always matches the outline.
MapStroke boundary_stroke() { return {{0.15, 0.15, 0.15}, 1.1, {5, 2.5}}; }

// A zone's line by its kind: a sanitary zone dash-dotted, a housing area
// solid, any other dotted; each in its own colour too.
MapStroke zone_stroke(const std::string& kind) {
  // The kind is searched for parts of words, so grammatical endings do not matter. The sanitary
  // test comes first and wins if a kind contains both.
  if (kind.find("СЗЗ") != std::string::npos || kind.find("санитар") != std::string::npos)
    return {{0.60, 0.30, 0.0}, 1.4, {7, 2, 1.5, 2}};
  if (kind.find("жил") != std::string::npos) return {{0.0, 0.45, 0.20}, 1.4};
  return {{0.30, 0.30, 0.30}, 1.2, {1.5, 2}};
}

std::string zone_label(const MapZone& z) { return z.name.empty() ? z.kind : z.name; }

// The white dot must follow the grey disc, which would otherwise hide it. The legend draws its
// sample with this same function, as it does for the other symbols below.
void source_symbol(Builder& b, double x, double y) {
  b.circle(MapItemRole::Source, x, y, 3.6, kSourceGrey, MapStroke{kBlack, 0.8});
  b.circle(MapItemRole::Source, x, y, 1.3, kWhite, std::nullopt);
}

// Partly transparent, so that the grid and isolines drawn earlier show through the area.
void area_symbol(Builder& b, std::vector<MapPoint> corners) {
  b.polygon(MapItemRole::Area, std::move(corners), kAreaFill, MapStroke{kBlack, 0.9}, 0.55);
}

void point_symbol(Builder& b, double x, double y) {
  b.polygon(MapItemRole::ControlPoint, {{x, y - 4.2}, {x + 3.8, y + 2.6}, {x - 3.8, y + 2.6}}, kWhite,
            MapStroke{kPointBlue, 1});
}

void maximum_symbol(Builder& b, double x, double y) {
  const MapStroke pen{kMaximumMagenta, 1.1};
  b.circle(MapItemRole::Maximum, x, y, 4, std::nullopt, pen);
  b.line(MapItemRole::Maximum, {{x - 6, y}, {x + 6, y}}, pen);
  b.line(MapItemRole::Maximum, {{x, y - 6}, {x, y + 6}}, pen);
}

struct Box {
  double left, top, right, bottom;
  // The comparisons are strict, so boxes that only share an edge do not overlap. The label places
  // rely on this: they start exactly where a symbol's box ends.
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Labels of the symbols, each put beside its symbol where it covers no
// label or symbol placed before it (else at the first place tried, or, when
// `only_free`, nowhere).
class LabelPlacer {
 public:
  // Draws through the given builder, which must outlive the placer.
  explicit LabelPlacer(Builder& b) : b_(b) {}

  // Draws nothing, only reserves a square around the symbol. It keeps labels away only if called
  // before they are placed.
  void symbol(double x, double y, double radius) { taken_.add({x - radius, y - radius, x + radius, y + radius}); }

  // Whether the label was placed.
  bool label(const std::string& utf8, double x, double y, double size, bool bold, MapColour colour,
             bool only_free = false) {
    const double w = text_width(utf8, size, bold), h = line_height(size);
    const std::optional<Place> free = free_place(x, y, w, h);
    if (!free && only_free) return false;
    // With no free place and `only_free` off, the label goes to the first place, to the right of
    // the symbol, even if it covers something there or runs out of the frame.
    const Place p = free ? *free : places(x, y, w, h)[0];
    // The box is reserved even when it overlaps others, so that later labels avoid it too. It has
    // the same one-point margin left and right as the white backing drawn next.
    taken_.add(p.box);
    b_.rectangle(MapItemRole::Label, p.x - 1, p.y, w + 2, h, kWhite, std::nullopt, 0.8);
    b_.text(MapItemRole::Label, utf8, p.x, p.y, size, bold, colour);
    return true;
  }

  // Whether a label at least kSmallestLabel in size could go beside (x, y):
  // each of its places lies inside the same place of a larger label, so a
  // crowded symbol is passed over without measuring its text.
  bool room_beside(double x, double y) const {
    // A quick refusal only: true does not mean that the real, larger label fits, so label() still
    // tests its own box.
    return free_place(x, y, kSmallestLabel.first, kSmallestLabel.second).has_value();
  }

 private:
  // The side of an index cell. A label box 30 wide and 9 high touches at most 5 by 3 cells of this
  // size.
  static constexpr double kCellPoints = 8;
  static constexpr std::pair<double, double> kSmallestLabel{2, 6};

  // A label's text at (x, y), top left, and the box it keeps for itself.
  struct Place {
    double x = 0, y = 0;
    Box box{};
  };

  // The places tried for a label of width w and height h beside (x, y), in turn.
  static std::array<Place, 8> places(double x, double y, double w, double h) {
    // The right side is tried first, then the left, then centred above and below. For x = 100, y =
    // 200, w = 30, h = 8 the first text starts at (105, 196) and keeps the box from 104 to 136
    // across and 196 to 204 down. The gap of 5 less the margin of 1 is 4, the radius reserved for
    // ordinary symbols, so box and symbol just touch.
    const double gap = 5;
    const std::pair<double, double> at[] = {{x + gap, y - h / 2},     {x + gap, y - h - 2},     {x + gap, y + 2},
                                            {x - gap - w, y - h / 2}, {x - gap - w, y - h - 2}, {x - gap - w, y + 2},
                                            {x - w / 2, y - h - gap}, {x - w / 2, y + gap}};
    std::array<Place, 8> out{};
    for (std::size_t k = 0; k < out.size(); ++k)
      out[k] = {at[k].first, at[k].second, {at[k].first - 1, at[k].second, at[k].first + w + 1, at[k].second + h}};
    return out;
  }

  // Gives the first place that lies wholly inside the frame and meets nothing reserved, or nothing
  // if all eight fail. The frame test comes first because it is cheap and spares the index lookup.
  std::optional<Place> free_place(double x, double y, double w, double h) const {
    for (const Place& p : places(x, y, w, h)) {
      const Box& b = p.box;
      if (b.left >= kFrameLeft && b.right <= kFrameRight && b.top >= kFrameTop && b.bottom <= kFrameBottom &&
          taken_.free(b))
        return p;
    }
    return std::nullopt;
  }

  Builder& b_;
  LabelIndex<Box> taken_{kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, kCellPoints};
};

// The site's objects and their labels; gives the number of sources left without a label.
std::size_t site_objects(Builder& b, const MapView& v, const SiteMap& site, const MapLayer& layer) {
  // Outlines and areas go down first, then symbols, then labels. All symbols are drawn and
  // reserved before the first label, so a label that finds a free place covers no symbol, not even
  // one listed later.
  for (const MapZone& z : site.zones)
    if (z.polygon.size() >= 2) {
      std::vector<MapPoint> points;
      for (const PlanePoint& p : z.polygon) points.push_back(at(v, p));
      b.line(MapItemRole::Zone, std::move(points), zone_stroke(z.kind), true);
    }
  if (site.boundary.size() >= 2) {
    std::vector<MapPoint> points;
    for (const PlanePoint& p : site.boundary) points.push_back(at(v, p));
    b.line(MapItemRole::Boundary, std::move(points), boundary_stroke(), true);
  }
  // Areas have a loop of their own, so that none is painted over the symbol of a point source.
  for (const MapSource& s : site.sources) {
    if (!s.rectangle) continue;
    std::vector<MapPoint> corners;
    for (const PlanePoint& p : source_corners(s)) corners.push_back(at(v, p));
    area_symbol(b, std::move(corners));
  }
  LabelPlacer labels(b);
  for (const MapSource& s : site.sources) {
    if (!s.rectangle) source_symbol(b, v.px(s.x), v.py(s.y));
    // Done for rectangles too: they have no round symbol, but their reference point is kept clear
    // of labels.
    labels.symbol(v.px(s.x), v.py(s.y), 4);
  }
  for (const MapControlPoint& p : site.points) {
    point_symbol(b, v.px(p.x), v.py(p.y));
    labels.symbol(v.px(p.x), v.py(p.y), 4);
  }
  // Empty when the grid has no maximum to show; the symbol and its label are then both left out.
  const std::optional<MapMaximum> top = grid_maximum(site, layer);
  double top_x = 0, top_y = 0;
  if (top) {
    top_x = v.px(top->x);
    top_y = v.py(top->y);
    maximum_symbol(b, top_x, top_y);
    labels.symbol(top_x, top_y, 6);
  }
  // Past kMostSourceLabels sources, labels go only where they fit, up to that many.
  const bool crowded = site.sources.size() > kMostSourceLabels;
  std::size_t labelled = 0;
  for (const MapSource& s : site.sources) {
    if (crowded && labelled == kMostSourceLabels) break;
    const double x = v.px(s.x), y = v.py(s.y);
    if (crowded && !labels.room_beside(x, y)) continue;
    // label() returns a bool, which adds 1 for a label placed and 0 for one refused.
    labelled += labels.label(s.name, x, y, kLabelSize, true, kBlack, crowded);
  }
  for (std::size_t k = 0; k < site.points.size(); ++k) {
    const MapControlPoint& p = site.points[k];
    std::string label = p.name;
    // The layer's values are matched to the site's points by index. A point beyond the end of the
    // layer's list is labelled with its name alone.
    if (k < layer.points.size()) label += ": " + map_share_text(layer.points[k].c_pdk) + " ПДК";
    labels.label(label, v.px(p.x), v.py(p.y), kLabelSize, false, kPointBlue);
  }
  // The shift of 2 makes up for the larger radius reserved for the maximum, 6 instead of 4, so
  // that a label on the right just touches the symbol's box.
  if (top)
    labels.label("макс. " + map_share_text(top->c_pdk) + " ПДК", top_x + 2, top_y, kLabelSize, true, kMaximumMagenta);
  for (const MapZone& z : site.zones) {
    // max_element on an empty polygon would give an iterator that must not be dereferenced. A zone
    // of one point passes here and is named, though it has no outline.
    if (z.polygon.empty()) continue;
    // Named at its northernmost corner.
    const auto north =
        std::max_element(z.polygon.begin(), z.polygon.end(), [](const auto& a, const auto& c) { return a.y < c.y; });
    labels.label(zone_label(z), v.px(north->x), v.py(north->y), kLabelSize, true, zone_stroke(z.kind).colour);
  }
  // Zero unless crowded. With 500 sources of which 150 found room, the result is 350.
  return site.sources.size() - (crowded ? labelled : site.sources.size());
}

void north_arrow(Builder& b, double x, double y) {
  // The backing keeps the arrow readable over the isolines and labels drawn before it.
  b.rectangle(MapItemRole::NorthArrow, x - 13, y - 4, 26, 44, kWhite, std::nullopt, 0.85);
  b.polygon(MapItemRole::NorthArrow, {{x, y + 10}, {x + 7, y + 36}, {x, y + 30}}, kBlack, std::nullopt);
  b.polygon(MapItemRole::NorthArrow, {{x, y + 10}, {x - 7, y + 36}, {x, y + 30}}, kWhite, MapStroke{kBlack, 0.8});
  b.text(MapItemRole::NorthArrow, "С", x, y - 3, 9, true, kBlack, MapTextAnchor::Centre);
}

void scale_bar(Builder& b, const MapView& v, double x, double y) {
  // Aims at a quarter of the frame's width, rounded to a convenient length in metres, then
  // converted back to points. At 0.5 points per metre a length of 200 m gives a bar of 100 points
  // in four pieces of 25.
  const double length = nice_length((kFrameRight - kFrameLeft) / 4 / v.scale), w = length * v.scale;
  // The minimum of 62 leaves room for the scale text under a short bar.
  b.rectangle(MapItemRole::ScaleBar, x - 6, y - 12, std::max(w + 30, 62.0), 26, kWhite, std::nullopt, 0.85);
  for (int k = 0; k < 4; ++k)
    b.rectangle(MapItemRole::ScaleBar, x + k * w / 4, y, w / 4, 4, k % 2 == 0 ? kBlack : kWhite,
                MapStroke{kBlack, 0.6});
  b.text(MapItemRole::ScaleBar, "0", x, y - 9, kSmallSize, false, kBlack, MapTextAnchor::Centre);
  b.text(MapItemRole::ScaleBar, metres(length), x + w, y - 9, kSmallSize, false, kBlack, MapTextAnchor::Centre);
  b.text(MapItemRole::ScaleBar, map_scale_text(v.denominator), x, y + 5, kSmallSize, true);
}

// ---- the column beside the map ----

double legend(Builder& b, const SiteMap& site, const LevelStyle& style, bool automatic, std::size_t unlabelled,
              double y) {
  // `y` is the top of the next row and moves down with each one; the value returned is where the
  // last row ended.
  b.text(MapItemRole::Legend, "Изолинии, доли ПДК", kColumnLeft, y, 8.5, true);
  y += 14;
  if (automatic) {
    for (const std::string& line :
         wrap_text("уровни выбраны автоматически: заданные не попадают в поле", kColumnRight - kColumnLeft, kSmallSize))
      b.text(MapItemRole::Legend, line, kColumnLeft, y, kSmallSize), y += 8;
    y += 3;
  }
  // Past kLevelsPerColumn levels they go in columns side by side, so the
  // legend keeps clear of the title block.
  const std::size_t count = style.levels.size();
  // Both divisions round up: 30 levels give 3 columns of 10 rows, and level index 10 starts the
  // second column. Without levels there is one column of 0 rows, and the loop that divides by
  // `rows` does not run.
  const std::size_t columns = std::max<std::size_t>(1, (count + kLevelsPerColumn - 1) / kLevelsPerColumn);
  const std::size_t rows = (count + columns - 1) / columns;
  const double column_width = (kColumnRight - kColumnLeft) / static_cast<double>(columns);
  // The sample line shrinks with narrow columns to leave room for the number: four columns of 49
  // points each give samples of 19.6.
  const double sample = std::min(26.0, column_width * 0.4);
  for (std::size_t k = 0; k < count; ++k) {
    const double x = kColumnLeft + static_cast<double>(k / rows) * column_width, row_y = y + (k % rows) * 12.0;
    b.line(MapItemRole::Legend, {{x, row_y + 5}, {x + sample, row_y + 5}}, style.of(style.levels[k]));
    b.text(MapItemRole::Legend, map_share_text(style.levels[k]), x + sample + 6, row_y, kLegendSize);
  }
  y += static_cast<double>(rows) * 12 + 8;
  // Writes the text and then moves `y` on, so a row's symbol must be drawn before this is called.
  const auto row = [&](const std::string& t) {
    b.text(MapItemRole::Legend, t, kColumnLeft + 32, y, kLegendSize);
    y += 13;
  };
  if (std::any_of(site.sources.begin(), site.sources.end(), [](const MapSource& s) { return !s.rectangle; })) {
    source_symbol(b, kColumnLeft + 13, y + 5);
    row("источник выброса");
  }
  if (std::any_of(site.sources.begin(), site.sources.end(), [](const MapSource& s) { return s.rectangle; })) {
    area_symbol(
        b, {{kColumnLeft + 3, y + 1}, {kColumnLeft + 23, y + 1}, {kColumnLeft + 23, y + 9}, {kColumnLeft + 3, y + 9}});
    row("площадной или линейный источник");
  }
  // Pulled up by 2 points so that the count reads as a note to the source rows above it.
  if (unlabelled > 0) {
    y -= 2;
    row("без подписи: " + std::to_string(unlabelled) + " из " + std::to_string(site.sources.size()));
  }
  point_symbol(b, kColumnLeft + 13, y + 5);
  row("контрольная точка, доли ПДК");
  maximum_symbol(b, kColumnLeft + 13, y + 5);
  row("максимум на сетке");
  if (site.boundary.size() >= 2) {
    b.line(MapItemRole::Legend, {{kColumnLeft, y + 5}, {kColumnLeft + 26, y + 5}}, boundary_stroke());
    row("граница площадки");
  }
  // One row for each distinct kind, in the order first met, however many zones share it.
  std::vector<std::string> kinds;
  for (const MapZone& z : site.zones)
    if (std::find(kinds.begin(), kinds.end(), z.kind) == kinds.end()) kinds.push_back(z.kind);
  for (const std::string& kind : kinds) {
    b.line(MapItemRole::Legend, {{kColumnLeft, y + 5}, {kColumnLeft + 26, y + 5}}, zone_stroke(kind));
    row(kind.empty() ? std::string("зона") : kind);
  }
  b.rectangle(MapItemRole::Legend, kColumnLeft, y + 2, 26, 7, std::nullopt, MapStroke{kGridBoxGrey, 0.5});
  row("расчётная сетка");
  return y;
}

// The background a layer's values hold, in words.
std::string background_text(const MapLayer& layer) {
  const MapBackground& bg = layer.background;
  std::string t = bg.by_sector ? "по секторам, при штиле " : "";
  // A group's background is a sum of shares of different substances, so it has no single
  // concentration in mg/m³ to print.
  t += layer.group ? map_share_text(bg.c_pdk) + " ПДК (сумма долей)"
                   : mg(bg.c) + " (" + map_share_text(bg.c_pdk) + " ПДК)";
  if (bg.includes_site) t += ", за вычетом вклада площадки";
  return t;
}

std::string field_range(const MapLayer& layer) {
  const std::optional<ShareRange> range = share_range(layer);
  if (!range) return "нет значений";
  return "от " + map_share_text(range->low) + " до " + map_share_text(range->high) + " ПДК";
}

std::string maximum_text(const SiteMap& site, const MapLayer& layer) {
  const std::optional<MapMaximum> top = grid_maximum(site, layer);
  if (!top) return "нет значений";
  std::string t = map_share_text(top->c_pdk) + " ПДК";
  // The concentration is left out for a group, and also when it is not finite, since printed()
  // would show it as 0.
  if (!layer.group && std::isfinite(top->c)) t += " (" + mg(top->c) + ")";
  t += printed(" в x = %.0f", top->x);
  t += printed(", y = %.0f м", top->y);
  return t;
}

void title_block(Builder& b, const SiteMap& site, const MapLayer& layer, const MapView& v, bool automatic,
                 const MapPageTitle& title) {
  const GridGeometry& g = site.grid;
  // The rows are gathered before anything is drawn, because the block's height, and so its top
  // edge, depends on how they wrap.
  std::vector<std::pair<std::string, std::string>> rows = {
      {"Площадка", site.site_name},
      {layer.group ? "Группа" : "Вещество",
       layer.group ? layer.code + ": " + layer.name : layer.code + " " + layer.name},
      {"Методика", site.method},
      {"Величина", layer.sources_only
                       ? "вклад источников площадки без фона, приземная концентрация при наихудшем ветре, доли ПДК"
                       : "приземная концентрация при наихудшем ветре, доли ПДК"},
  };
  if (layer.background.present())
    rows.push_back({"Фон", layer.sources_only ? "не учтён; на карте с фоном " + background_text(layer)
                                              : "учтён: " + background_text(layer)});
  rows.push_back({"Максимум", maximum_text(site, layer)});
  rows.push_back({"Поле", field_range(layer)});
  if (automatic) rows.push_back({"Изолинии", "выбраны автоматически: заданные уровни вне поля"});
  rows.push_back({"Масштаб", map_scale_text(v.denominator)});
  rows.push_back(
      {"Сетка", printed("шаг %g м, ", g.step) + std::to_string(g.nx) + " × " + std::to_string(g.ny) + " узлов"});
  rows.push_back({"Координаты", site.crs.empty() ? std::string("метры площадки")
                                                 : site.crs + printed(", начало %.1f", site.origin_easting) +
                                                       printed(" / %.1f", site.origin_northing)});
  rows.push_back({"Дата", title.date});
  rows.push_back({"Программа", "КАРМИТАС " + title.program_version});

  const double width = kColumnRight - kColumnLeft, label_width = 56, size = kSmallSize, lead = 8;
  // With a column of 196 points the values get 134 of them, starting 3 after the dividing line and
  // ending 3 before the right edge.
  const double value_left = kColumnLeft + label_width + 3, value_width = width - label_width - 6;
  // Rows grow to fit their wrapped text; the block ends at the frame's bottom.
  std::vector<std::vector<std::string>> values;
  double total = 0;
  for (const auto& r : rows) {
    values.push_back(wrap_text(r.second, value_width, size));
    // Must match the step of `y` in the drawing loop below, or the rows drift away from the
    // outline. Rows of 1, 1 and 2 lines take 12 + 12 + 20 = 44 points, and the block starts 44
    // above the frame's bottom.
    total += values.back().size() * lead + 4;
  }
  double y = kFrameBottom - total;
  const MapStroke thin{kBlack, 0.4};
  b.rectangle(MapItemRole::TitleBlock, kColumnLeft, y, width, total, std::nullopt, MapStroke{kBlack, 1});
  b.line(MapItemRole::TitleBlock, {{kColumnLeft + label_width, y}, {kColumnLeft + label_width, y + total}}, thin);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // The first row needs no line above it, as the outline already has one there.
    if (k) b.line(MapItemRole::TitleBlock, {{kColumnLeft, y}, {kColumnRight, y}}, thin);
    b.text(MapItemRole::TitleBlock, rows[k].first, kColumnLeft + 3, y + 2, size, true);
    for (std::size_t n = 0; n < values[k].size(); ++n)
      b.text(MapItemRole::TitleBlock, values[k][n], value_left, y + 2 + n * lead, size);
    y += values[k].size() * lead + 4;
  }
}

// Fills each line with as many words as fit before starting the next. The result has at least one
// line, an empty one if there are no words, so a title row with an empty value still has its
// height.
std::vector<std::string> wrap_words(const std::vector<std::string>& words, double width, double size, bool bold) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : words) {
    const std::string longer = line.empty() ? word : line + " " + word;
    // The test for an empty line lets a word wider than `width` stand alone instead of pushing an
    // empty line before it.
    if (!line.empty() && text_width(longer, size, bold) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> wrap_text(const std::string& text, double width, double size, bool bold) {
  std::vector<std::string> words;
  std::size_t from = 0;
  // Runs of spaces, and spaces at either end, yield no words, so the wrapped text has single
  // spaces only.
  while (from <= text.size()) {
    const std::size_t space = std::min(text.find(' ', from), text.size());
    if (space > from) words.push_back(text.substr(from, space - from));
    from = space + 1;
  }
  // "x = -80" stays on one line.
  std::vector<std::string> glued;
  for (std::size_t k = 0; k < words.size(); ++k) {
    // Joins the "=" and the word after it to the word before, and skips that next word. A "=" at
    // the very start or end has nothing to join on one side and stays a word of its own.
    if (words[k] == "=" && !glued.empty() && k + 1 < words.size()) {
      glued.back() += " = " + words[++k];
    } else {
      glued.push_back(words[k]);
    }
  }
  return wrap_words(glued, width, size, bold);
}

std::vector<std::string> map_heading_lines(const MapLayer& layer, double width, double size) {
  if (!layer.group) return wrap_text(layer.code + " " + layer.name, width, size, true);
  // The members go whole: "+ 0330" never parts.
  std::vector<std::string> members;
  std::size_t from = 0;
  const std::string& name = layer.name;
  while (from <= name.size()) {
    // "0301 + 0330" is cut into "0301" and "+ 0330", so a wrapped line begins with the plus. At
    // the last member `plus` is the end of the name, and the step of 3 ends the loop.
    const std::size_t plus = std::min(name.find(" + ", from), name.size());
    members.push_back((members.empty() ? "" : "+ ") + name.substr(from, plus - from));
    from = plus + 3;
  }
  // Wrapped apart from the members, so that these start on a new line.
  std::vector<std::string> lines = wrap_text("Группа суммации " + layer.code + ":", width, size, true);
  for (std::string& line : wrap_words(members, width, size, true)) lines.push_back(std::move(line));
  return lines;
}

MapFigure map_figure(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                     const MapPageTitle& title) {
  MapFigure figure;
  figure.title = site.site_name + " — " + layer.file_code();
  const MapView v = fit_map_view(site);
  figure.scale_denominator = v.denominator;
  const MapLevels levels = map_levels(site, layer);
  figure.automatic_levels = levels.automatic;
  LevelStyle style{levels.levels};
  // LevelStyle looks levels up by binary search, and the legend lists them in this order.
  std::sort(style.levels.begin(), style.levels.end());
  Builder b(figure);

  b.rectangle(MapItemRole::Page, 0, 0, kMapPageWidth, kMapPageHeight, kWhite, std::nullopt);
  // All items up to the matching clipped(false) are cut at the map frame.
  b.clipped(true);
  grid_lines(b, v);
  const GridGeometry& g = site.grid;
  // Anchored at y_max because a rectangle starts from its top left corner and the page's y grows
  // downwards.
  b.rectangle(MapItemRole::GridBox, v.px(g.x0), v.py(g.y_max()), (g.x_max() - g.x0) * v.scale,
              (g.y_max() - g.y0) * v.scale, std::nullopt, MapStroke{kGridBoxGrey, 0.5});
  isolines(b, v, lines, style);
  // Must run before legend(), which prints this count.
  figure.unlabelled_sources = site_objects(b, v, site, layer);
  north_arrow(b, kFrameRight - 20, kFrameTop + 8);
  scale_bar(b, v, kFrameLeft + 14, kFrameBottom - 20);
  b.clipped(false);

  // Drawn after the content and unclipped, so that nothing in the map covers the line and its
  // outer half is not cut away.
  b.rectangle(MapItemRole::Frame, kFrameLeft, kFrameTop, kFrameRight - kFrameLeft, kFrameBottom - kFrameTop,
              std::nullopt, MapStroke{kBlack, 1});
  axis_labels(b, v);

  // Carries the height down the column: each heading line adds 12.5, the background note 11, and
  // the legend starts 10 below.
  double y = kFrameTop;
  for (const std::string& line : map_heading_lines(layer, kColumnRight - kColumnLeft, 10))
    b.text(MapItemRole::Heading, line, kColumnLeft, y, 10, true), y += 12.5;
  if (layer.background.present()) {
    b.text(MapItemRole::Heading, layer.sources_only ? "без фона: вклад источников площадки" : "с фоном", kColumnLeft,
           y + 1, 8, true);
    y += 11;
  }
  legend(b, site, style, levels.automatic, figure.unlabelled_sources, y + 10);
  title_block(b, site, layer, v, levels.automatic, title);
  return figure;
}

}  // namespace km
