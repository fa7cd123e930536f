#include "cases/site_memory.h"

#include <cmath>
#include <cstdio>

#include "core/site/site_field.h"

namespace km {
namespace {

// Per node and layer (substance or group): the worst case's values (c, the
// sources' own c, c/ПДК, the wind's direction and speed: 40 bytes) and their
// text in field.csv and the layer's ASCII grid (about 120 bytes).
constexpr std::uint64_t kBytesPerNodeLayer = 160;
// Per node: its coordinates and the start of its field.csv row.
constexpr std::uint64_t kBytesPerNode = 48;
// Per layer: a map page being drawn (the PNG's raster, the PDF and SVG drawings).
constexpr std::uint64_t kBytesPerLayer = std::uint64_t{32} << 20;
// The program and the site's document.
constexpr std::uint64_t kBytesPerSite = std::uint64_t{64} << 20;

}  // namespace

std::uint64_t site_memory_bytes(const site::SiteInputs& in) {
  const auto nodes = static_cast<std::uint64_t>(site::grid_nodes_along(in.grid.width, in.grid.step)) *
                     static_cast<std::uint64_t>(site::grid_nodes_along(in.grid.height, in.grid.step));
  const std::uint64_t layers = in.substances.size() + in.groups.size();
  return nodes * (layers * kBytesPerNodeLayer + kBytesPerNode) + layers * kBytesPerLayer + kBytesPerSite;
}

std::string memory_text(std::uint64_t bytes) {
  char text[32];
  const double mib = static_cast<double>(bytes) / static_cast<double>(1 << 20);
  if (mib < 1024)
    std::snprintf(text, sizeof text, "%.0f MiB", std::ceil(mib));
  else
    std::snprintf(text, sizeof text, "%.1f GiB", mib / 1024);
  return text;
}

}  // namespace km
