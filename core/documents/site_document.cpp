/*
 * Builds the report on the dispersion of a site's emissions as a Document. site_document calls one
 * function for each part, and each appends to the same Document, so the order of the calls is the
 * order on paper. The inputs supply what the user typed, and the result supplies what was
 * calculated; sources in the two are matched by their index, and substances by their code.
 * Sections 1 to 6 carry their numbers in the text, while later ones are counted as they appear.
 * Maps come last before the signatures, as drawings or as PNG pictures.
 */
#include "core/documents/site_document.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>

#include "core/documents/document_parts.h"
#include "core/documents/site_document_parts.h"
#include "core/site/method_names.h"
#include "core/text/number_text.h"

namespace km {
namespace {

using namespace site_text;

// Seconds in an hour and grams in a tonne: t/year from g/s and hours a year.
constexpr double kSecondsPerHour = 3600, kGramsPerTonne = 1e6;

// Above this many items a map goes into the PDF as its PNG: cairo writes a
// map's shape into a PDF in about 20 µs, a page's picture in about 15 ms.
constexpr std::size_t kMostVectorItems = 2000;

// Point leaves the switch and shares the final return, which also gives a value outside the
// enumeration a text. With no default label, a compiler can warn when a new kind is not handled.
const char* kind_text(site::SourceKind kind) {
  switch (kind) {
    case site::SourceKind::Area: return "площадной";
    case site::SourceKind::Line: return "линейный";
    case site::SourceKind::Point: break;
  }
  return "точечный";
}

// Fills the title and the facts, not the blocks, so it does not affect the numbering or order of
// the sections.
void title_block(Document& d, const site::SiteInputs& in, const DocumentInfo& info) {
  const site::SiteImprint& imprint = in.imprint;
  d.title = "Расчет рассеивания выбросов загрязняющих веществ в атмосферном воздухе";
  d.subtitle = in.name;
  // The site's name stands in for a missing object name. It gets a line of its own further down
  // only when an object was given, so the same name is not printed twice.
  d.facts.push_back({"Объект", imprint.object.empty() ? in.name : imprint.object});
  // The pairs hold references into the imprint, so no string is copied until a fact is made.
  // Fields left empty produce no line.
  for (const auto& [what, value] : {std::pair<const char*, const std::string&>{"Организация", imprint.organisation},
                                    {"Шифр проекта", imprint.project},
                                    {"Стадия", imprint.stage}})
    if (!value.empty()) d.facts.push_back({what, value});
  if (!imprint.object.empty() && !in.name.empty()) d.facts.push_back({"Площадка", in.name});
  d.facts.push_back({"Методика", site::method_name(in.method)});
  d.facts.push_back({"Дата", info.date_time});
  d.facts.push_back({"Программа", "КАРМИТАС " + info.version});
}

// Apart from the method's act, the wind and u*, these rules are fixed sentences rather than
// something read from the calculation. Whoever changes a rule in the calculation must change its
// sentence here as well.
void method_section(Document& d, const site::SiteInputs& in, const site::SiteResult& r) {
  d.blocks.push_back(Heading{"1. Методика расчета"});
  d.blocks.push_back(Paragraph{site::method_act(in.method)});
  d.blocks.push_back(Paragraph{"Правила, которые применяет расчет:"});
  // A given wind and the search for the worst wind exclude each other, so exactly one of the two
  // sentences is printed. The upper speed of the search comes from the result.
  if (in.wind)
    d.blocks.push_back(Paragraph{"— ветер задан: откуда " + degrees(in.wind->from) + "°, " + speed(in.wind->speed) +
                                 " м/с; в каждой точке значение при этом ветре;"});
  else
    d.blocks.push_back(Paragraph{
        "— в каждом узле сетки, контрольной точке и точке зоны ищется наихудший ветер: все направления и скорости "
        "от 0.5 м/с до u* = " +
        plain(r.u_max) + " м/с включительно; источник, у которого uм выше u*, рассчитывается при скоростях до u*;"});
  // The two formulas for the reduced background meet at c = 2·cф, where 1 − 0.4·2 = 0.2, so there
  // is no jump between them.
  d.blocks.push_back(Paragraph{
      "— фон прибавляется к концентрации от источников площадки; фон по направлениям: при скорости ветра до 2 м/с "
      "фон штиля, выше — фон сектора, откуда дует ветер (С 315°–45°, В 45°–135°, Ю 135°–225°, З 225°–315°); если "
      "фон включает источники площадки, их вклад исключается: c′ф = cф·(1 − 0.4·c/cф) при c ≤ 2·cф, c′ф = 0.2·cф при "
      "c > 2·cф;"});
  d.blocks.push_back(Paragraph{
      "— группа суммации: сумма долей ПДК её веществ (с их фоном), деленная на коэффициент неполной суммации;"});
  d.blocks.push_back(Paragraph{"— высота источника ниже 2 м принимается равной 2 м;"});
  d.blocks.push_back(Paragraph{
      "— источник, газ которого теплее воздуха менее чем на 0.5 °C или у которого f ≥ 100 (или без выхода газа), "
      "считается холодным и рассчитывается по формулам холодного выброса;"});
  d.blocks.push_back(Paragraph{
      "— площадной и линейный источники — прямоугольники по осевой линии и ширине, выброс распределен по площади "
      "равномерно."});
}

// A, η and the air temperature are printed from the inputs, but u* and the grid from the result,
// so the table shows the values the calculation ended up with. Nodes count from zero, which is why
// the north-eastern one is nx − 1, ny − 1.
void climate_section(Document& d, const site::SiteInputs& in, const site::SiteResult& r) {
  d.blocks.push_back(Heading{"2. Климат и площадка"});
  Table t;
  t.header = {"Величина", "Обозначение", "Значение", "Единица"};
  t.numeric = {false, false, true, false};
  t.rows = {{"Коэффициент стратификации атмосферы", "A", plain(in.A), ""},
            {"Коэффициент рельефа местности", "η", plain(in.eta), ""},
            {"Температура наружного воздуха", "Tв", plain(in.Tv), "°C"},
            {"Скорость ветра, повторяемость превышения которой 5 %", "u*", plain(r.u_max), "м/с"},
            {"Сетка: юго-западный узел", "x0, y0", plain(r.grid.x0) + ", " + plain(r.grid.y0), "м"},
            {"Сетка: шаг", "Δ", plain(r.grid.step), "м"},
            {"Сетка: узлов", "nx × ny", std::to_string(r.grid.nx) + " × " + std::to_string(r.grid.ny), ""},
            {"Сетка: северо-восточный узел", "x, y",
             plain(r.grid.x(r.grid.nx - 1)) + ", " + plain(r.grid.y(r.grid.ny - 1)), "м"}};
  d.blocks.push_back(t);
  std::string coordinates =
      "Координаты — метры в системе площадки: x на восток, y на север; направление ветра — откуда он дует, градусы по "
      "часовой стрелке от севера.";
  // The origin is mentioned only together with a named coordinate system, since its two numbers
  // mean nothing to a reader without one.
  if (!in.crs.empty()) {
    coordinates += " Система координат " + in.crs;
    if (in.origin)
      coordinates += ", точка (0, 0) площадки — (" + plain((*in.origin)[0]) + ", " + plain((*in.origin)[1]) + ")";
    coordinates += ".";
  }
  d.blocks.push_back(Paragraph{coordinates});
}

// With sectors, s.background is the value for calm and the four directions follow it; without them
// it is the single value for all winds. The result may thus be a phrase, so its column is not
// marked numeric.
std::string background_text(const site::Substance& s) {
  if (!s.background_sectors) return plain(s.background);
  const site::BackgroundSectors& b = *s.background_sectors;
  return "штиль " + plain(s.background) + "; С " + plain(b.N) + "; В " + plain(b.E) + "; Ю " + plain(b.S) + "; З " +
         plain(b.W);
}

void substances_section(Document& d, const site::SiteInputs& in) {
  d.blocks.push_back(Heading{"3. Вещества"});
  Table t;
  t.header = {"Код", "Наименование", "ПДК м.р., мг/м³", "F", "Фон, мг/м³", "Фон включает источники площадки"};
  t.numeric = {false, false, true, true, false, false};
  for (const site::Substance& s : in.substances)
    t.rows.push_back({s.code, s.name, plain(s.pdk), plain(s.F), background_text(s),
                      s.background_includes_site ? "да (вклад исключается)" : "нет"});
  d.blocks.push_back(t);
  // The groups' table is left out entirely when there are none, so anything added to this section
  // for all sites must go before this return.
  if (in.groups.empty()) return;
  Table g;
  g.header = {"Группа суммации", "Вещества", "Коэффициент неполной суммации"};
  g.numeric = {false, false, true};
  for (const site::Group& group : in.groups) {
    std::string members;
    // Joins the members as "code (name) + code (name)". A code that is not among the substances is
    // still printed, just without a name.
    for (const std::string& code : group.substances) {
      if (!members.empty()) members += " + ";
      members += code;
      for (const site::Substance& s : in.substances)
        if (s.code == code) members += " (" + s.name + ")";
    }
    g.rows.push_back({group.code, members, plain(group.coefficient)});
  }
  d.blocks.push_back(g);
}

// Writes two tables: the sources with their geometry and gas, then one row for each substance that
// a source emits.
void sources_section(Document& d, const site::SiteInputs& in, const site::SiteResult& r) {
  d.blocks.push_back(Heading{"4. Параметры источников"});
  // A first pass over all sources decides which optional columns exist. The header and every row
  // below test the same flags, and this keeps cells under their headings.
  bool rectangles = false, own_eta = false, hours = false;
  for (const site::Source& s : in.sources) {
    rectangles = rectangles || s.kind != site::SourceKind::Point;
    own_eta = own_eta || s.eta.has_value();
    hours = hours || s.hours.has_value();
  }
  Table t;
  t.header = {"№", "Источник", "Тип", "x, м", "y, м"};
  if (rectangles) t.header.insert(t.header.end(), {"x1, м", "y1, м", "x2, м", "y2, м", "Ширина, м"});
  t.header.insert(t.header.end(), {"H, м", "D, м", "w0, м/с", "V1, м³/с", "Tг, °C", "ΔT, °C", "Выброс"});
  if (own_eta) t.header.push_back("η");
  // All columns start as numeric and the few textual ones are then cleared, so the optional
  // columns need no flags of their own.
  t.numeric.assign(t.header.size(), true);
  t.numeric[1] = t.numeric[2] = false;
  // The column "Выброс" is last, or last but one when η follows it. With every optional column
  // there are 18, and 18 − 2 = 16 is its index.
  t.numeric[t.header.size() - (own_eta ? 2 : 1)] = false;
  for (std::size_t k = 0; k < in.sources.size(); ++k) {
    const site::Source& s = in.sources[k];
    // The calculation decides whether a source is hot, and its sources are matched by position.
    // The size check covers a result with fewer sources; those beyond its end are printed as cold.
    const bool hot = k < r.sources.size() && r.sources[k].hot;
    // Volume flow is the area of the round mouth times the gas speed: D = 1 m and w0 = 10 m/s give
    // about 7.85 m³/s.
    const double V1 = std::numbers::pi * s.D * s.D / 4 * s.w0;
    // A point source's place as typed; an area's or a line's centre, worked
    // out from its ends, rounded as coordinates are.
    const auto place = [&](double v) {
      return s.kind == site::SourceKind::Point ? plain(v) : rounded_short(v, Rounded::Coordinate);
    };
    std::vector<std::string> row = {std::to_string(k + 1), s.name, kind_text(s.kind), place(s.x), place(s.y)};
    if (rectangles) {
      if (s.kind == site::SourceKind::Point)
        row.insert(row.end(), {"—", "—", "—", "—", "—"});
      else
        row.insert(row.end(), {plain(s.x1), plain(s.y1), plain(s.x2), plain(s.y2), plain(s.width)});
    }
    row.insert(row.end(), {plain(s.H), plain(s.D), plain(s.w0), concentration(V1), plain(s.Tg),
                           rounded_short(s.Tg - in.Tv, Rounded::Coordinate), hot ? "нагретый" : "холодный"});
    // Once any source has its own η, the column is shown for all, and those without one show the
    // site's common value.
    if (own_eta) row.push_back(s.eta ? plain(*s.eta) : plain(in.eta));
    t.rows.push_back(std::move(row));
  }
  d.blocks.push_back(t);

  Table e;
  e.header = {"№", "Источник", "Код", "Вещество", "M, г/с"};
  if (hours) e.header.insert(e.header.end(), {"Часов в год", "M, т/год"});
  e.numeric = {true, false, false, false, true, true, true};
  // Seven flags are listed for the widest form; this cuts them to five when the two columns for
  // hours are absent.
  e.numeric.resize(e.header.size());
  for (std::size_t k = 0; k < in.sources.size(); ++k) {
    const site::Source& s = in.sources[k];
    for (const site::Emission& em : s.emissions) {
      std::string name;
      for (const site::Substance& sub : in.substances)
        if (sub.code == em.code) name = sub.name;
      std::vector<std::string> row = {std::to_string(k + 1), s.name, em.code, name, rate(em.rate)};
      // Hours may be known for some sources only. The others get two dashes, so that every row
      // keeps the same number of cells. As an example, 2 g/s over 5000 h gives 2 · 5000 · 3600 /
      // 10⁶ = 36 t.
      if (hours && s.hours)
        row.insert(row.end(), {plain(*s.hours), rate(em.rate * *s.hours * kSecondsPerHour / kGramsPerTonne)});
      else if (hours)
        row.insert(row.end(), {"—", "—"});
      e.rows.push_back(std::move(row));
    }
  }
  d.blocks.push_back(
      Paragraph{"Выбросы источников" + std::string(hours ? " (т/год — при заданном числе часов работы в год):" : ":")});
  d.blocks.push_back(e);
}

// Lists each source as if it were alone on the site, one row per substance, with s.cm also divided
// by the substance's limit.
void alone_section(Document& d, const site::SiteResult& r) {
  d.blocks.push_back(Heading{"5. Каждый источник отдельно при опасной скорости ветра"});
  Table t;
  t.header = {"№", "Источник", "Код", "M, г/с", "cм, мг/м³", "cм, доли ПДК", "xм, м", "uм, м/с", "Оценка"};
  t.numeric = {true, false, false, true, true, true, true, true, false};
  for (std::size_t k = 0; k < r.sources.size(); ++k)
    for (const site::SourceSubstance& s : r.sources[k].substances) {
      // The limit is taken from the layer with the same code, skipping layers of groups. If none
      // is found, it stays zero and the share becomes NAN, which avoids a division by zero.
      double pdk = 0;
      for (const site::Layer& l : r.layers)
        if (!l.group && l.code == s.code) pdk = l.pdk;
      const double c_pdk = pdk > 0 ? s.cm / pdk : NAN;
      const bool over = over_limit(c_pdk);
      t.rows.push_back({std::to_string(k + 1), r.sources[k].name, s.code, rate(s.M), concentration(s.cm), share(c_pdk),
                        plain(std::round(s.xm * 10) / 10), speed(s.um), over ? std::string(kExceedance) : ""});
      // over holds one list of flags per row, as wide as the header, and has to grow together with
      // rows. Only the concentration, its share and the verdict are flagged, at indexes 4, 5 and
      // 8.
      std::vector<bool> marks(t.header.size(), false);
      marks[4] = marks[5] = marks[8] = over;
      t.over.push_back(std::move(marks));
    }
  d.blocks.push_back(t);
}

// Sections 6 onwards: the grid maxima with and without background, then zones and control points
// if there are any, then the conclusions. Remarks about the grid's edge are set as notes.
void results_sections(Document& d, const site::SiteResult& r) {
  d.blocks.push_back(Heading{"6. Наибольшие концентрации на сетке"});
  d.blocks.push_back(Paragraph{"С фоном (c — суммарная концентрация; группа — в долях ПДК):"});
  d.blocks.push_back(grid_maxima_table(r));
  d.blocks.push_back(Paragraph{"Без фона (только источники площадки):"});
  d.blocks.push_back(own_maxima_table(r));
  // Zones and points take a number only when they are present, so the conclusions are section 7
  // without either, 8 with one and 9 with both.
  int section = 7;
  if (!r.zones.empty()) {
    d.blocks.push_back(Heading{std::to_string(section++) + ". Зоны: на границе и внутри (с фоном)"});
    d.blocks.push_back(zones_table(r));
  }
  if (!r.points.empty()) {
    d.blocks.push_back(Heading{std::to_string(section++) + ". Контрольные точки (с фоном)"});
    d.blocks.push_back(points_table(r));
  }
  d.blocks.push_back(Heading{std::to_string(section++) + ". Выводы"});
  for (std::string& text : site_conclusions(r)) d.blocks.push_back(Paragraph{std::move(text)});
  for (std::string& text : grid_edge_notes(r)) d.blocks.push_back(Paragraph{std::move(text), true});
}

// The size in points of a page drawn as `figure` or else as `png` (from its
// header): A4's long side across its wider side.
PagePicture map_page(std::string caption, const std::string& png, std::shared_ptr<const MapFigure> figure) {
  // A4 in points. The landscape size set here remains when neither source below yields a usable
  // width and height.
  constexpr double kA4Long = 841.89, kA4Short = 595.276;
  PagePicture p{std::move(caption), png, kA4Long, kA4Short, figure};
  // A figure takes precedence over the PNG for the page's size. A landscape of 1600 × 1200 gives
  // 841.89 × 631.42 points, and a portrait of 1200 × 1600 gives the same two numbers swapped.
  if (figure != nullptr) {
    if (figure->width > 0 && figure->height > 0) {
      const double w = figure->width, h = figure->height;
      p.width = w >= h ? kA4Long : kA4Long * w / h;
      p.height = w >= h ? kA4Long * h / w : kA4Long;
    }
  } else if (png.size() >= 24) {
    // Reads four bytes as a big-endian number. A PNG starts with an 8-byte signature, then the
    // length and type of the IHDR chunk, so the width is at 16 and the height at 20; hence the
    // need for at least 24 bytes.
    const auto word = [&](std::size_t at) {
      return static_cast<double>(
          static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
          static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]));
    };
    const double w = word(16), h = word(20);
    if (w > 0 && h > 0) {
      p.width = w >= h ? kA4Long : kA4Long * w / h;
      p.height = w >= h ? kA4Long * h / w : kA4Long;
    }
  }
  return p;
}

