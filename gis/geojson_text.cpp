/*
 * Builds a layer's GeoJSON by appending to a string, without a JSON library. layer_geojson writes
 * the head of the collection and then one object per feature; positions pass through the site's
 * projection and are rounded before they are written. Each feature is put together in a string of
 * its own and joined to the output once its whole geometry has been placed, so a position without
 * a finite longitude and latitude drops the feature and leaves no fragment behind.
 */
#include "gis/geojson_text.h"

#include <cmath>
#include <cstdio>

#include "core/field_map/gis_text.h"

namespace km {
namespace {

void append_json_string(std::string& out, const std::string& text) {
  out += '"';
  // Unsigned, because a signed char would make the bytes of multi-byte UTF-8 characters negative;
  // they would pass the test below 0x20 and be escaped one by one.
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

void append_value(std::string& out, const GisValue& value) {
  if (const double* v = std::get_if<double>(&value))
    append_number(out, *v);
  else if (const std::string* text = std::get_if<std::string>(&value))
    append_json_string(out, *text);
  else if (const bool* yes = std::get_if<bool>(&value))
    out += *yes ? "true" : "false";
  else
    out += "null";
}

// 1e-7° is about a centimetre: more than any map needs, and the file stays small.
double degrees(double v) { return std::round(v * 1e7) / 1e7; }

// "[lon,lat]", or false when the position cannot be placed.
bool append_position(std::string& out, const SiteProjection& projection, const PlanePoint& p) {
  const LonLat at = projection.lon_lat(p.x, p.y);
  if (!std::isfinite(at.lon) || !std::isfinite(at.lat)) return false;
  out += '[';
  append_number(out, degrees(at.lon));
  out += ',';
  append_number(out, degrees(at.lat));
  out += ']';
  return true;
}

// On false, out is left with a half-written geometry, so the caller has to throw the text away.
// Rings are written as they stand: closing and turning them is done when the layer is made.
bool append_geometry(std::string& out, const SiteProjection& projection, const GisFeature& feature) {
  const char* type = feature.shape == GisShape::Point        ? "Point"
                     : feature.shape == GisShape::LineString ? "LineString"
                                                             : "Polygon";
  out += "{\"type\":\"";
  out += type;
  out += "\",\"coordinates\":";
  if (feature.shape == GisShape::Point) {
    // A point feature without a position fails here, while a line without points would pass with
    // an empty array.
    if (feature.points.empty() || !append_position(out, projection, feature.points.front())) return false;
  } else {
    out += feature.shape == GisShape::Polygon ? "[[" : "[";
    for (std::size_t k = 0; k < feature.points.size(); ++k) {
      if (k) out += ',';
      if (!append_position(out, projection, feature.points[k])) return false;
    }
    out += feature.shape == GisShape::Polygon ? "]]" : "]";
  }
  out += '}';
  return true;
}

}  // namespace

std::string layer_geojson(const GisLayer& layer, const SiteProjection& projection, const GeoJsonAbout& about) {
  std::string out = "{\"type\":\"FeatureCollection\",\"name\":";
  append_json_string(out, layer.file);
  out += ",\"properties\":{";
  for (std::size_t k = 0; k < about.size(); ++k) {
    if (k) out += ',';
    append_json_string(out, about[k].first);
    out += ':';
    append_json_string(out, about[k].second);
  }
  out += "},\"features\":[";
  bool first = true;
  for (const GisFeature& feature : layer.features) {
    std::string text = "\n{\"type\":\"Feature\",\"properties\":{";
    for (std::size_t k = 0; k < layer.fields.size(); ++k) {
      if (k) text += ',';
      append_json_string(text, layer.fields[k].name);
      text += ':';
      // A feature with fewer values than the layer has fields gets null for the rest, so the
      // features of a layer share the same property names.
      append_value(text, k < feature.values.size() ? feature.values[k] : GisValue{});
    }
    text += "},\"geometry\":";
    if (!append_geometry(text, projection, feature)) continue;
    text += '}';
    if (!first) out += ',';
    // Cleared after a feature is kept, not before the geometry test, so a dropped first feature
    // does not leave a leading comma.
    first = false;
    out += text;
  }
  out += "\n]}\n";
  return out;
}

}  // namespace km
