// The site case file's keys, one row each: its table, meaning, unit, the
// kind of value and the range a number must keep, whether it is needed, and
// the value the template shows. The reader checks by it and the template
// (`karmitas template site`) is printed from it.
#pragma once

#include <array>
#include <limits>
#include <string_view>

namespace km::site {

enum class KeyKind {
  Number,       // a number within [low, high] (above low when low_open)
  Text,         // a string
  Method,       // "МРР-2017" or "ОНД-86"
  Wind,         // { from = DEG, speed = M_S }
  Rates,        // { "CODE" = G_S, ... }
  Codes,        // [ "CODE", ... ]
  Numbers,      // [ N, ... ]
  Pair,         // [ E, N ]
  Pairs,        // [ [X, Y], ... ]
  EmissionKey,  // "Mno2", "Mso2", "M3", "Mco" or "Mv2o5"
};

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
  std::string_view example{};  // the template's value, as TOML
};

inline constexpr double kAnyCoordinate = 1e7;  // m, either side of the site's origin

inline constexpr auto kSiteKeys = std::to_array<SiteKey>({
    {"site", "name", "", "название площадки", KeyKind::Text, 0, 0, false, false, "\"Котельная\""},
    {"site", "method", "", "методика: \"МРР-2017\" или \"ОНД-86\"", KeyKind::Method, 0, 0, false, true, "\"МРР-2017\""},
    {"site", "A", "", "коэффициент стратификации атмосферы", KeyKind::Number, 0, 1000, true, true, "160"},
    {"site", "eta", "", "коэффициент рельефа местности", KeyKind::Number, 0, 10, true, true, "1"},
    {"site", "Tv", "°C", "температура наружного воздуха", KeyKind::Number, -80, 80, false, true, "25.3"},
    {"site", "u_max", "m/s", "скорость ветра u*, повторяемость превышения которой 5 %", KeyKind::Number, 0.5, 100,
     false, true, "7"},
    {"site", "wind", "", "один заданный ветер вместо наихудшего: { from = град, speed = м/с }", KeyKind::Wind, 0, 0,
     false, false, "{ from = 270, speed = 3 }"},
    {"site", "levels", "", "уровни изолиний карт, доли ПДК", KeyKind::Numbers, 0, 1e6, true, false, "[0.1, 0.5, 1]"},
    {"site", "crs", "", "система координат карт, например \"EPSG:32637\"", KeyKind::Text, 0, 0, false, false,
     "\"EPSG:32637\""},
    {"site", "origin", "m", "начало координат площадки в этой системе: [восток, север]", KeyKind::Pair, -1e8, 1e8,
     false, false, "[500000, 6100000]"},
    {"site", "boundary", "m", "граница площадки: [[x, y], ...]", KeyKind::Pairs, -kAnyCoordinate, kAnyCoordinate, false,
     false, "[[-300, -200], [300, -200], [300, 200], [-300, 200]]"},
    {"grid", "x0", "m", "юго-западный угол сетки, x (на восток)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate,
     false, true, "-1000"},
    {"grid", "y0", "m", "юго-западный угол сетки, y (на север)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate,
     false, true, "-1000"},
    {"grid", "width", "m", "ширина сетки (на восток)", KeyKind::Number, 0, 2e7, false, true, "2000"},
    {"grid", "height", "m", "высота сетки (на север)", KeyKind::Number, 0, 2e7, false, true, "2000"},
    {"grid", "step", "m", "шаг сетки", KeyKind::Number, 0, 1e6, true, true, "50"},
    {"substance", "code", "", "код вещества", KeyKind::Text, 0, 0, false, true, "\"0301\""},
    {"substance", "name", "", "название вещества", KeyKind::Text, 0, 0, false, false, "\"Азота диоксид\""},
    {"substance", "pdk", "mg/m³", "ПДК максимальная разовая", KeyKind::Number, 0, 1e6, true, true, "0.2"},
    {"substance", "F", "", "коэффициент скорости оседания (1 для газов, 2 … 3 для пыли)", KeyKind::Number, 1, 3, false,
     true, "1"},
    {"substance", "background", "mg/m³", "фоновая концентрация", KeyKind::Number, 0, 1e6, false, false, "0.02"},
    {"substance", "from", "", "результат расчета выбросов для источников с from_case: Mno2, Mso2, M3, Mco, Mv2o5",
     KeyKind::EmissionKey, 0, 0, false, false, "\"Mno2\""},
    {"group", "code", "", "код группы суммации", KeyKind::Text, 0, 0, false, true, "\"6009\""},
    {"group", "substances", "", "коды веществ группы", KeyKind::Codes, 0, 0, false, true, "[\"0301\", \"0330\"]"},
    {"source", "name", "", "название источника", KeyKind::Text, 0, 0, false, true, "\"Труба 1\""},
    {"source", "x", "m", "положение устья, x (на восток)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false,
     true, "0"},
    {"source", "y", "m", "положение устья, y (на север)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false, true,
     "0"},
    {"source", "H", "m", "высота источника", KeyKind::Number, 0, 1000, true, true, "45"},
    {"source", "D", "m", "диаметр устья", KeyKind::Number, 0, 100, true, true, "1.4"},
    {"source", "w0", "m/s", "скорость выхода газов", KeyKind::Number, 0, 200, true, true, "9.5"},
    {"source", "Tg", "°C", "температура газов", KeyKind::Number, -80, 2000, false, true, "140"},
    {"source", "emissions", "g/s", "выбросы по кодам веществ: { \"0301\" = г/с, ... } (или from_case)", KeyKind::Rates,
     0, 1e6, false, false, "{ \"0301\" = 1.2, \"0330\" = 3.4 }"},
    {"source", "from_case", "", "выбросы из расчета [[case]] этого файла с таким name", KeyKind::Text, 0, 0, false,
     false, "\"котел 1\""},
    {"point", "name", "", "название контрольной точки", KeyKind::Text, 0, 0, false, true, "\"Жилой дом\""},
    {"point", "x", "m", "положение, x (на восток)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false, true,
     "400"},
    {"point", "y", "m", "положение, y (на север)", KeyKind::Number, -kAnyCoordinate, kAnyCoordinate, false, true,
     "250"},
});

}  // namespace km::site