// Returns a pointer into the caller's list, valid while that list is unchanged, or null when no
// file has this name.
const OutputFile* find_file(const std::vector<OutputFile>& files, const std::string& name) {
  for (const OutputFile& f : files)
    if (f.name == name) return &f;
  return nullptr;
}

void maps_section(Document& d, const site::SiteResult& r, const std::vector<OutputFile>& maps,
                  const std::vector<SiteMapFigure>& figures) {
  // Adds a page for one map if a finished PNG or a laid-out figure exists under that name, and
  // nothing if both are missing. The names built below must therefore match those given to the
  // files and figures exactly.
  const auto add = [&](const std::string& name, const std::string& caption) {
    const OutputFile* png = find_file(maps, name);
    const SiteMapFigure* laid = nullptr;
    for (const SiteMapFigure& f : figures)
      if (f.png_name == name && f.figure != nullptr) laid = &f;
    if (png == nullptr && laid == nullptr) return;
    PagePicture page =
        map_page(caption, png != nullptr ? png->bytes : std::string(), laid != nullptr ? laid->figure : nullptr);
    // A map of more than 2000 items gives up its vector form when a later PNG can replace it;
    // without one it stays a vector whatever its size. This must follow map_page, which has
    // already taken the page's proportions from the figure.
    if (laid != nullptr && laid->png_later && laid->figure->items.size() > kMostVectorItems) {
      page.figure = nullptr;
      page.png_later = laid->png_later;
    }
    d.blocks.push_back(std::move(page));
  };
  // Each layer may have two maps, in total and from the site's sources alone. The first caption
  // mentions the background only if the layer has one, either as a single value or by sector.
  for (const site::Layer& layer : r.layers) {
    const bool background = layer.background > 0 || layer.background_by_sector;
    add("map-" + layer.code + ".png", "Карта: " + layer_title(layer) + (background ? " — с фоном" : ""));
    add("map-" + layer.code + "-sources.png", "Карта: " + layer_title(layer) + " — без фона (источники площадки)");
  }
}

