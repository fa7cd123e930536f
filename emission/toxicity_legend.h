// The toxicity pie's title and its fixed five-entry legend of the emission
// substances, beside the pie the results screen draws.
#pragma once

#include "platform/painter.h"

namespace km {

// The title and the legend for a pie in the box (x1, y1)-(x2, y2): texts at
// fixed screen positions, swatches in colours 1 to 5 placed by the box.
void draw_toxicity_legend(Painter& g, int x1, int y1, int y2);

}  // namespace km
