// Painter: the drawing operations of the program over one Surface, in the
// manner of the classic 16-colour graphics libraries. All drawing state
// (colours, styles, justification, the last arc) lives here.
//
// Conventions shared by every operation:
//  - coordinates are screen pixels, origin top left; whatever falls off the
//    surface is clipped;
//  - filled shapes use the fill style (pattern and fill colour), outlines and
//    text the drawing colour;
//  - angles are degrees counterclockwise from 3 o'clock; screen y grows down.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/surface.h"

namespace km {

enum LineStyle : int { SOLID_LINE = 0, DOTTED_LINE = 1 };
enum FillPattern : int {
  EMPTY_FILL = 0,  // background colour (0) everywhere
  SOLID_FILL = 1,
  INTERLEAVE_FILL = 9  // the half-tone used for the pie's walls
};
enum Font : int { DEFAULT_FONT = 0, SMALL_FONT = 2 };
enum TextDirection : int { HORIZ_DIR = 0, VERT_DIR = 1 };
enum HorizontalJustify : int { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum VerticalJustify : int { BOTTOM_TEXT = 0, VCENTER_TEXT = 1, TOP_TEXT = 2 };

// The text styles the screens use, by name.
struct TextStyle {
  int font, direction, size;
};
inline constexpr TextStyle kBitmapText{DEFAULT_FONT, HORIZ_DIR, 0};  // the 8x8 bitmap font
inline constexpr TextStyle kUpwardText{DEFAULT_FONT, VERT_DIR, 0};   // the same, reading upwards
inline constexpr TextStyle kSmallText{SMALL_FONT, HORIZ_DIR, 4};     // the small stroked font

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The record of the last arc drawn: centre, start and end points.
struct ArcCoords {
  int x = 0, y = 0;
  int xstart = 0, ystart = 0;
  int xend = 0, yend = 0;
};

// What the state operations set: the drawing colour, the fill and line
// styles, the text style and its justification (not the last arc's record).
struct DrawingState {
  int colour = 15;
  int fill_pattern = SOLID_FILL;
  int fill_colour = 15;
  int line_style = SOLID_LINE;
  unsigned line_pattern = 0xFFFF;
  int line_thickness = 1;
  int font = DEFAULT_FONT;
  int direction = HORIZ_DIR;
  int text_size = 0;
  int justify_h = LEFT_TEXT;
  int justify_v = TOP_TEXT;
  friend bool operator==(const DrawingState&, const DrawingState&) = default;
};

// 8x8 bit rows of a fill pattern; bit 7 of a row is its leftmost pixel.
using PatternRows = std::array<std::uint8_t, 8>;
PatternRows fill_pattern_rows(int pattern);

class Painter {
 public:
  explicit Painter(Surface& surface) : surface_(surface) {}

  Surface& surface() { return surface_; }
  const Surface& surface() const { return surface_; }

  // --- device ---
  void cleardevice();  // whole surface colour 0
  void setrgbpalette(int entry, int r, int g, int b);
  // x-aspect and y-aspect of the device (square pixels: equal values).
  void getaspectratio(int& xasp, int& yasp) const;

  // --- state ---
  void setcolor(int colour) { state_.colour = colour & 15; }
  int getcolor() const { return state_.colour; }
  void setfillstyle(int pattern, int colour) {
    state_.fill_pattern = pattern;
    state_.fill_colour = colour & 15;
  }
  int fill_pattern() const { return state_.fill_pattern; }
  int fill_colour() const { return state_.fill_colour; }
  // style SOLID_LINE or DOTTED_LINE; thickness 1, 2 or 3 does not widen lines.
  void setlinestyle(int style, unsigned pattern, int thickness) {
    state_.line_style = style;
    state_.line_pattern = pattern;
    state_.line_thickness = thickness;
  }
  int line_style() const { return state_.line_style; }
  int line_thickness() const { return state_.line_thickness; }

  // (DEFAULT_FONT, HORIZ_DIR, 0): 8x8 bitmap font; (DEFAULT_FONT, VERT_DIR, 0):
  // the same turned to read upwards; (SMALL_FONT, HORIZ_DIR, 4): small stroked font.
  void settextstyle(int font, int direction, int size) {
    state_.font = font;
    state_.direction = direction;
    state_.text_size = size;
  }
  void settextstyle(TextStyle style) { settextstyle(style.font, style.direction, style.size); }
  int text_font() const { return state_.font; }
  int text_direction() const { return state_.direction; }
  int text_size() const { return state_.text_size; }
  void settextjustify(int horizontal, int vertical) {
    state_.justify_h = horizontal;
    state_.justify_v = vertical;
  }
  int justify_horizontal() const { return state_.justify_h; }
  int justify_vertical() const { return state_.justify_v; }

  // All of the above at once (see PainterStateSaver, platform/painter_state.h).
  const DrawingState& drawing_state() const { return state_; }
  void set_drawing_state(const DrawingState& state) { state_ = state; }

  // --- drawing ---
  void putpixel(int x, int y, int colour) { surface_.set_pixel(x, y, static_cast<std::uint8_t>(colour)); }
  int getpixel(int x, int y) const { return surface_.pixel(x, y); }

  // Filled rectangle, both corners inclusive, corners in any order, no outline.
  void bar(int x1, int y1, int x2, int y2);
  // setfillstyle(SOLID_FILL, colour) then bar: the common way screens fill an
  // area; the solid fill in `colour` stays set.
  void solid_bar(int x1, int y1, int x2, int y2, int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(x1, y1, x2, y2);
  }
  // One pixel wide in the drawing colour and line style.
  void line(int x1, int y1, int x2, int y2);
  void rectangle(int left, int top, int right, int bottom);

  // Elliptical arc from stangle to endangle (degrees), recorded for getarccoords.
  void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
  ArcCoords getarccoords() const { return arc_; }
  // Filled in the fill style, outlined in the drawing colour.
  void fillellipse(int x, int y, int xradius, int yradius);
  // Closed polygon: interior in the fill style, outline in the drawing colour.
  void fillpoly(std::span<const Point> points);
  // Seed fill from (x, y) in the fill style, bounded by pixels of `border`.
  void floodfill(int x, int y, int border);

  // Text in code page 866 at (x, y) with the current style and justification;
  // only the glyph pixels are set, in the drawing colour.
  void outtextxy(int x, int y, std::string_view cp866_text);
  int textwidth(std::string_view cp866_text) const;
  int textheight(std::string_view cp866_text) const;

  // Colour the fill style gives to pixel (x, y).
  int fill_colour_at(int x, int y) const;

 private:
  Surface& surface_;
  DrawingState state_;
  ArcCoords arc_{};
};

}  // namespace km