// The names come from the imprint; a field left empty still leaves its line to sign on.
void signatures(Document& d, const site::SiteImprint& imprint, const DocumentInfo& info) {
  d.blocks.push_back(Heading{"Подписи"});
  constexpr const char* kLine = "______________________";
  d.blocks.push_back(Paragraph{"Составил:   " + std::string(kLine) + "   " + imprint.author});
  d.blocks.push_back(Paragraph{"Проверил:   " + std::string(kLine) + "   " + imprint.checked});
  d.blocks.push_back(Paragraph{"Дата:   " + info.date_time});
}

}  // namespace

// maps and figures may both be empty, in which case the report simply has no map pages.
Document site_document(const site::SiteInputs& in, const site::SiteResult& r, const DocumentInfo& info,
                       const std::vector<OutputFile>& maps, const std::vector<SiteMapFigure>& figures) {
  Document d;
  title_block(d, in, info);
  method_section(d, in, r);
  climate_section(d, in, r);
  substances_section(d, in);
  // The wide tables of sources start here, so the pages turn to landscape. Nothing turns them
  // back, and everything to the end, signatures included, stays in that orientation.
  d.blocks.push_back(PageOrientation{true});
  sources_section(d, in, r);
  alone_section(d, r);
  results_sections(d, r);
  maps_section(d, r, maps, figures);
  signatures(d, in.imprint, info);
  return d;
}

}  // namespace km
