// The GIS files read back by GDAL, as a GIS opens them: the GeoJSON in
// longitude and latitude where PROJ puts the site, the .prj beside the
// ASCII grid, the GeoPackage's layers, system, features and rasters.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>
#include <proj.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/field_map/from_site.h"
#include "core/field_map/gis_text.h"
#include "core/site/site_field.h"
#include "gdal_open.h"
#include "gis/gis_files.h"
#include "gis/site_projection.h"
#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Where PROJ itself puts an easting and northing of `crs` on WGS 84, in the
// axis orders the systems define (EPSG:4326 is latitude first).
LonLat proj_lon_lat(const std::string& crs, bool northing_first, double easting, double northing) {
  PJ_CONTEXT* context = proj_context_create();
  PJ* op = proj_create_crs_to_crs(context, crs.c_str(), "EPSG:4326", nullptr);
  // A non-fatal check, because gtest's ASSERT macros need a function returning void and this one
  // returns a position.
  EXPECT_NE(op, nullptr) << crs;
  // PROJ takes the two numbers in the order the system itself declares, so a northing-first system
  // needs them swapped here. The result comes back latitude first, hence the swap into LonLat at
  // the end.
  const PJ_COORD in = northing_first ? proj_coord(northing, easting, 0, 0) : proj_coord(easting, northing, 0, 0);
  const PJ_COORD out = proj_trans(op, PJ_FWD, in);
  proj_destroy(op);
  proj_context_destroy(context);
  return {out.v[1], out.v[0]};
}

// Metres between two nearby positions.
double metres_apart(LonLat a, LonLat b) {
  constexpr double kMetresPerDegree = 111320;
  // A degree of longitude shrinks with the cosine of the latitude: at 55.75° it is about 62.7 km.
  // The latitude of `a` stands for both points, so the result holds only for positions close
  // together and not across the 180° meridian.
  const double dx = (a.lon - b.lon) * kMetresPerDegree * std::cos(a.lat * M_PI / 180);
  const double dy = (a.lat - b.lat) * kMetresPerDegree;
  return std::hypot(dx, dy);
}

// One coordinate system and the place of the site's own (0, 0) in it. `northing_first` steers only
// the independent PROJ check; SiteProjection::make is given easting and northing in the same order
// for both rows and has to cope with the axis order itself.
struct Placed {
  const char* crs;
  bool northing_first;
  double easting, northing;
};
// UTM zone 37N, and Pulkovo 1942 / Gauss-Krüger zone 7, whose axes run northing first.
const Placed kPlaced[] = {{"EPSG:32637", false, 413000, 6180000.5}, {"EPSG:28407", true, 7413000, 6180000.5}};

TEST(SiteProjection, PlacesTheSiteWhereProjGivesItInEitherAxisOrder) {
  for (const Placed& p : kPlaced) {
    const Result<SiteProjection> projection = SiteProjection::make(p.crs, p.easting, p.northing);
    ASSERT_TRUE(projection) << projection.error();
    // The origin alone would hide a swapped or mirrored axis, so the other two points have unequal
    // coordinates with opposite signs.
    for (const PlanePoint site : {PlanePoint{0, 0}, PlanePoint{-1400, 950}, PlanePoint{2500, -3100}}) {
      const LonLat ours = projection->lon_lat(site.x, site.y);
      const LonLat proj = proj_lon_lat(p.crs, p.northing_first, site.x + p.easting, site.y + p.northing);
      EXPECT_LT(metres_apart(ours, proj), 0.01) << p.crs << " " << site.x << " " << site.y;
      // Guards against both sides being wrong in the same way. Both zones have 39° E as central
      // meridian and a false easting of 500 km, so 413000 lies 87 km west of it; at about 62.7 km
      // a degree that is 1.39°, giving 37.61° E.
      EXPECT_NEAR(ours.lon, 37.6, 0.2) << p.crs;
      EXPECT_NEAR(ours.lat, 55.75, 0.1) << p.crs;
    }
    // GDAL finds the same system in the .prj's WKT.
    OGRSpatialReference from_prj;
    ASSERT_EQ(from_prj.importFromWkt(projection->esri_wkt().c_str()), OGRERR_NONE) << p.crs;
    EXPECT_EQ(epsg_code(&from_prj), p.crs) << projection->esri_wkt();
  }
}

