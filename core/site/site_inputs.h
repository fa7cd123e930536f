// A site as its case file describes it: the sources with their positions and
// stack parameters, the substances with their limits (ПДК) and background,
// the groups of summation, the grid and the control points. Coordinates in
// metres, x to the east and y to the north; rates in g/s, concentrations in
// mg/m³; a wind direction is where the wind blows from, degrees clockwise
// from north.
#pragma once

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace km::site {

enum class Method { Mrr2017, Ond86 };

// The maps' isoline levels in shares of the ПДК when the site file gives none.
inline constexpr double kDefaultIsolineLevels[] = {0.05, 0.1, 0.25, 0.5, 0.75, 1, 1.5, 2, 5, 10};

struct Wind {
  double from = 0;   // degrees clockwise from north
  double speed = 0;  // m/s
};

struct Grid {
  double x0 = 0, y0 = 0;  // south-west corner
  double width = 0, height = 0;
  double step = 0;
};

// The background by the wind: `background` below for speeds up to 2 m/s
// (calm), above 2 m/s the value of the sector the wind blows from.
struct BackgroundSectors {
  double N = 0;  // from 315° up to 45°
  double E = 0;  // from 45° up to 135°
  double S = 0;  // from 135° up to 225°
  double W = 0;  // from 225° up to 315°
};

struct Substance {
  std::string code;  // e.g. "0301"
  std::string name;
  double pdk = 0;         // mg/m³
  double F = 1;           // settling coefficient
  double background = 0;  // mg/m³: the constant background, or the calm one with sectors
  std::string from{};     // the emission result ("Mno2", "NO2", "NO" ...) for sources with from_case; empty: none
  std::optional<BackgroundSectors> background_sectors{};
  // The given background already holds the site's own sources: their share
  // is taken out (the exclusion rule).
  bool background_includes_site = false;
  std::vector<double> levels{};  // isoline levels of its maps, ПДК shares; empty: the site's
};

struct Group {
  std::string code;                     // e.g. "6009"
  std::vector<std::string> substances;  // codes
  double coefficient = 1;               // of incomplete summation: the sum of shares is divided by it
  std::vector<double> levels{};         // isoline levels of its maps; empty: the site's
};

struct Emission {
  std::string code;  // a substance's code
  double rate = 0;   // g/s
};

// A stack, or a rectangle (a store, a car park: `Area`; a road: `Line`)
// given by its centre line from (x1, y1) to (x2, y2) and its width.
enum class SourceKind { Point, Area, Line };

struct Source {
  std::string name;
  double x = 0, y = 0;  // a stack's mouth; a rectangle's centre
  double H = 0;         // m
  double D = 0;         // mouth diameter, m
  double w0 = 0;        // exit velocity, m/s (0 for an unorganised source)
  double Tg = 0;        // gas temperature, °C
  std::vector<Emission> emissions;
  std::string from_case;  // the emission case the rates came from; empty: given
  SourceKind kind = SourceKind::Point;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;  // a rectangle's centre line and width, m
  std::optional<double> eta{};                       // the terrain coefficient here, instead of the site's
  std::optional<double> hours{};                     // operating hours a year (for t/year)
};

struct Point {
  std::string name;
  double x = 0, y = 0;
};

// A sanitary protection zone, a housing area, the works' boundary ...: its
// worst values are found on its boundary and inside it.
struct Zone {
  std::string name;
  std::string kind;  // "СЗЗ", "жилая зона", "граница предприятия" or any text
  std::vector<std::array<double, 2>> polygon;  // m
};

// What the documents' title block and signatures say; every item optional.
struct SiteImprint {
  std::string object, organisation, project, stage, author, checked;
};

struct SiteInputs {
  std::string name;
  Method method = Method::Mrr2017;
  double A = 160;            // stratification coefficient
  double eta = 1;            // terrain coefficient
  double Tv = 0;             // air temperature, °C
  double u_max = 0;          // u*, m/s
  std::optional<Wind> wind;  // one fixed wind instead of the worst case
  Grid grid;
  std::vector<Substance> substances;
  std::vector<Group> groups;
  std::vector<Source> sources;
  std::vector<Point> points;
  std::vector<Zone> zones;
  // Shares of an emission case's nitrogen oxides (Mno2) taken as NO2 and NO.
  double nox_to_no2 = 0.8, nox_to_no = 0.13;
  SiteImprint imprint;
  std::optional<double> scale;  // the maps' scale denominator (10000 for 1:10 000); none: the largest that fits
  // For maps: isoline levels (shares of ПДК), the coordinate system, the
  // site origin's easting and northing in it, the site's boundary polygon.
  std::vector<double> levels{std::begin(kDefaultIsolineLevels), std::end(kDefaultIsolineLevels)};
  std::string crs;
  std::optional<std::array<double, 2>> origin;
  std::vector<std::array<double, 2>> boundary;
};

}  // namespace km::site
