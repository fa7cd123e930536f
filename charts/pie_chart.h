// The exploded pseudo-3D pie with its percent labels.
#pragma once

#include <cstdint>

#include "charts/pie_layout.h"
#include "platform/painter.h"

namespace km {

// k[0..n-1] values drawn as sectors in this order, n 1..20; colours[] is
// reordered into drawing order; when == 1 puts labels inside the sectors.
void draw_pie_chart(Painter& g, const float* k, int n, int x1, int y1, int x2, int y2, std::int16_t* colours,
                    int outline_colour, int when);

// One sector: top face in `colour`, visible walls and rim in the half-tone
// pattern of it, outlines in `outline_colour`. Gives the sector's label anchors.
SectorAnchors draw_pie_sector(Painter& g, int start_angle, int end_angle, int X, int Y, int colour, int outline_colour,
                              int radx, int tilt);

}  // namespace km
