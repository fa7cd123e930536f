/*
 * Writes the site into a file in GDAL's in-memory file system and returns its bytes.
 * site_geopackage sets the error handling and options for its thread, then write_file makes the
 * vector tables, closes the file, and has write_field append one raster per map layer to the same
 * path. All tables share one Frame, which holds the coordinate system and the shift from site
 * metres into it. The closing between the two stages matters, because each raster opens the path
 * anew.
 */
#include "gis/geopackage.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/field_map/gis_text.h"

namespace km {
namespace {

// GDAL's messages are kept for the failure line instead of going to the terminal (this thread only).
struct QuietGdal {
  // GDAL keeps its handlers as a stack per thread, so the push and the pop have to pair up on one
  // thread; this is why the object cannot be copied. The reset keeps an older message out of the
  // first failure line.
  QuietGdal() {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
  }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

// Options of GDAL set for this thread while the file is written.
struct ThreadOption {
  // The pointer is kept for the destructor, so the key must outlive the object, as a string
  // literal does. The destructor clears the thread's value and does not bring back one set
  // earlier.
  const char* key;
  ThreadOption(const char* k, const std::string& value) : key(k) { CPLSetThreadLocalConfigOption(key, value.c_str()); }
  ~ThreadOption() { CPLSetThreadLocalConfigOption(key, nullptr); }
  ThreadOption(const ThreadOption&) = delete;
  ThreadOption& operator=(const ThreadOption&) = delete;
};

// Takes GDAL's last message on this thread, so it belongs directly after the call that failed,
// before another GDAL call can replace the message.
Failure gdal_failure(const std::string& what) {
  std::string said = CPLGetLastErrorMsg();
  for (char& c : said)
    if (c == '\n' || c == '\r') c = ' ';  // one line
  return Failure{"site.gpkg: " + what + (said.empty() ? "" : " (" + said + ")")};
}

// A dataset is released through GDALClose, which flushes what is still pending; the unique_ptr
// skips the call when it holds null.
struct CloseDataset {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, CloseDataset>;

// Closing writes what is left; GDAL says a failure through its error state.
Result<void> close_dataset(Dataset dataset, const std::string& what) {
  // Without this reset, an error left by an earlier step would be taken for a failure of the
  // closing.
  CPLErrorReset();
  dataset.reset();
  // Warnings rank below CE_Failure and do not fail the file.
  if (CPLGetLastErrorType() >= CE_Failure) return gdal_failure(what);
  return {};
}

// The GeoPackage's own undefined Cartesian system (srs_id -1), which GDAL
// finds by its organisation and number; without a system GDAL would take
// the undefined geographic one (srs_id 0), in degrees.
constexpr const char* kUndefinedCartesian =
    "LOCAL_CS[\"Undefined Cartesian SRS\",UNIT[\"metre\",1],AUTHORITY[\"NONE\",\"-1\"]]";

// The system the file is in and where the site's (0, 0) lies in it.
struct Frame {
  // Both stay 0 when the site names no system, so site metres go into the file unshifted.
  double east = 0, north = 0;
  mutable OGRSpatialReference srs;  // GDAL's calls take it as changeable
};

// A layer without a single shape, such as the sources with their points and polygons, is declared
// wkbUnknown, which lets the table take mixed geometries.
OGRwkbGeometryType geometry_type(const std::optional<GisShape>& shape) {
  if (!shape) return wkbUnknown;
  switch (*shape) {
    case GisShape::Point: return wkbPoint;
    case GisShape::LineString: return wkbLineString;
    case GisShape::Polygon: return wkbPolygon;
  }
  return wkbUnknown;
}

// The caller owns the result. Null means a point feature without a position, and its row is then
// written without a geometry.
std::unique_ptr<OGRGeometry> geometry(const GisFeature& feature, const Frame& frame) {
  const auto at = [&](const PlanePoint& p) { return OGRPoint(p.x + frame.east, p.y + frame.north); };
  switch (feature.shape) {
    case GisShape::Point: {
      if (feature.points.empty()) return nullptr;
      return std::make_unique<OGRPoint>(at(feature.points.front()));
    }
    case GisShape::LineString: {
      auto line = std::make_unique<OGRLineString>();
      for (const PlanePoint& p : feature.points) line->addPoint(p.x + frame.east, p.y + frame.north);
      return line;
    }
    case GisShape::Polygon: {
      auto outer = std::make_unique<OGRLinearRing>();
      for (const PlanePoint& p : feature.points) outer->addPoint(p.x + frame.east, p.y + frame.north);
      auto polygon = std::make_unique<OGRPolygon>();
      // The polygon takes over the ring, hence the release. A feature carries one list of points,
      // so there is an outer ring and no holes.
      polygon->addRingDirectly(outer.release());
      return polygon;
    }
  }
  return nullptr;
}

Result<void> write_layer(GDALDataset& file, const GisLayer& layer, const Frame& frame) {
  // The table belongs to the dataset: it is not freed here and is valid only while the file is
  // open.
  OGRLayer* table = file.CreateLayer(layer.table.c_str(), &frame.srs, geometry_type(layer.shape), nullptr);
  if (!table) return gdal_failure("cannot make the layer " + layer.table);
  // The columns are made in the order of layer.fields, because the values below are set by the
  // same index.
  for (const GisField& field : layer.fields) {
    OGRFieldDefn definition(field.name.c_str(), field.kind == GisKind::Number ? OFTReal
                                                : field.kind == GisKind::Text ? OFTString
                                                                              : OFTInteger);
    // OGR has no boolean type of its own; the subtype on an integer field is what marks the column
    // as boolean.
    if (field.kind == GisKind::Boolean) definition.SetSubType(OFSTBoolean);
    if (table->CreateField(&definition) != OGRERR_NONE)
      return gdal_failure("cannot make the field " + field.name + " of " + layer.table);
  }
  // The layer's rows go in as one transaction, so a feature that fails takes the rows before it
  // back out.
  if (file.StartTransaction() != OGRERR_NONE) return gdal_failure("cannot write the layer " + layer.table);
  for (const GisFeature& feature : layer.features) {
    OGRFeature row(table->GetLayerDefn());
    // Stops at the shorter of the two lists: surplus values are ignored and fields without a value
    // stay unset.
    for (std::size_t k = 0; k < layer.fields.size() && k < feature.values.size(); ++k) {
      const int index = static_cast<int>(k);
      const GisValue& value = feature.values[k];
      if (const double* v = std::get_if<double>(&value))
        row.SetField(index, *v);
      else if (const std::string* text = std::get_if<std::string>(&value))
        row.SetField(index, text->c_str());
      else if (const bool* yes = std::get_if<bool>(&value))
        row.SetField(index, *yes ? 1 : 0);
      else
        row.SetFieldNull(index);
    }
    std::unique_ptr<OGRGeometry> shape = geometry(feature, frame);
    if (shape) {
      // The geometry holds a counted pointer to this system, not a copy, so the Frame has to
      // outlive it; the row and its geometry end with each pass of the loop.
      shape->assignSpatialReference(&frame.srs);
      row.SetGeometryDirectly(shape.release());
    }
    if (table->CreateFeature(&row) != OGRERR_NONE) {
      file.RollbackTransaction();
      return gdal_failure("cannot write a feature of " + layer.table);
    }
  }
  if (file.CommitTransaction() != OGRERR_NONE) return gdal_failure("cannot write the layer " + layer.table);
  return {};
}

Result<void> write_field(GDALDriver& driver, const std::string& path, const SiteMap& map, const MapLayer& layer,
                         const Frame& frame) {
  const GridGeometry& grid = map.grid;
  const std::string table = "field_" + layer.code;
  const std::string description = (layer.group ? "группа суммации " : "") + layer.code + " " + layer.name + ", ПДК";
  CPLStringList options;
  // Adds a table to the existing file; without this option Create would start the file afresh and
  // lose the vector tables and earlier rasters.
  options.SetNameValue("APPEND_SUBDATASET", "YES");
  options.SetNameValue("RASTER_TABLE", table.c_str());
  options.SetNameValue("RASTER_IDENTIFIER", table.c_str());
  options.SetNameValue("RASTER_DESCRIPTION", description.c_str());
  Dataset raster(driver.Create(path.c_str(), grid.nx, grid.ny, 1, GDT_Float32, options.List()));
  if (!raster) return gdal_failure("cannot make the raster " + table);
  // North up: the first row is the northern one; a node is the centre of its cell.
  double transform[6] = {grid.x0 - grid.step / 2 + frame.east,       grid.step, 0,
                         grid.y_max() + grid.step / 2 + frame.north, 0,         -grid.step};
  // The transform names the outer corner of the north-west cell, half a step beyond its node. With
  // x0 = 0, y_max = 200 and step 100 the corner is (-50, 250), and the first cell spans -50 to 50
  // in x with its node in the middle.
  if (raster->SetGeoTransform(transform) != CE_None) return gdal_failure("cannot place the raster " + table);
  if (raster->SetSpatialRef(&frame.srs) != CE_None)
    return gdal_failure("cannot give the raster " + table + " its system");
  GDALRasterBand* band = raster->GetRasterBand(1);
  band->SetNoDataValue(kAsciiGridNoData);
  // Filled with the no-data value first, so a node that is missing from the layer or not finite
  // needs no handling in the loop.
  std::vector<float> rows(grid.nodes(), static_cast<float>(kAsciiGridNoData));
  for (int j = 0; j < grid.ny; ++j)
    for (int i = 0; i < grid.nx; ++i) {
      const std::size_t k = static_cast<std::size_t>(j) * grid.nx + i;
      const double v = k < layer.nodes.size() ? layer.nodes[k].c_pdk : NAN;
      // The nodes run from the south and the raster's rows from the north, so the rows are turned
      // over: with ny = 3, j = 0 goes to row 2 and j = 2 to row 0.
      if (std::isfinite(v)) rows[static_cast<std::size_t>(grid.ny - 1 - j) * grid.nx + i] = static_cast<float>(v);
    }
  if (band->RasterIO(GF_Write, 0, 0, grid.nx, grid.ny, rows.data(), grid.nx, grid.ny, GDT_Float32, 0, 0, nullptr) !=
      CE_None)
    return gdal_failure("cannot write the raster " + table);
  // Closed explicitly, since tiles still held in the cache may be written only now and a failure
  // to do so has to reach the caller.
  return close_dataset(std::move(raster), "cannot write the raster " + table);
  return {};
}

Result<void> write_file(const std::string& path, const SiteMap& map, const std::vector<GisLayer>& layers) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  if (!driver) return Failure{"site.gpkg: GDAL has no GeoPackage driver"};
  Frame frame;
  if (!map.crs.empty()) {
    // The origin counts only together with a named system; without one it is left out even if it
    // is set.
    frame.east = map.origin_easting, frame.north = map.origin_northing;
    if (frame.srs.SetFromUserInput(map.crs.c_str()) != OGRERR_NONE)
      return gdal_failure("crs '" + map.crs + "' is not a system GDAL knows");
  } else if (frame.srs.importFromWkt(kUndefinedCartesian) != OGRERR_NONE) {
    return gdal_failure("no undefined Cartesian system");
  }
  // Where a system's definition puts the northing first, GDAL would otherwise take x as the
  // northing and swap the map's axes.
  frame.srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);  // x the easting, y the northing
  {
    // Zero size, zero bands and an unknown pixel type ask the driver for a file with no raster of
    // its own, ready for vector tables.
    Dataset file(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!file) return gdal_failure("cannot make the file");
    for (const GisLayer& layer : layers) KM_TRY(write_layer(*file, layer, frame));
    // Has to come before the rasters: it writes the tables out and gives up the path that
    // write_field opens again.
    KM_TRY(close_dataset(std::move(file), "cannot write the file"));
  }
  // An empty grid skips the rasters, and the file then holds the vector tables alone.
  if (map.grid.nx > 0 && map.grid.ny > 0)
    for (const MapLayer& layer : map.layers) KM_TRY(write_field(*driver, path, map, layer, frame));
  return {};
}

}  // namespace

Result<std::string> site_geopackage(const SiteMap& map, const std::vector<GisLayer>& layers, const std::string& day) {
  static std::once_flag registered;
  // Registration fills a driver list shared by the whole process, so it is done once even when
  // several threads ask together.
  std::call_once(registered, [] { GDALAllRegister(); });
  const QuietGdal quiet;
  // Fixes the time GDAL stores as the tables' last change; for the day 2026-12-25 it is
  // 2026-12-25T00:00:00.000Z instead of the clock's time.
  const ThreadOption date("OGR_CURRENT_DATE", day + "T00:00:00.000Z");
  // Keeps the spatial index from being built on a background thread, where the options and the
  // quiet handler set for this thread would not apply.
  const ThreadOption rtree("OGR_GPKG_ALLOW_THREADED_RTREE", "NO");
  // A folder in GDAL's memory of its own for each call (its address on this thread's stack), removed at the end.
  const std::string folder = "/vsimem/karmitas-gpkg-" + std::to_string(reinterpret_cast<std::uintptr_t>(&quiet));
  const std::string path = folder + "/site.gpkg";
  // The result is held and not returned at once, so that the memory folder is removed after a
  // failure too; KM_TRY follows the removal for this reason.
  Result<void> written = write_file(path, map, layers);
  std::string bytes;
  if (written) {
    vsi_l_offset length = 0;
    // FALSE leaves the buffer with GDAL, so the bytes must be copied before the folder is deleted.
    GByte* data = VSIGetMemFileBuffer(path.c_str(), &length, FALSE);
    if (data) bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  }
  VSIRmdirRecursive(folder.c_str());
  KM_TRY(written);
  if (bytes.empty()) return Failure{"site.gpkg: GDAL wrote nothing"};
  return bytes;
}

}  // namespace km
