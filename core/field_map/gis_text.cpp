/*
 * Builds the ASCII grid as one string, with append_number formatting the header's coordinates and
 * the node values. Numbers go through std::to_chars, so the decimal sign does not depend on the
 * locale.
 */
#include "core/field_map/gis_text.h"

#include <charconv>
#include <cmath>

namespace km {

void append_number(std::string& out, double value) {
  // to_chars would write "nan" or "inf" here; ascii_grid puts its no-data value in place of such
  // nodes before calling.
  if (!std::isfinite(value)) value = 0;
  if (value == 0) value = 0;  // no "-0"
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

std::string ascii_grid(const SiteMap& site, const MapLayer& layer) {
  const GridGeometry& grid = site.grid;
  const bool placed = !site.crs.empty();
  std::string out;
  out.reserve(grid.nodes() * 12 + 200);
  out += "ncols " + std::to_string(grid.nx) + "\nnrows " + std::to_string(grid.ny) + "\nxllcorner ";
  append_number(out, grid.x0 - grid.step / 2 + (placed ? site.origin_easting : 0));
  out += "\nyllcorner ";
  append_number(out, grid.y0 - grid.step / 2 + (placed ? site.origin_northing : 0));
  out += "\ncellsize ";
  append_number(out, grid.step);
  out += "\nNODATA_value ";
  append_number(out, kAsciiGridNoData);
  out += '\n';
  // Nodes are stored from the south, so the rows are walked backwards to begin with the northern
  // one.
  for (int j = grid.ny - 1; j >= 0; --j) {
    for (int i = 0; i < grid.nx; ++i) {
      const std::size_t k = static_cast<std::size_t>(j) * grid.nx + i;
      const double v = k < layer.nodes.size() ? layer.nodes[k].c_pdk : NAN;
      if (i) out += ' ';
      append_number(out, std::isfinite(v) ? v : kAsciiGridNoData);
    }
    out += '\n';
  }
  return out;
}

}  // namespace km
