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

#include "core/emission/emission_option_keys.h"
#include "core/site/method_names.h"
#include "core/site/site_inputs.h"

namespace km::site {

// Describes the site file as compile-time tables: a row pairs a SiteKey, which says what a value
// looks like and which limits it keeps, with a pointer to the member that takes the value. Rows
// are written as chains: key() fills the leading fields, then modifiers return changed copies, so
// a later call can override an earlier one. Each array targets a single struct, because a member
// pointer belongs to one struct; the keys of one table may therefore sit in two arrays, as with
// [site]. Nothing here parses or checks a value: the limits take effect in the code that loops
// over the rows.
enum class KeyKind {
  Number,       // a number within [low, high] (above low when low_open)
  Text,         // a string
  Name,         // a string an output shows: the names' rule (cases/plain_name.h)
  Code,         // a substance's or group's code, part of file names: 1 to 16 letters, digits, '-' or '_'
  Flag,         // true or false
  Choice,       // one of `choices`, held as its index
  Wind,         // { from = DEG, speed = M_S }
  Rates,        // { "CODE" = G_S, ... }
  Codes,        // [ "CODE", ... ]
  Numbers,      // [ N, ... ]
  Pair,         // [ E, N ]
  Pairs,        // [ [X, Y], ... ]
  EmissionKey,  // an emission result's name: "Mno2", "Mso2", ..., "NO2", "NO"
  Background,   // a number, or { calm = C0, N = CN, E = CE, S = CS, W = CW }
};

// What a row says of its key, whatever the table's type. Built by key() and
// the modifiers below, needed unless optional().
struct SiteKey {
  // Rows for the keys inside an inline table carry "background" or "wind" here.
  std::string_view table;  // "site", "grid", "substance", "group", "source", "point", "zone"
  std::string_view key;
  KeyKind kind = KeyKind::Number;
  std::string_view meaning;  // UTF-8
  // Text to print as it stands, so a string carries its own inner quotes: the substance code is
  // "\"0301\"", and without them it would no longer be a TOML string. Empty in the rows of the
  // inline tables.
  std::string_view example;  // the template's value, as TOML
  std::string_view unit{};
  // With infinite ends, a row that calls neither in() nor above() sets no limit, which suits the
  // kinds that hold no number.
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool low_open = false;  // the value must be above `low`
  // True by default, so a new row without optional(), hidden() or shape() demands its key from
  // existing files too.
  bool needed = true;
  bool commented = false;                     // the template shows it as a comment
  bool by_kind = false;                       // needed or refused by the source's kind (the reader says which)
  // A shorter list leaves the remaining entries empty: the method's row gives two values, the
  // source's kind three.
  std::array<std::string_view, 3> choices{};  // a Choice's values, in the order of its enumeration

  // Both ends are allowed: w0 with in(0, 330) may be 0, the case of a source with no gas flow at
  // its mouth.
  constexpr SiteKey in(double from, double to) const { return range(from, to, false); }
  // Only the lower end is shut out: eta with above(0, 10) may be 10 but not 0. Use it for values
  // that are divided by later, such as pdk and the grid's step.
  constexpr SiteKey above(double from, double to) const { return range(from, to, true); }
  constexpr SiteKey with_unit(std::string_view u) const {
    // The modifiers are const and change a copy, so a call whose result is dropped has no effect.
    SiteKey k = *this;
    k.unit = u;
    return k;
  }
  // Touches `needed` alone, so by_kind survives when this runs after shape().
  constexpr SiteKey optional() const {
    SiteKey k = *this;
    k.needed = false;
    return k;
  }
  // Optional, and shown as a comment in the template.
  constexpr SiteKey hidden() const {
    // Starts from optional() because a key printed as a comment is absent from a file made from
    // the template; were it still needed, that file would be incomplete.
    SiteKey k = optional();
    k.commented = true;
    return k;
  }
  // Leaves needed = false, so that flag alone doesn't tell whether a source's kind demands the
  // key; by_kind has to be looked at as well. For x1 the chain .shape().hidden() ends with needed
  // false, by_kind true and commented true.
  constexpr SiteKey shape() const {
    SiteKey k = optional();
    k.by_kind = true;
    return k;
  }
  // The order must match the enumeration, since the position becomes the value: in {"point",
  // "area", "line"} the text "area" has index 1. Reordering one side alone would still compile and
  // give the same file another meaning.
  constexpr SiteKey one_of(std::array<std::string_view, 3> values) const {
    SiteKey k = *this;
    k.choices = values;
    return k;
  }

