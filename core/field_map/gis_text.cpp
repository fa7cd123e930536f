/*
 * Writes a layer as text for GIS, either as GeoJSON from isolines traced beforehand or as an ASCII
 * grid straight from the nodes. Both add the site's origin only when a coordinate system is named,
 * and both send their coordinates and values through append_number.
 */
#include "core/field_map/gis_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace km {
namespace {

void append_json_string(std::string& out, const std::string& text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// The EPSG code's number of "EPSG:32637", or empty when it is not that form.
std::string epsg_number(const std::string& crs) {
  const std::string prefix = "EPSG:";
  // A bare "EPSG:" is refused here, so a non-empty result has at least one digit.
  if (crs.size() <= prefix.size() || crs.compare(0, prefix.size(), prefix) != 0) return {};
  for (std::size_t k = prefix.size(); k < crs.size(); ++k)
    if (crs[k] < '0' || crs[k] > '9') return {};
  return crs.substr(prefix.size());
}

}  // namespace

void append_number(std::string& out, double value) {
  // JSON has no notation for NaN or infinity, so they become 0. A caller that needs to mark a
  // missing value must replace it before the call, as ascii_grid does.
  if (!std::isfinite(value)) value = 0;
  if (value == 0) value = 0;  // no "-0"
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

std::string isolines_geojson(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines) {
  const bool placed = !site.crs.empty();
  const double east = placed ? site.origin_easting : 0, north = placed ? site.origin_northing : 0;
  std::string out = "{\"type\":\"FeatureCollection\",\"name\":";
  append_json_string(out, "isolines-" + layer.code);
  // Only the EPSG form gets the crs member. A name of another form still appears in crs_name and
  // in the coordinates text below.
  if (const std::string number = epsg_number(site.crs); !number.empty())
    out += ",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:EPSG::" + number + "\"}}";
  out += ",\"properties\":{\"site\":";
  append_json_string(out, site.site_name);
  out += ",\"substance\":";
  append_json_string(out, layer.code);
  out += ",\"substance_name\":";
  append_json_string(out, layer.name);
  out += ",\"method\":";
  append_json_string(out, site.method);
  out += ",\"unit\":\"ПДК\",\"coordinates\":";
  if (placed) {
    std::string text = "metres of " + site.crs + ": the site's x (east) and y (north) plus its origin [";
    append_number(text, east);
    text += ", ";
    append_number(text, north);
    text += "]";
    append_json_string(out, text);
    out += ",\"crs_name\":";
    append_json_string(out, site.crs);
    out += ",\"origin\":[";
    append_number(out, east);
    out += ',';
    append_number(out, north);
    out += ']';
  } else {
    out += "\"site metres: x to the east, y to the north\"";
  }
  out += "},\"features\":[";
  bool first = true;
  for (const Isoline& line : lines) {
    // A LineString needs at least two positions. The comma depends on first and not on the loop
    // position, so a skipped line leaves no stray comma.
    if (line.points.size() < 2) continue;
    if (!first) out += ',';
    first = false;
    out += "\n{\"type\":\"Feature\",\"properties\":{\"level\":";
    append_number(out, line.level);
    out += ",\"substance\":";
    append_json_string(out, layer.code);
    out += ",\"unit\":\"ПДК\",\"closed\":";
    out += line.closed ? "true" : "false";
    out += "},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[";
    for (std::size_t k = 0; k < line.points.size(); ++k) {
      if (k) out += ',';
      // The origin is added before rounding, so the written sum has the two decimals: 12.3456
      // becomes 1235 hundredths, then 12.35.
      out += '[';
      // Centimetres are more than any map needs and keep the file small.
      append_number(out, std::round((line.points[k].x + east) * 100) / 100);
      out += ',';
      append_number(out, std::round((line.points[k].y + north) * 100) / 100);
      out += ']';
    }
    out += "]}}";
  }
  out += "\n]}\n";
  return out;
}

std::string ascii_grid(const SiteMap& site, const MapLayer& layer) {
  const GridGeometry& grid = site.grid;
  const bool placed = !site.crs.empty();
  std::string out;
  out.reserve(grid.nodes() * 12 + 200);
  out += "ncols " + std::to_string(grid.nx) + "\nnrows " + std::to_string(grid.ny) + "\nxllcorner ";
  // With x0 = 0 and a step of 50 the corner is at -25, before any origin is added.
  append_number(out, grid.x0 - grid.step / 2 + (placed ? site.origin_easting : 0));
  out += "\nyllcorner ";
  append_number(out, grid.y0 - grid.step / 2 + (placed ? site.origin_northing : 0));
  out += "\ncellsize ";
  append_number(out, grid.step);
  out += "\nNODATA_value ";
  append_number(out, kAsciiGridNoData);
  out += '\n';
  // Nodes are stored from the south but the format starts in the north, so j counts down. For nx =
  // 3 and ny = 2 the indices run 3 4 5, then 0 1 2.
  for (int j = grid.ny - 1; j >= 0; --j) {
    for (int i = 0; i < grid.nx; ++i) {
      const std::size_t k = static_cast<std::size_t>(j) * grid.nx + i;
      // A node beyond the end of the layer counts as missing, so the file still has nx times ny
      // values.
      const double v = k < layer.nodes.size() ? layer.nodes[k].c_pdk : NAN;
      if (i) out += ' ';
      append_number(out, std::isfinite(v) ? v : kAsciiGridNoData);
    }
    out += '\n';
  }
  return out;
}

}  // namespace km
