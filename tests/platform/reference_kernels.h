// The painter's drawing kernels as they were first written: plain, slow and
// obviously right. The property tests hold the product's kernels to exactly
// these pixels.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/arc_raster.h"
#include "platform/painter.h"

namespace km::reference {

// A line with a 16-bit on/off pattern (most significant bit first).
void line(Surface& s, int x1, int y1, int x2, int y2, std::uint8_t colour, std::uint16_t pattern);

// The arc's pixel chain, as arc_pixels.
std::vector<Point> arc_pixels(int x, int y, ArcSpan span, int rx, int ry);
void ellipse(Surface& s, int x, int y, int stangle, int endangle, int xradius, int yradius, std::uint8_t colour);
void fillellipse(Surface& s, int x, int y, int xradius, int yradius, int fill_pattern, int fill_colour,
                 std::uint8_t colour);

// Text in the 8x8 font with the state's direction and justification.
void bitmap_text(Surface& s, const DrawingState& state, int x, int y, std::string_view text);

void floodfill(Surface& s, int x, int y, int border, int fill_pattern, int fill_colour);

}  // namespace km::reference
