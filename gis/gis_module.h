// The GIS files are made in a module of their own, karmitas-gis.so, the one
// part of the program that links GDAL and PROJ: the program loads it the
// first time a site run writes its GIS files, so that every other start
// skips mapping those libraries. This is what the module and the program's
// loader (gis/loader) agree on.
#pragma once

#include <string>

#include "gis/gis_files.h"

namespace km {

// The work itself: site_gis_files's result, made in this process.
GisFiles make_site_gis_files(const site::SiteInputs& inputs, const site::SiteResult& result, const SiteMap& map,
                             const std::string& day);

inline constexpr const char* kGisModuleName = "karmitas-gis.so";

// The entry point fills `out` (an empty GisFiles). C linkage, for dlsym, so
// the objects cross by pointer; both sides are built from one tree.
using GisFilesFunction = void (*)(const site::SiteInputs* inputs, const site::SiteResult* result, const SiteMap* map,
                                  const std::string* day, GisFiles* out);
inline constexpr const char* kGisFilesSymbol = "karmitas_gis_files";

// The module's stamp: a module whose stamp differs from the program's was
// built from other headers and is not called.
using GisStampFunction = const char* (*)();
inline constexpr const char* kGisStampSymbol = "karmitas_gis_stamp";
// Raised when the entry point's signature changes.
inline constexpr int kGisModuleInterface = 1;

// The program's version, the interface and the sizes of the objects that
// cross: "1.00 interface 1, sizes 712 1024 640 72". KARMITAS_VERSION is
// defined for the module's and the loader's code alike.
inline std::string gis_module_stamp() {
  return std::string(KARMITAS_VERSION) + " interface " + std::to_string(kGisModuleInterface) + ", sizes " +
         std::to_string(sizeof(site::SiteInputs)) + " " + std::to_string(sizeof(site::SiteResult)) + " " +
         std::to_string(sizeof(SiteMap)) + " " + std::to_string(sizeof(GisFiles));
}

}  // namespace km
