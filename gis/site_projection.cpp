/*
 * Turns site positions into degrees on WGS 84 through PROJ. The factory does the checking up
 * front: it accepts a projected system in metres, takes its WKT, builds the transformation, and
 * gives a Failure at the first step that does not work. What it returns therefore has both a
 * transformation and a non-empty WKT, and a conversion only adds the origin and runs it.
 */
#include "gis/site_projection.h"

#include <proj.h>

#include <cmath>

namespace km {

// One PROJ context per projection: a context is used by one thread at a time.
struct SiteProjection::Handles {
  PJ_CONTEXT* context = nullptr;
  PJ* to_wgs84 = nullptr;
  // The transformation goes before the context it was created in. The null checks matter because
  // an early return of make destroys a half-filled Handles.
  ~Handles() {
    if (to_wgs84) proj_destroy(to_wgs84);
    if (context) proj_context_destroy(context);
  }
};

namespace {

std::string proj_error(PJ_CONTEXT* context) {
  const char* text = proj_context_errno_string(context, proj_context_errno(context));
  return text ? text : "unknown error";
}

// Whether every axis of a projected system counts metres.
bool in_metres(PJ_CONTEXT* context, const PJ* system) {
  // The axes object is a new one owned here, so it is destroyed below, after the loop.
  PJ* axes = proj_crs_get_coordinate_system(context, system);
  if (!axes) return false;
  const int count = proj_cs_get_axis_count(context, axes);
  bool metres = count >= 2;
  for (int k = 0; k < count && metres; ++k) {
    // The factor must be exactly 1: a system in international feet gives 0.3048 and is refused. A
    // failed query counts as not metres, and the loop stops at the first such axis.
    double to_metres = 0;
    metres = proj_cs_get_axis_info(context, axes, k, nullptr, nullptr, nullptr, &to_metres, nullptr, nullptr,
                                   nullptr) != 0 &&
             to_metres == 1;
  }
  proj_destroy(axes);
  return metres;
}

}  // namespace

SiteProjection::SiteProjection(std::unique_ptr<Handles> handles, double east, double north, std::string wkt)
    : handles_(std::move(handles)), east_(east), north_(north), wkt_(std::move(wkt)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Handles to destroy
// it.
SiteProjection::SiteProjection(SiteProjection&&) noexcept = default;
SiteProjection& SiteProjection::operator=(SiteProjection&&) noexcept = default;
SiteProjection::~SiteProjection() = default;

Result<SiteProjection> SiteProjection::make(const std::string& crs, double origin_easting, double origin_northing) {
  auto handles = std::make_unique<Handles>();
  handles->context = proj_context_create();
  if (!handles->context) return Failure{"crs: PROJ cannot start"};
  proj_log_level(handles->context, PJ_LOG_NONE);
  const std::string quoted = "crs '" + crs + "': ";
  PJ* system = proj_create(handles->context, crs.c_str());
  if (!system) return Failure{quoted + "PROJ does not know it (" + proj_error(handles->context) + ")"};
  // A geographic system such as EPSG:4326 is known to PROJ yet stops here, since its coordinates
  // are degrees and metres could not be added to them.
  const bool projected = proj_get_type(system) == PJ_TYPE_PROJECTED_CRS && in_metres(handles->context, system);
  std::string wkt;
  if (projected) {
    // ESRI's WKT where the system has one, else the OGC's WKT 1, which GDAL reads from a .prj as well.
    const char* text = proj_as_wkt(handles->context, system, PJ_WKT1_ESRI, nullptr);
    if (!text) text = proj_as_wkt(handles->context, system, PJ_WKT1_GDAL, nullptr);
    // Copied at once: PROJ's text belongs to `system` and is gone after the proj_destroy below.
    if (text) wkt = text;
  }
  proj_destroy(system);
  if (!projected) return Failure{quoted + "not a projected system in metres (eastings and northings)"};
  if (wkt.empty()) return Failure{quoted + "PROJ gives no WKT for it"};
  PJ* raw = proj_create_crs_to_crs(handles->context, crs.c_str(), "EPSG:4326", nullptr);
  if (!raw) return Failure{quoted + "PROJ finds no way to WGS 84 (" + proj_error(handles->context) + ")"};
  // Easting and northing in, longitude and latitude out, whatever order the systems define.
  handles->to_wgs84 = proj_normalize_for_visualization(handles->context, raw);
  // The normalised transformation is a separate object, so the raw one is released whether or not
  // normalising worked.
  proj_destroy(raw);
  if (!handles->to_wgs84) return Failure{quoted + "PROJ finds no way to WGS 84 (" + proj_error(handles->context) + ")"};
  return SiteProjection(std::move(handles), origin_easting, origin_northing, std::move(wkt));
}

LonLat SiteProjection::lon_lat(double x, double y) const {
  // With an origin easting of 500000, a site x of 120 goes in as 500120.
  const PJ_COORD out = proj_trans(handles_->to_wgs84, PJ_FWD, proj_coord(x + east_, y + north_, 0, 0));
  const double lon = out.v[0], lat = out.v[1];
  // PROJ marks a failed point with infinities. These and degrees out of range become a NaN pair,
  // so a caller needs to test only for finite values.
  if (!std::isfinite(lon) || !std::isfinite(lat) || std::abs(lon) > 180 || std::abs(lat) > 90) return {NAN, NAN};
  return {lon, lat};
}

}  // namespace km