TEST(SiteProjection, RefusesSystemsItCannotPlaceSiteMetresIn) {
  // Unknown, not a system, geographic (degrees), projected in US feet.
  for (const char* crs : {"EPSG:99999999", "no such system", "EPSG:4326", "EPSG:2263"}) {
    const Result<SiteProjection> projection = SiteProjection::make(crs, 0, 0);
    ASSERT_FALSE(projection) << crs;
    // The message must quote the system exactly as it was given, and stay on one line.
    EXPECT_NE(projection.error().find(std::string("crs '") + crs + "'"), std::string::npos) << projection.error();
    EXPECT_EQ(projection.error().find('\n'), std::string::npos) << projection.error();
  }
}

// A stack, an area and a line; a control point; two zones, one of them clockwise.
site::SiteInputs small_site() {
  site::SiteInputs in;
  in.name = "Котельная \"Южная\"";
  in.A = 160, in.eta = 1, in.Tv = 25, in.u_max = 7;
  // West edge, south edge, width, height and step: 2000 / 200 + 1 = 11 nodes east by 1600 / 200 +
  // 1 = 9 nodes north, the northernmost row at y = 800.
  in.grid = {-1000, -800, 2000, 1600, 200};
  in.substances = {{"0301", "Азота диоксид", 0.2, 1, 0.0, ""}, {"0330", "Серы диоксид", 0.5, 1, 0.0, ""}};
  // The group becomes the third layer, after the two substances. Tests below read it as index 2 of
  // the point's values and of the zone's layers, so adding a substance means changing those
  // indices.
  in.groups = {{"6009", {"0301", "0330"}}};
  site::Source stack{"Труба 1", -60, 10, 45, 1.8, 12, 150, {{"0301", 4.2}, {"0330", 9.0}}, ""};
  site::Source area = stack, line = stack;
  area.name = "Склад угля", area.kind = site::SourceKind::Area, area.H = 5, area.D = 0, area.w0 = 0;
  // Without an emission of 0301 this source has no rate for that substance, which is what the null
  // check on `0301_M` relies on.
  area.emissions = {{"0330", 0.3}};
  // x, y must stay the midpoint of the axis from (250, 200) to (350, 200), because the test
  // compares it with the polygon's centroid. A width of 40 makes the rectangle run from y = 180 to
  // y = 220.
  area.x = 300, area.y = 200, area.x1 = 250, area.y1 = 200, area.x2 = 350, area.y2 = 200, area.width = 40;
  line = area;
  line.name = "Подъезд", line.kind = site::SourceKind::Line;
  // This axis runs north to south, across the area's direction, so the width of 8 spreads east and
  // west, from x = -4 to x = 4.
  line.x = 0, line.y = -300, line.x1 = 0, line.y1 = -400, line.x2 = 0, line.y2 = -200, line.width = 8;
  in.sources = {stack, area, line};
  in.points = {{"Жилой дом", 600, 350}};
  // The first ring goes east and then north, counter-clockwise; the second goes north and then
  // east, clockwise. The GeoJSON test expects both to come out counter-clockwise, so the second
  // shows that the writer turns a ring round.
  in.zones = {{"СЗЗ", "СЗЗ", {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}},
              {"Квартал 5", "жилая зона", {{600, 300}, {600, 500}, {800, 500}, {800, 300}}}};
  in.boundary = {{-250, -200}, {250, -200}, {250, 200}, {-250, 200}};
  return in;
}

// What one run computed together with the directory holding its files. In the tests datasets are
// declared after it, so they close before the directory object is destroyed.
struct Written {
  site::SiteResult result;
  SiteMap map;
  GisFiles gis;
  test::TempDir dir{"km-gis"};
};