 private:
  // Sets both ends and low_open together, so a second in() or above() in a chain replaces the
  // first instead of narrowing it.
  constexpr SiteKey range(double from, double to, bool open) const {
    SiteKey k = *this;
    k.low = from;
    k.high = to;
    k.low_open = open;
    return k;
  }
};

constexpr SiteKey key(std::string_view table, std::string_view name, KeyKind kind, std::string_view meaning,
                      std::string_view example) {
  // Fills the first five fields by position and leaves the others at their defaults. Four of the
  // five are string_views, so swapped arguments can still compile. This form needs SiteKey to stay
  // an aggregate: private functions are fine, a private field or a declared constructor is not.
  // The views don't own their text, so pass literals or constants that outlive the tables.
  return SiteKey{table, name, kind, meaning, example};
}

// The member of T a key fills; its type follows the key's kind.
template <class T>
using KeyMember = std::variant<double T::*, std::optional<double> T::*, std::string T::*, bool T::*, Method T::*,
                               SourceKind T::*, std::optional<Wind> T::*, std::vector<Emission> T::*,
                               std::vector<std::string> T::*, std::vector<double> T::*,
                               std::optional<std::array<double, 2>> T::*, std::vector<std::array<double, 2>> T::*>;

// T ties a row to one struct, so a pointer into an unrelated struct doesn't compile. The kind and
// the member's type are chosen separately in each row and must be kept in step by hand, for
// instance Number with a double or an optional double.
template <class T>
struct KeyRow {
  SiteKey key;
  // The active alternative tells the member's type, so a loop can visit it and write through the
  // pointer without knowing the key. A member of a new type needs its alternative added to
  // KeyMember first.
  KeyMember<T> member;
};

// The largest grid follows from this: from x0 = -1e7, a width of 2e7 ends at +1e7. The 2e7 limits
// in the grid's and the source's rows are plain numbers, so they don't follow a change made here.
inline constexpr double kAnyCoordinate = 1e7;  // m, either side of the site's origin

// to_array counts the rows, so adding one needs no size. method, A, eta, Tv and u_max are needed;
// name is optional but not commented out, and the rest are hidden. The limits of Tv and of a
// source's Tg admit gas colder than the air: Tg = -60 with Tv = 80 gives a difference of -140,
// which stack_parameters handles as a cold source.
inline constexpr auto kSiteKeys = std::to_array<KeyRow<SiteInputs>>({
    {key("site", "name", KeyKind::Name, "название площадки", "\"Котельная\"").optional(), &SiteInputs::name},
    {key("site", "method", KeyKind::Choice, kMethodKeyMeaning, kMethodKeyExample)
         .one_of({method_name(Method::Mrr2017), method_name(Method::Ond86)}),
     &SiteInputs::method},
    {key("site", "A", KeyKind::Number, "коэффициент стратификации атмосферы", "160").above(0, 1000), &SiteInputs::A},
    {key("site", "eta", KeyKind::Number, "коэффициент рельефа местности", "1").above(0, 10), &SiteInputs::eta},
    {key("site", "Tv", KeyKind::Number, "температура наружного воздуха", "25.3").in(-80, 80).with_unit("°C"),
     &SiteInputs::Tv},
    {key("site", "u_max", KeyKind::Number, "скорость ветра u*, повторяемость превышения которой 5 %", "7")
         .in(0.5, 100)
         .with_unit("m/s"),
     &SiteInputs::u_max},
    {key("site", "wind", KeyKind::Wind, "один заданный ветер вместо наихудшего: { from = град, speed = м/с }",
         "{ from = 270, speed = 3 }")
         .hidden(),
     &SiteInputs::wind},
    {key("site", "levels", KeyKind::Numbers, "уровни изолиний карт, доли ПДК", "[0.1, 0.5, 1]").above(0, 1e6).hidden(),
     &SiteInputs::levels},
    {key("site", "crs", KeyKind::Text, "система координат карт, например \"EPSG:32637\"", "\"EPSG:32637\"").hidden(),
     &SiteInputs::crs},
    {key("site", "origin", KeyKind::Pair, "начало координат площадки в этой системе: [восток, север]",
         "[500000, 6100000]")
         .in(-1e8, 1e8)
         .with_unit("m")
         .hidden(),
     &SiteInputs::origin},
    {key("site", "boundary", KeyKind::Pairs, "граница площадки: [[x, y], ...]",
         "[[-300, -200], [300, -200], [300, 200], [-300, 200]]")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m")
         .hidden(),
     &SiteInputs::boundary},
    {key("site", "nox_to_no2", KeyKind::Number, "доля NO2 в оксидах азота расчетов выбросов (from = \"NO2\")", "0.8")
         .in(0, 1)
         .hidden(),
     &SiteInputs::nox_to_no2},
    {key("site", "nox_to_no", KeyKind::Number, "доля NO в оксидах азота расчетов выбросов (from = \"NO\")", "0.13")
         .in(0, 1)
         .hidden(),
     &SiteInputs::nox_to_no},
    {key("site", "scale", KeyKind::Number, "масштаб карт 1:N (иначе наибольший стандартный, что помещается)", "10000")
         .in(100, 1e7)
         .hidden(),
     &SiteInputs::scale},
});

// The [site] keys of the documents' title block and signatures.
inline constexpr auto kImprintKeys = std::to_array<KeyRow<SiteImprint>>({
    {key("site", "object", KeyKind::Name, "объект", "\"Котельная квартала 12\"").hidden(), &SiteImprint::object},
    {key("site", "organisation", KeyKind::Name, "организация", "\"ООО «Проект»\"").hidden(),
     &SiteImprint::organisation},
    {key("site", "project", KeyKind::Name, "шифр проекта", "\"12-2024-ООС\"").hidden(), &SiteImprint::project},
    {key("site", "stage", KeyKind::Name, "стадия", "\"П\"").hidden(), &SiteImprint::stage},
    {key("site", "author", KeyKind::Name, "составил", "\"Иванов И. И.\"").hidden(), &SiteImprint::author},
    {key("site", "checked", KeyKind::Name, "проверил", "\"Петров П. П.\"").hidden(), &SiteImprint::checked},
});

// step must be above 0 because grid_nodes_along divides by it. width and height may be 0, which
// gives a single node in that direction. The template's 2000 m at a step of 50 m gives 2000 / 50 +
// 1 = 41 nodes each way.
inline constexpr auto kGridKeys = std::to_array<KeyRow<Grid>>({
    {key("grid", "x0", KeyKind::Number, "юго-западный угол сетки, x (на восток)", "-1000")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m"),
     &Grid::x0},
    {key("grid", "y0", KeyKind::Number, "юго-западный угол сетки, y (на север)", "-1000")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m"),
     &Grid::y0},
    {key("grid", "width", KeyKind::Number, "ширина сетки (на восток)", "2000").in(0, 2e7).with_unit("m"), &Grid::width},
    {key("grid", "height", KeyKind::Number, "высота сетки (на север)", "2000").in(0, 2e7).with_unit("m"),
     &Grid::height},
    {key("grid", "step", KeyKind::Number, "шаг сетки", "50").above(0, 1e6).with_unit("m"), &Grid::step},
});

// pdk must be above 0 because make_site_model divides by it. F within [1, 3] keeps the factor (5 -
// F) / 4 of xm_value between 1 and 0.5, so the distance stays positive. The range on background
// also suits its form by wind, whose rows below repeat the same limits.
inline constexpr auto kSubstanceKeys = std::to_array<KeyRow<Substance>>({
    {key("substance", "code", KeyKind::Code, "код вещества", "\"0301\""), &Substance::code},
    {key("substance", "name", KeyKind::Name, "название вещества", "\"Азота диоксид\"").optional(), &Substance::name},
    {key("substance", "pdk", KeyKind::Number, "ПДК максимальная разовая", "0.2").above(0, 1e6).with_unit("mg/m³"),
     &Substance::pdk},
    {key("substance", "F", KeyKind::Number, "коэффициент скорости оседания (1 для газов, 2 … 3 для пыли)", "1")
         .in(1, 3),
     &Substance::F},
    {key("substance", "background", KeyKind::Background,
         "фоновая концентрация: число или по ветру { calm = до 2 м/с, N = …, E = …, S = …, W = … }", "0.02")
         .in(0, 1e6)
         .with_unit("mg/m³")
         .optional(),
     &Substance::background},
    {key("substance", "background_includes_site", KeyKind::Flag,
         "фон уже включает выбросы площадки (их доля исключается)", "true")
         .hidden(),
     &Substance::background_includes_site},
    {key("substance", "levels", KeyKind::Numbers, "уровни изолиний карт этого вещества, доли ПДК", "[0.5, 1]")
         .above(0, 1e6)
         .hidden(),
     &Substance::levels},
    {key("substance", "from", KeyKind::EmissionKey, "результат расчета выбросов для источников с from_case", "\"NO2\"")
         .hidden(),
     &Substance::from},
});

// A background by the wind: the calm value in the substance's `background`.
inline constexpr auto kCalmBackgroundKeys = std::to_array<KeyRow<Substance>>({
    {key("background", "calm", KeyKind::Number, "фон при ветре до 2 м/с", "").in(0, 1e6).with_unit("mg/m³"),
     &Substance::background},
});
// A separate array because these four fill BackgroundSectors while calm fills the Substance
// itself. None is optional, so the form by wind has to give every direction; the four sectors of
// 90° together close the circle. Keep the limits equal to those of the substance's background, so
// that both forms accept the same values.
inline constexpr auto kSectorBackgroundKeys = std::to_array<KeyRow<BackgroundSectors>>({
    {key("background", "N", KeyKind::Number, "фон при ветре с севера, 315° … 45°", "").in(0, 1e6).with_unit("mg/m³"),
     &BackgroundSectors::N},
    {key("background", "E", KeyKind::Number, "фон при ветре с востока, 45° … 135°", "").in(0, 1e6).with_unit("mg/m³"),
     &BackgroundSectors::E},
    {key("background", "S", KeyKind::Number, "фон при ветре с юга, 135° … 225°", "").in(0, 1e6).with_unit("mg/m³"),
     &BackgroundSectors::S},
    {key("background", "W", KeyKind::Number, "фон при ветре с запада, 225° … 315°", "").in(0, 1e6).with_unit("mg/m³"),
     &BackgroundSectors::W},
});

// coefficient must be above 0 since make_site_model divides by it: 1.6 scales the group's sum by 1
// / 1.6 = 0.625. The codes are matched there against the substances' codes as exact text.
inline constexpr auto kGroupKeys = std::to_array<KeyRow<Group>>({
    {key("group", "code", KeyKind::Code, "код группы суммации", "\"6009\""), &Group::code},
    {key("group", "substances", KeyKind::Codes, "коды веществ группы", "[\"0301\", \"0330\"]"), &Group::substances},
    {key("group", "coefficient", KeyKind::Number, "коэффициент неполной суммации (иначе 1)", "1.6")
         .above(0, 100)
         .hidden(),
     &Group::coefficient},
    {key("group", "levels", KeyKind::Numbers, "уровни изолиний карт группы, доли ПДК", "[0.5, 1]")
         .above(0, 1e6)
         .hidden(),
     &Group::levels},
});

// The rows with shape() depend on the source's kind: x and y place a point, while x1 to y2 and
// width describe an area or a line. w0 may be 0: the flow is then 0, and cm_value takes its cold
// low-wind branch, which doesn't divide by the flow. An H below 2 passes here and is raised to 2
// by stack_parameters. emissions is optional because from_case can stand in for it, and a missing
// eta falls back to the site's.
inline constexpr auto kSourceKeys = std::to_array<KeyRow<Source>>({
    {key("source", "name", KeyKind::Name, "название источника", "\"Труба 1\""), &Source::name},
    {key("source", "kind", KeyKind::Choice,
         "вид: \"point\" (труба), \"area\" (площадной: склад, стоянка) или \"line\" (линейный: дорога)", "\"point\"")
         .one_of({"point", "area", "line"})
         .hidden(),
     &Source::kind},
    {key("source", "x", KeyKind::Number, "положение устья трубы, x (на восток)", "0")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m")
         .shape(),
     &Source::x},
    {key("source", "y", KeyKind::Number, "положение устья трубы, y (на север)", "0")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m")
         .shape(),
     &Source::y},
    {key("source", "x1", KeyKind::Number, "площадного и линейного: начало осевой линии, x", "-20")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m")
         .shape()
         .hidden(),
     &Source::x1},
    {key("source", "y1", KeyKind::Number, "площадного и линейного: начало осевой линии, y", "0")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m")
         .shape()
         .hidden(),
     &Source::y1},
    {key("source", "x2", KeyKind::Number, "площадного и линейного: конец осевой линии, x", "20")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m")
         .shape()
         .hidden(),
     &Source::x2},
    {key("source", "y2", KeyKind::Number, "площадного и линейного: конец осевой линии, y", "0")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m")
         .shape()
         .hidden(),
     &Source::y2},
    {key("source", "width", KeyKind::Number, "площадного и линейного: ширина (дороги - проезжей части)", "10")
         .above(0, 2e7)
         .with_unit("m")
         .shape()
         .hidden(),
     &Source::width},
    {key("source", "H", KeyKind::Number, "высота источника", "45").above(0, 600).with_unit("m"), &Source::H},
    {key("source", "D", KeyKind::Number, "диаметр устья", "1.4").above(0, 50).with_unit("m"), &Source::D},
    {key("source", "w0", KeyKind::Number, "скорость выхода газов (0 - у неорганизованного площадного или линейного)",
         "9.5")
         .in(0, 330)
         .with_unit("m/s"),
     &Source::w0},
    {key("source", "Tg", KeyKind::Number, "температура газов", "140").in(-60, 2000).with_unit("°C"), &Source::Tg},
    {key("source", "eta", KeyKind::Number, "коэффициент рельефа у источника (иначе площадки)", "1")
         .above(0, 10)
         .hidden(),
     &Source::eta},
    {key("source", "hours", KeyKind::Number, "время работы в году (для т/год)", "8760")
         .above(0, kHoursInAYear)
         .with_unit("h")
         .hidden(),
     &Source::hours},
    {key("source", "emissions", KeyKind::Rates, "выбросы по кодам веществ: { \"0301\" = г/с, ... } (или from_case)",
         "{ \"0301\" = 1.2, \"0304\" = 0.2, \"0330\" = 3.4 }")
         .in(0, 1e6)
         .with_unit("g/s")
         .optional(),
     &Source::emissions},
    {key("source", "from_case", KeyKind::Text, "выбросы из расчета [[case]] этого файла с таким name", "\"котел 1\"")
         .hidden(),
     &Source::from_case},
});

// All three keys are needed. The coordinates have the general limit only, so no row ties a point
// to the grid's extent.
inline constexpr auto kPointKeys = std::to_array<KeyRow<Point>>({
    {key("point", "name", KeyKind::Name, "название контрольной точки", "\"Жилой дом\""), &Point::name},
    {key("point", "x", KeyKind::Number, "положение, x (на восток)", "400")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m"),
     &Point::x},
    {key("point", "y", KeyKind::Number, "положение, y (на север)", "250")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m"),
     &Point::y},
});

// kind is a Name and not a Choice, so other wordings than the listed ones are accepted. The range
// limits coordinates; a row has no field for a count, so the minimum of three points stands only
// in the meaning's text.
inline constexpr auto kZoneKeys = std::to_array<KeyRow<Zone>>({
    {key("zone", "name", KeyKind::Name, "название зоны", "\"СЗЗ котельной\""), &Zone::name},
    {key("zone", "kind", KeyKind::Name, "вид: \"СЗЗ\", \"жилая зона\", \"граница предприятия\" или иной", "\"СЗЗ\""),
     &Zone::kind},
    {key("zone", "polygon", KeyKind::Pairs, "контур: [[x, y], ...], не меньше трех точек",
         "[[-300, -300], [300, -300], [300, 300], [-300, 300]]")
         .in(-kAnyCoordinate, kAnyCoordinate)
         .with_unit("m"),
     &Zone::polygon},
});

// The keys of a wind's inline table (both needed: the reader says so in one line).
inline constexpr auto kWindKeys = std::to_array<KeyRow<Wind>>({
    {key("wind", "from", KeyKind::Number, "", "").in(0, 360).with_unit("°").optional(), &Wind::from},
    {key("wind", "speed", KeyKind::Number, "", "").above(0, 100).with_unit("m/s").optional(), &Wind::speed},
});

}  // namespace km::site
