// A drawing of a document in points (1/72 inch), y downwards, described
// once and drawn by both document writers (SVG text, cairo).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace km {

struct FigureColour {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct FigurePoint {
  double x = 0, y = 0;
};

struct LineShape {
  std::vector<FigurePoint> points;
  FigureColour colour;
  double width = 1;
  bool dashed = false;
};

// A pie sector from `start` to `end` degrees, counter-clockwise from the
// positive x axis (as on the screen).
struct SectorShape {
  FigurePoint centre;
  double radius = 0, start = 0, end = 0;
  FigureColour fill;
};

struct RectShape {
  double x = 0, y = 0, w = 0, h = 0;
  FigureColour fill;
  bool outline = true;
};

enum class TextAnchor { Start, Middle, End };

struct TextShape {
  FigurePoint at;  // baseline
  std::string text;
  double size = 9;
  TextAnchor anchor = TextAnchor::Start;
};

using Shape = std::variant<LineShape, SectorShape, RectShape, TextShape>;

struct Figure {
  std::string caption;
  double width = 0, height = 0;
  std::vector<Shape> shapes;
};

}  // namespace km