std::unique_ptr<Written> write_site(const site::SiteInputs& in) {
  auto w = std::make_unique<Written>();
  w->result = site::compute_site(in);
  w->map = site_map_from(w->result);
  w->gis = site_gis_files(in, w->result, w->map, "2026-12-25");
  for (const OutputFile& file : w->gis.files) test::write_file(w->dir.path() / file.name, file.bytes);
  // The ASCII grids are not among the GIS files, so they are written here under the same stem as
  // their .prj. GDAL looks for the system of `field-0301.asc` in `field-0301.prj` beside it.
  for (const MapLayer& layer : w->map.layers)
    test::write_file(w->dir.path() / ("field-" + layer.code + ".asc"), ascii_grid(w->map, layer));
  return w;
}

std::vector<std::string> names(const GisFiles& gis) {
  std::vector<std::string> out;
  for (const OutputFile& file : gis.files) out.push_back(file.name);
  return out;
}

// The vector tables of the GeoPackage. The rasters, named `field_` and the layer's code, are left
// out, and the GeoJSON file names have a dash where the isoline tables have an underscore.
const std::vector<std::string> kTables = {"isolines_0301", "isolines_0330", "isolines_6009", "sources",
                                          "points",        "zones",         "boundary"};

// The GeoPackage's vector layers by name, with their feature counts.
std::map<std::string, GIntBig> vector_layers(GDALDataset& gpkg) {
  std::map<std::string, GIntBig> out;
  for (OGRLayer* layer : gpkg.GetLayers()) out[layer->GetName()] = layer->GetFeatureCount();
  return out;
}

// The feature of `layer` whose `name` is `name`.
std::unique_ptr<OGRFeature> named(OGRLayer& layer, const std::string& name) {
  // A layer keeps one reading position between calls. Without the reset, a second search would
  // start after the last feature found and could miss an earlier one.
  layer.ResetReading();
  while (OGRFeature* f = layer.GetNextFeature()) {
    // GetNextFeature hands over ownership: the match goes to the caller, and each feature passed
    // over is destroyed below. With duplicate names the first wins; with no match the result is
    // null, which callers must check.
    if (name == f->GetFieldAsString("name")) return std::unique_ptr<OGRFeature>(f);
    OGRFeature::DestroyFeature(f);
  }
  return nullptr;
}

