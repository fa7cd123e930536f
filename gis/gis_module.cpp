// The module's entry points (see gis/gis_module.h).
#include "gis/gis_module.h"

#include <exception>
#include <string>
#include <type_traits>

extern "C" void karmitas_gis_files(const km::site::SiteInputs* inputs, const km::site::SiteResult* result,
                                   const km::SiteMap* map, const std::string* day, km::GisFiles* out) {
  static_assert(std::is_same_v<decltype(&karmitas_gis_files), km::GisFilesFunction>);
  // Nothing is thrown across the boundary: a failure is one of the files' lines.
  try {
    *out = km::make_site_gis_files(*inputs, *result, *map, *day);
  } catch (const std::exception& e) {
    out->failures.push_back(std::string("the GIS files could not be made (") + e.what() + ")");
  }
}

extern "C" const char* karmitas_gis_stamp() {
  static_assert(std::is_same_v<decltype(&karmitas_gis_stamp), km::GisStampFunction>);
  static const std::string stamp = km::gis_module_stamp();
  return stamp.c_str();
}
