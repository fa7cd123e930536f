// The site file's keys, one row each: its table, meaning, unit, the kind of
// value and the range a number must keep, whether it is needed, the value the
// template shows, and the member of the site's inputs that holds it. The
// reader (cases/site_reader.cpp) loops over these rows, and the template
// (`karmitas template site`) is printed from them.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/site/site_inputs.h"

namespace km::site {

enum class KeyKind {
  Number,       // a number within [low, high] (above low when low_open)
  Text,         // a string
  Choice,       // one of `choices`, held as its index
  Wind,         // { from = DEG, speed = M_S }
  Rates,        // { "CODE" = G_S, ... }
  Codes,        // [ "CODE", ... ]
  Numbers,      // [ N, ... ]
  Pair,         // [ E, N ]
  Pairs,        // [ [X, Y], ... ]
  EmissionKey,  // an emission result's name: "Mno2", "Mso2", ...
};

// What a row says of its key, whatever the table's type.
struct SiteKey {
  std::string_view table;  // "site", "grid", "substance", "group", "source", "point"
  std::string_view key;
  std::string_view unit;
  std::string_view meaning;  // UTF-8
  KeyKind kind = KeyKind::Number;
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool low_open = false;  // the value must be above `low`
  bool needed = true;
  std::string_view example{};                 // the template's value, as TOML
  std::array<std::string_view, 3> choices{};  // a Choice's values, in the order of its enumeration
};

// The member of T a key fills; its type follows the key's kind.
template <class T>
using KeyMember = std::variant<double T::*, std::string T::*, Method T::*, std::optional<Wind> T::*,
                               std::vector<Emission> T::*, std::vector<std::string> T::*, std::vector<double> T::*,
                               std::optional<std::array<double, 2>> T::*, std::vector<std::array<double, 2>> T::*>;

template <class T>
struct KeyRow {
  SiteKey key;
  KeyMember<T> member;
};

inline constexpr double kAnyCoordinate = 1e7;  // m, either side of the site's origin

inline constexpr auto kSiteKeys = std::to_array<KeyRow<SiteInputs>>({
    {{"site", "name", "", "название площадки", KeyKind::Text, 0, 0, false, false, "\"Котельная\""}, &SiteInputs::name},
    {{"site",
      "method",
      "",
      "методика: \"МРР-2017\" или \"ОНД-86\"",
      KeyKind::Choice,
      0,
      0,
      false,
      true,
      "\"МРР-2017\"",
      {"МРР-2017", "ОНД-86"}},
     &SiteInputs::method},
    {{"site", "A", "", "коэффициент стратификации атмосферы", KeyKind::Number, 0, 1000, true, true, "160"},
     &SiteInputs::A},
    {{"site", "eta", "", "коэффициент рельефа местности", KeyKind::Number, 0, 10, true, true, "1"}, &SiteInputs::eta},
    {{"site", "Tv", "°C", "температура наружного воздуха", KeyKind::Number, -80, 80, false, true, "25.3"},
     &SiteInputs::Tv},
    {{"site", "u_max", "m/s", "скорость ветра u*, повторяемость превышения которой 5 %", KeyKind::Number, 0.5, 100,
      false, true, "7"},
     &SiteInputs::u_max},
    {{"site", "wind", "", "один заданный ветер вместо наихудшего: { from = град, speed = м/с }", KeyKind::Wind, 0, 0,
      false, false, "{ from = 270, speed = 3 }"},
     &SiteInputs::wind},
    {{"site", "levels", "", "уровни изолиний карт, доли ПДК", KeyKind::Numbers, 0, 1e6, true, false, "[0.1, 0.5, 1]"},
     &SiteInputs::levels},
    {{"site", "crs", "", "система координат карт, например \"EPSG:32637\"", KeyKind::Text, 0, 0, false, false,
      "\"EPSG:32637\""},
     &SiteInputs::crs},
    {{"site", "origin", "m", "начало координат площадки в этой системе: [восток, север]", KeyKind::Pair, -1e8, 1e8,
      false, false, "[500000, 6100000]"},
     &SiteInputs::origin},
    {{"site", "boundary", "m", "граница площадки: [[x, y], ...]", KeyKind::Pairs, -kAnyCoordinate, kAnyCoordinate,
      false, false, "[[-300, -200], [300, -200], [300, 200], [-300, 200]]"},
     &SiteInputs::boundary},
});

inline constexpr auto kGridKeys = std::to_array<KeyRow<Grid>>({
    {{"grid", "x0", "m", "юго-западный угол сетки, x (на восток)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate,
      false, true, "-1000"},
     &Grid::x0},
    {{"grid", "y0", "m", "юго-западный угол сетки, y (на север)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate,
      false, true, "-1000"},
     &Grid::y0},
    {{"grid", "width", "m", "ширина сетки (на восток)", KeyKind::Number, 0, 2e7, false, true, "2000"}, &Grid::width},
    {{"grid", "height", "m", "высота сетки (на север)", KeyKind::Number, 0, 2e7, false, true, "2000"}, &Grid::height},
    {{"grid", "step", "m", "шаг сетки", KeyKind::Number, 0, 1e6, true, true, "50"}, &Grid::step},
});

inline constexpr auto kSubstanceKeys = std::to_array<KeyRow<Substance>>({
    {{"substance", "code", "", "код вещества", KeyKind::Text, 0, 0, false, true, "\"0301\""}, &Substance::code},
    {{"substance", "name", "", "название вещества", KeyKind::Text, 0, 0, false, false, "\"Азота диоксид\""},
     &Substance::name},
    {{"substance", "pdk", "mg/m³", "ПДК максимальная разовая", KeyKind::Number, 0, 1e6, true, true, "0.2"},
     &Substance::pdk},
    {{"substance", "F", "", "коэффициент скорости оседания (1 для газов, 2 … 3 для пыли)", KeyKind::Number, 1, 3, false,
      true, "1"},
     &Substance::F},
    {{"substance", "background", "mg/m³", "фоновая концентрация", KeyKind::Number, 0, 1e6, false, false, "0.02"},
     &Substance::background},
    {{"substance", "from", "", "результат расчета выбросов для источников с from_case: Mno2, Mso2, M3, Mco, Mv2o5",
      KeyKind::EmissionKey, 0, 0, false, false, "\"Mno2\""},
     &Substance::from},
});

inline constexpr auto kGroupKeys = std::to_array<KeyRow<Group>>({
    {{"group", "code", "", "код группы суммации", KeyKind::Text, 0, 0, false, true, "\"6009\""}, &Group::code},
    {{"group", "substances", "", "коды веществ группы", KeyKind::Codes, 0, 0, false, true, "[\"0301\", \"0330\"]"},
     &Group::substances},
});

inline constexpr auto kSourceKeys = std::to_array<KeyRow<Source>>({
    {{"source", "name", "", "название источника", KeyKind::Text, 0, 0, false, true, "\"Труба 1\""}, &Source::name},
    {{"source", "x", "m", "положение устья, x (на восток)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false,
      true, "0"},
     &Source::x},
    {{"source", "y", "m", "положение устья, y (на север)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false,
      true, "0"},
     &Source::y},
    {{"source", "H", "m", "высота источника", KeyKind::Number, 0, 1000, true, true, "45"}, &Source::H},
    {{"source", "D", "m", "диаметр устья", KeyKind::Number, 0, 100, true, true, "1.4"}, &Source::D},
    {{"source", "w0", "m/s", "скорость выхода газов", KeyKind::Number, 0, 200, true, true, "9.5"}, &Source::w0},
    {{"source", "Tg", "°C", "температура газов", KeyKind::Number, -80, 2000, false, true, "140"}, &Source::Tg},
    {{"source", "emissions", "g/s", "выбросы по кодам веществ: { \"0301\" = г/с, ... } (или from_case)", KeyKind::Rates,
      0, 1e6, false, false, "{ \"0301\" = 1.2, \"0330\" = 3.4 }"},
     &Source::emissions},
    {{"source", "from_case", "", "выбросы из расчета [[case]] этого файла с таким name", KeyKind::Text, 0, 0, false,
      false, "\"котел 1\""},
     &Source::from_case},
});

inline constexpr auto kPointKeys = std::to_array<KeyRow<Point>>({
    {{"point", "name", "", "название контрольной точки", KeyKind::Text, 0, 0, false, true, "\"Жилой дом\""},
     &Point::name},
    {{"point", "x", "m", "положение, x (на восток)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false, true,
      "400"},
     &Point::x},
    {{"point", "y", "m", "положение, y (на север)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false, true,
      "250"},
     &Point::y},
});

// The keys of a wind's inline table (both needed: the reader says so in one line).
inline constexpr auto kWindKeys = std::to_array<KeyRow<Wind>>({
    {{"wind", "from", "°", "", KeyKind::Number, 0, 360, false, false}, &Wind::from},
    {{"wind", "speed", "m/s", "", KeyKind::Number, 0, 100, true, false}, &Wind::speed},
});

}  // namespace km::site