TEST(GisFiles, WithACrsTheGeoJsonLiesWhereProjPutsTheSite) {
  for (const Placed& p : kPlaced) {
    site::SiteInputs in = small_site();
    in.crs = p.crs;
    in.origin = std::array<double, 2>{p.easting, p.northing};
    const auto w = write_site(in);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(w->gis.failures.empty()) << w->gis.failures.front();
    EXPECT_EQ(w->gis.note, "");
    EXPECT_EQ(names(w->gis),
              (std::vector<std::string>{"isolines-0301.geojson", "isolines-0330.geojson", "isolines-6009.geojson",
                                        "sources.geojson", "points.geojson", "zones.geojson", "boundary.geojson",
                                        "field-0301.prj", "field-0330.prj", "field-6009.prj", "site.gpkg"}));
    const Dataset gpkg = open((w->dir.path() / "site.gpkg").string(), GDAL_OF_VECTOR);
    ASSERT_TRUE(gpkg);
    for (const std::string& table : kTables) {
      std::string file = table;
      // Index 8 is the underscore after the eight letters of "isolines": table isolines_0301
      // becomes file isolines-0301. The other tables keep their names.
      if (file.rfind("isolines_", 0) == 0) file[8] = '-';
      const std::string path = (w->dir.path() / (file + ".geojson")).string();
      const std::string text = test::read_file(path);
      EXPECT_EQ(text.find("\"crs\""), std::string::npos) << file;
      // JSON has no notation for NaN, so a number that is not finite would make the file
      // unreadable to strict parsers.
      EXPECT_EQ(text.find("nan"), std::string::npos) << file;
      const Dataset json = open(path, GDAL_OF_VECTOR);
      ASSERT_TRUE(json) << path;
      ASSERT_EQ(json->GetLayerCount(), 1);
      OGRLayer* layer = json->GetLayer(0);
      EXPECT_EQ(layer->GetName(), file);
      // GeoJSON without `crs` is WGS 84, longitude first.
      EXPECT_EQ(epsg_code(layer->GetSpatialRef()), "EPSG:4326") << file;
      EXPECT_EQ(layer->GetFeatureCount(), gpkg->GetLayerByName(table.c_str())->GetFeatureCount()) << file;
    }
    // Keeps the equal counts above from being satisfied by two empty layers.
    EXPECT_GT(gpkg->GetLayerByName("isolines_0301")->GetFeatureCount(), 0);
    // Every source, the point and the zones where PROJ puts them.
    const Dataset sources = open((w->dir.path() / "sources.geojson").string(), GDAL_OF_VECTOR);
    ASSERT_TRUE(sources);
    for (const site::Source& s : in.sources) {
      const auto feature = named(*sources->GetLayer(0), s.name);
      ASSERT_TRUE(feature) << s.name;
      const OGRGeometry* shape = feature->GetGeometryRef();
      const bool stack = s.kind == site::SourceKind::Point;
      // wkbFlatten drops the Z and M variants of the type, so a point with a height would still
      // count as a point.
      ASSERT_EQ(wkbFlatten(shape->getGeometryType()), stack ? wkbPoint : wkbPolygon) << s.name;
      OGRPoint centre;
      // A point is its own centroid, and a rectangle's is the middle of its axis, so one
      // comparison with x, y serves all three kinds of source.
      shape->Centroid(&centre);
      const LonLat proj = proj_lon_lat(p.crs, p.northing_first, s.x + p.easting, s.y + p.northing);
      EXPECT_LT(metres_apart({centre.getX(), centre.getY()}, proj), 1) << p.crs << " " << s.name;
      // The std::string makes this compare text; two plain C strings would be compared by address.
      EXPECT_EQ(feature->GetFieldAsString("kind"), std::string(stack                              ? "stack"
                                                               : s.kind == site::SourceKind::Area ? "area"
                                                                                                  : "line"));
      EXPECT_DOUBLE_EQ(feature->GetFieldAsDouble("H"), s.H);
      if (!stack) {
        // The rectangle counter-clockwise (RFC 7946), its corners where PROJ puts them.
        const OGRLinearRing* ring = shape->toPolygon()->getExteriorRing();
        // Four corners and the first one repeated to close the ring.
        ASSERT_EQ(ring->getNumPoints(), 5);
        EXPECT_FALSE(ring->isClockwise()) << s.name;
        const double half = s.width / 2;
        // Half the width at right angles to the axis, written for the directions small_site uses:
        // the area's corner is (250, 200 + 20) and the line's is (0 + 4, -400). Turning either
        // axis there means changing this line.
        const double nx = s.kind == site::SourceKind::Area ? 0 : half, ny = s.kind == site::SourceKind::Area ? half : 0;
        const LonLat corner = proj_lon_lat(p.crs, p.northing_first, s.x1 + nx + p.easting, s.y1 + ny + p.northing);
        // The corner at which the ring starts is not prescribed, so the expected corner is sought
        // among the four.
        double nearest = 1e9;
        for (int k = 0; k < 4; ++k) nearest = std::min(nearest, metres_apart({ring->getX(k), ring->getY(k)}, corner));
        EXPECT_LT(nearest, 1) << s.name;
      }
    }
    const auto rates = named(*gpkg->GetLayerByName("sources"), "Склад угля");
    ASSERT_TRUE(rates);
    // Null tells a substance the source does not emit from one emitted at a rate of 0.
    EXPECT_TRUE(rates->IsFieldNull(rates->GetFieldIndex("0301_M")));
    EXPECT_DOUBLE_EQ(rates->GetFieldAsDouble("0330_M"), 0.3);
    const Dataset zones = open((w->dir.path() / "zones.geojson").string(), GDAL_OF_VECTOR);
    ASSERT_TRUE(zones);
    for (const site::Zone& zone : in.zones) {
      const auto feature = named(*zones->GetLayer(0), zone.name);
      ASSERT_TRUE(feature) << zone.name;
      EXPECT_EQ(feature->GetFieldAsString("kind"), zone.kind);
      EXPECT_FALSE(feature->GetGeometryRef()->toPolygon()->getExteriorRing()->isClockwise()) << zone.name;
    }
  }
}

