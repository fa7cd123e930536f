// Temporary definitions until the charts land (see platform/painter_stubs.cpp).
#include "charts/line_chart.h"
#include "charts/pie_chart.h"

namespace km {
void diagr_ob(Painter&, const float*, int, int, int, int, int, std::int16_t*, int, int) {}
SectorAnchors sector_3D(Painter&, int, int, int, int, int, int, int, int) { return {}; }
}  // namespace km
