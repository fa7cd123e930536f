// The exploded pseudo-3D pie with its percent labels.
#pragma once

#include <cstdint>

#include "charts/pie_layout.h"
#include "platform/painter.h"

namespace km {

// k[0..n-1] values drawn as sectors in this order, n 1..20; colour[] is
// reordered into drawing order; when == 1 puts labels inside the sectors.
void draw_pie_chart(Painter& g, const float* k, int n, int x1, int y1, int x2, int y2, std::int16_t* color, int lcolor,
              int when);

// One sector: top face in `color`, visible walls and rim in the half-tone
// pattern of it, outlines in `lcolor`. Gives the sector's label anchors.
SectorAnchors draw_pie_sector(Painter& g, int ygolstart, int ygolend, int X, int Y, int color, int lcolor, int radx,
                        int tilt);

}  // namespace km