TEST(GisFiles, WithACrsTheGeoPackageAndTheGridsAreInTheSitesSystem) {
  // The northing-first system is the harder case: GeoPackage geometry keeps easting in x and
  // northing in y whatever axis order the system declares.
  const Placed& p = kPlaced[1];
  site::SiteInputs in = small_site();
  in.crs = p.crs;
  in.origin = std::array<double, 2>{p.easting, p.northing};
  const auto w = write_site(in);
  const Dataset gpkg = open((w->dir.path() / "site.gpkg").string(), GDAL_OF_VECTOR | GDAL_OF_RASTER);
  ASSERT_TRUE(gpkg);
  const auto layers = vector_layers(*gpkg);
  // With each table found below, an equal count also rules out any extra vector layer.
  ASSERT_EQ(layers.size(), kTables.size());
  for (const std::string& table : kTables) {
    ASSERT_EQ(layers.count(table), 1u) << table;
    OGRLayer* layer = gpkg->GetLayerByName(table.c_str());
    ASSERT_NE(layer->GetSpatialRef(), nullptr) << table;
    EXPECT_EQ(epsg_code(layer->GetSpatialRef()), p.crs) << table;
  }
  EXPECT_EQ(layers.at("sources"), 3);
  EXPECT_EQ(layers.at("points"), 1);
  EXPECT_EQ(layers.at("zones"), 2);
  // Easting and northing: the site's position plus the origin.
  const auto stack = named(*gpkg->GetLayerByName("sources"), "Труба 1");
  ASSERT_TRUE(stack);
  const OGRPoint* mouth = stack->GetGeometryRef()->toPoint();
  // -60 + 7413000 = 7412940, and for the northing 10 + 6180000.5 = 6180010.5.
  EXPECT_DOUBLE_EQ(mouth->getX(), -60 + p.easting);
  EXPECT_DOUBLE_EQ(mouth->getY(), 10 + p.northing);
  EXPECT_DOUBLE_EQ(stack->GetFieldAsDouble("0301_M"), 4.2);
  // The control point with its worst values as the calculation gives them.
  const auto point = named(*gpkg->GetLayerByName("points"), "Жилой дом");
  ASSERT_TRUE(point);
  const site::PointValue& worst = w->result.points[0].values[2];
  EXPECT_DOUBLE_EQ(point->GetFieldAsDouble("6009_c_pdk"), worst.c_pdk);
  EXPECT_DOUBLE_EQ(point->GetFieldAsDouble("6009_wind_from"), worst.wind_from);
  EXPECT_LT(point->GetFieldIndex("6009_c"), 0);  // a group has no mg/m³
  EXPECT_DOUBLE_EQ(point->GetFieldAsDouble("0301_c"), w->result.points[0].values[0].c);
  // A zone with its worst values on its boundary and inside it.
  const auto zone = named(*gpkg->GetLayerByName("zones"), "СЗЗ");
  ASSERT_TRUE(zone);
  ASSERT_EQ(w->result.zones.size(), 2u);
  const site::ZoneLayer& zone_worst = w->result.zones[0].layers[0];
  // GetFieldAsDouble gives 0 for a missing field, so a worst value of 0 would let the next
  // comparison pass with no such column.
  EXPECT_GT(zone_worst.inside_max.c_pdk, 0);
  EXPECT_DOUBLE_EQ(zone->GetFieldAsDouble("0301_inside_c_pdk"), zone_worst.inside_max.c_pdk);
  EXPECT_DOUBLE_EQ(zone->GetFieldAsDouble("0301_boundary_c"), zone_worst.boundary_max.c);
  // Positions in attribute columns are compared as the calculation gives them, with no origin
  // added, unlike the geometry.
  EXPECT_DOUBLE_EQ(zone->GetFieldAsDouble("0301_boundary_x"), zone_worst.boundary_max.x);
  EXPECT_DOUBLE_EQ(zone->GetFieldAsDouble("6009_inside_wind_from"), w->result.zones[0].layers[2].inside_max.wind_from);
  EXPECT_LT(zone->GetFieldIndex("6009_inside_c"), 0);
  // An isoline carries its level.
  OGRLayer* lines = gpkg->GetLayerByName("isolines_0301");
  lines->ResetReading();
  const std::unique_ptr<OGRFeature> line(lines->GetNextFeature());
  ASSERT_TRUE(line);
  EXPECT_GT(line->GetFieldAsDouble("level"), 0);

  // The raster of each layer and the ASCII grid with its .prj cover the same cells in the same system.
  const GridGeometry& grid = w->map.grid;
  for (const MapLayer& layer : w->map.layers) {
    // The GPKG:path:table form opens one raster table as a dataset of its own, which is needed
    // when a file holds several.
    const Dataset raster =
        open("GPKG:" + (w->dir.path() / "site.gpkg").string() + ":field_" + layer.code, GDAL_OF_RASTER);
    const Dataset asc = open((w->dir.path() / ("field-" + layer.code + ".asc")).string(), GDAL_OF_RASTER);
    ASSERT_TRUE(raster) << layer.code;
    ASSERT_TRUE(asc) << layer.code;
    for (GDALDataset* d : {raster.get(), asc.get()}) {
      EXPECT_EQ(d->GetRasterXSize(), grid.nx);
      EXPECT_EQ(d->GetRasterYSize(), grid.ny);
      double t[6];
      ASSERT_EQ(d->GetGeoTransform(t), CE_None);
      // Nodes are cell centres, so the raster's corner lies half a step outside the outermost
      // nodes: -1000 - 100 + 7413000 = 7411900 west and 800 + 100 + 6180000.5 = 6180900.5 north.
      // Rows run from north to south, hence the negative t[5].
      EXPECT_NEAR(t[0], grid.x0 - grid.step / 2 + p.easting, 1e-6) << d->GetDescription();
      EXPECT_NEAR(t[3], grid.y_max() + grid.step / 2 + p.northing, 1e-6) << d->GetDescription();
      EXPECT_DOUBLE_EQ(t[1], grid.step);
      EXPECT_DOUBLE_EQ(t[5], -grid.step);
      EXPECT_EQ(epsg_code(d->GetSpatialRef()), p.crs) << d->GetDescription();
    }
    // The node 7 east and 5 north of the south-west one, in row ny-1-5 from the north.
    float value = 0;
    // The layer stores its nodes from the south row up, the raster from the north row down. With
    // 11 × 9 nodes this reads column 7 of row 3 and compares it with nodes[5 * 11 + 7] =
    // nodes[62], at (400, 200). Unequal offsets expose a transposed or flipped grid.
    ASSERT_EQ(
        raster->GetRasterBand(1)->RasterIO(GF_Read, 7, grid.ny - 1 - 5, 1, 1, &value, 1, 1, GDT_Float32, 0, 0, nullptr),
        CE_None);
    EXPECT_FLOAT_EQ(value, static_cast<float>(layer.nodes[5 * grid.nx + 7].c_pdk)) << layer.code;
  }
}

