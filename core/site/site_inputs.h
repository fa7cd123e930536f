// A site as its case file describes it: the sources with their positions and
// stack parameters, the substances with their limits (ПДК) and background,
// the groups of summation, the grid and the control points. Coordinates in
// metres, x to the east and y to the north; rates in g/s, concentrations in
// mg/m³; a wind direction is where the wind blows from, degrees clockwise
// from north.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace km::site {

enum class Method { Mrr2017, Ond86 };

struct Wind {
  double from = 0;   // degrees clockwise from north
  double speed = 0;  // m/s
};

struct Grid {
  double x0 = 0, y0 = 0;  // south-west corner
  double width = 0, height = 0;
  double step = 0;
};

struct Substance {
  std::string code;  // e.g. "0301"
  std::string name;
  double pdk = 0;         // mg/m³
  double F = 1;           // settling coefficient
  double background = 0;  // mg/m³, added to the computed field
  std::string from;       // the emission result ("Mno2" ...) for sources with from_case; empty: none
};

struct Group {
  std::string code;                     // e.g. "6009"
  std::vector<std::string> substances;  // codes
};

struct Emission {
  std::string code;  // a substance's code
  double rate = 0;   // g/s
};

struct Source {
  std::string name;
  double x = 0, y = 0;
  double H = 0;   // m
  double D = 0;   // mouth diameter, m
  double w0 = 0;  // exit velocity, m/s
  double Tg = 0;  // gas temperature, °C
  std::vector<Emission> emissions;
  std::string from_case;  // the emission case the rates came from; empty: given
};

struct Point {
  std::string name;
  double x = 0, y = 0;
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
  // For maps: isoline levels (shares of ПДК), the coordinate system, the
  // site origin's easting and northing in it, the site's boundary polygon.
  std::vector<double> levels;
  std::string crs;
  std::optional<std::array<double, 2>> origin;
  std::vector<std::array<double, 2>> boundary;
};

}  // namespace km::site
