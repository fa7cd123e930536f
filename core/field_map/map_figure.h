// The printed map of one layer laid out once, as a list of shapes and texts
// on the A4 landscape page in points from its top left: the frame, the
// coordinate grid, the isolines with their labels, the sources (areas and
// lines as rectangles), the zones as named outlines, the boundary, the
// control points, the maximum, the legend, the scale bar with its scale, the
// north arrow, the heading and the title block. The cairo writer (PNG, PDF,
// SVG) and the SVG text writer of the browser draw it item by item, so both
// show the same things at the same places.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/field_map/map_style.h"

namespace km {

inline constexpr double kMapPageWidth = 842, kMapPageHeight = 595;  // A4 landscape, points

struct MapPageTitle {
  std::string date;             // "25.12.2026"
  std::string program_version;  // "1.00"
};

// What an item shows, for the writers' grouping and for the tests.
enum class MapItemRole {
  Page,
  GridLine,
  GridBox,
  Isoline,
  IsolineLabel,
  Boundary,
  Zone,
  Area,
  Source,
  ControlPoint,
  Maximum,
  Label,
  NorthArrow,
  ScaleBar,
  Frame,
  Legend,
  TitleBlock,
  Heading,
};

struct MapStroke {
  MapColour colour;
  double width = 1;
  std::vector<double> dash{};  // on, off, … in points; empty: solid
};

struct MapPoint {
  double x = 0, y = 0;
};

// A line, a polygon (closed) or a circle (radius > 0 about points[0]),
// stroked or filled or both.
struct MapShape {
  MapItemRole role;
  std::vector<MapPoint> points;
  bool closed = false;
  double radius = 0;
  std::optional<MapStroke> stroke{};
  std::optional<MapColour> fill{};
  double fill_opacity = 1;
};

enum class MapTextAnchor { Left, Centre, Right };

// One line of text: (x, y) its baseline's left, centre or right end; turned
// by `angle` degrees (clockwise on the page) about that point.
struct MapText {
  MapItemRole role;
  std::string text;
  double x = 0, y = 0, size = 7;
  bool bold = false;
  MapColour colour{};
  MapTextAnchor anchor = MapTextAnchor::Left;
  double angle = 0;
};

// Items inside the map frame are clipped to it.
struct MapItem {
  std::variant<MapShape, MapText> what;
  bool clipped = false;
};

struct MapFigure {
  double width = kMapPageWidth, height = kMapPageHeight;
  PageBox clip = kMapFrame;
  std::vector<MapItem> items;  // in drawing order
  // What the page says as well as draws, for its writers' metadata and the tests.
  std::string title;  // "Котельная — 0301"
  double scale_denominator = 1;
  bool automatic_levels = false;
  std::size_t unlabelled_sources = 0;
};

// `lines` are the layer's isolines (layer_isolines) in site metres.
MapFigure map_figure(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                     const MapPageTitle& title);

// The heading of a layer's map in lines of at most `width` points at `size`:
// "0301 Азота диоксид"; a group "Группа суммации 6009:" and its members,
// broken only between them ("0301 + 0330 + …").
std::vector<std::string> map_heading_lines(const MapLayer& layer, double width, double size);

// `text` broken at spaces into lines of at most `width` points, never beside
// a "=" ("x = -80" goes whole); a word longer than the width stands alone.
std::vector<std::string> wrap_text(const std::string& text, double width, double size, bool bold = false);

}  // namespace km