TEST(GisFiles, WithoutACrsNoGeoJsonAndTheGeoPackageInSiteMetres) {
  const auto w = write_site(small_site());
  EXPECT_EQ(w->gis.note, kNoGeoJsonNote);
  EXPECT_EQ(names(w->gis), std::vector<std::string>{"site.gpkg"});
  const Dataset gpkg = open((w->dir.path() / "site.gpkg").string(), GDAL_OF_VECTOR);
  ASSERT_TRUE(gpkg);
  EXPECT_EQ(vector_layers(*gpkg).size(), kTables.size());
  // The GeoPackage's undefined Cartesian system (srs_id -1): no place on the globe.
  OGRLayer* systems = gpkg->ExecuteSQL("SELECT DISTINCT srs_id FROM gpkg_contents", nullptr, nullptr);
  ASSERT_NE(systems, nullptr);
  std::vector<GIntBig> ids;
  while (OGRFeature* f = systems->GetNextFeature()) {
    ids.push_back(f->GetFieldAsInteger64(0));
    OGRFeature::DestroyFeature(f);
  }
  // The result layer belongs to the dataset and must be given back to it, after its features are
  // destroyed.
  gpkg->ReleaseResultSet(systems);
  EXPECT_EQ(ids, std::vector<GIntBig>{-1});
  for (const std::string& table : kTables) {
    const OGRSpatialReference* srs = gpkg->GetLayerByName(table.c_str())->GetSpatialRef();
    // The system is present but purely local, so a GIS gets metres without being told a place.
    ASSERT_NE(srs, nullptr) << table;
    EXPECT_FALSE(srs->IsGeographic() || srs->IsProjected()) << table;
  }
  const auto stack = named(*gpkg->GetLayerByName("sources"), "Труба 1");
  ASSERT_TRUE(stack);
  EXPECT_DOUBLE_EQ(stack->GetGeometryRef()->toPoint()->getX(), -60);
  EXPECT_DOUBLE_EQ(stack->GetGeometryRef()->toPoint()->getY(), 10);
  const Dataset raster = open("GPKG:" + (w->dir.path() / "site.gpkg").string() + ":field_6009", GDAL_OF_RASTER);
  ASSERT_TRUE(raster);
  double t[6];
  ASSERT_EQ(raster->GetGeoTransform(t), CE_None);
  const GridGeometry& grid = w->map.grid;
  EXPECT_DOUBLE_EQ(t[0], -1000 - grid.step / 2);
  EXPECT_DOUBLE_EQ(t[3], grid.y_max() + grid.step / 2);
}

