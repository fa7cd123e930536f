// The site's coordinate system through PROJ: a site position (metres, x east,
// y north) plus the origin is an easting and northing of `crs`, turned here
// into longitude and latitude on WGS 84 (for GeoJSON), and the system's WKT
// for the grids' .prj files.
#pragma once

#include <memory>
#include <string>

#include "core/result.h"

namespace km {

struct LonLat {
  double lon = 0, lat = 0;  // degrees
};

class SiteProjection {
 public:
  // Fails with one line when PROJ does not know `crs` or cannot reach WGS 84 from it.
  static Result<SiteProjection> make(const std::string& crs, double origin_easting, double origin_northing);

  // The site position (x, y) in longitude and latitude; not finite when it lies outside the system.
  LonLat lon_lat(double x, double y) const;
  // The system as ESRI's WKT, which a .prj file holds.
  const std::string& esri_wkt() const { return wkt_; }

  SiteProjection(SiteProjection&&) noexcept;
  SiteProjection& operator=(SiteProjection&&) noexcept;
  ~SiteProjection();

 private:
  struct Handles;
  SiteProjection(std::unique_ptr<Handles> handles, double east, double north, std::string wkt);
  std::unique_ptr<Handles> handles_;
  double east_ = 0, north_ = 0;
  std::string wkt_;
};

}  // namespace km
