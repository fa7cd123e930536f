// A file opened by GDAL's own readers, as a GIS opens it, and the system GDAL finds in it.
#pragma once

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <memory>
#include <string>

namespace km {

struct CloseDataset {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, CloseDataset>;

// `kind`: GDAL_OF_VECTOR, GDAL_OF_RASTER or both; empty when GDAL cannot open it.
inline Dataset open(const std::string& path, unsigned kind) {
  static const bool registered = (GDALAllRegister(), true);
  (void)registered;
  return Dataset(GDALDataset::FromHandle(GDALOpenEx(path.c_str(), kind | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
}

// "EPSG:NNNN" as GDAL identifies the system (ESRI's WKT names no code), empty for none.
inline std::string epsg_code(const OGRSpatialReference* srs) {
  if (srs == nullptr) return "";
  const std::unique_ptr<OGRSpatialReference, void (*)(OGRSpatialReference*)> best(
      srs->FindBestMatch(), [](OGRSpatialReference* s) { OGRSpatialReference::DestroySpatialReference(s); });
  const OGRSpatialReference* known = best ? best.get() : srs;
  const char* authority = known->GetAuthorityName(nullptr);
  const char* code = known->GetAuthorityCode(nullptr);
  return authority && code ? std::string(authority) + ":" + code : "";
}

}  // namespace km