TEST(GisFiles, TheSameSiteGivesTheSameBytesAndAnUnknownSystemOneLine) {
  site::SiteInputs in = small_site();
  const site::SiteResult result = site::compute_site(in);
  const SiteMap map = site_map_from(result);
  // A GeoPackage records when its contents last changed, so equal bytes depend on the date being
  // passed in instead of read from the clock.
  const GisFiles a = site_gis_files(in, result, map, "2026-12-25"), b = site_gis_files(in, result, map, "2026-12-25");
  ASSERT_EQ(a.files.size(), b.files.size());
  // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the binary
  // contents.
  for (std::size_t k = 0; k < a.files.size(); ++k) EXPECT_TRUE(a.files[k].bytes == b.files[k].bytes) << a.files[k].name;
  in.crs = "EPSG:99999999";
  // The map carries its own copy of the system, which has to agree with the inputs.
  SiteMap unknown = map;
  unknown.crs = in.crs;
  const GisFiles refused = site_gis_files(in, result, unknown, "2026-12-25");
  // A system that cannot be resolved stops every file, the GeoPackage included, although a site
  // with no system at all still gets one. The single failure shows it is reported once, not per
  // file.
  EXPECT_TRUE(refused.files.empty());
  ASSERT_EQ(refused.failures.size(), 1u);
  EXPECT_NE(refused.failures[0].find("crs 'EPSG:99999999'"), std::string::npos) << refused.failures[0];
}

}  // namespace
}  // namespace km
