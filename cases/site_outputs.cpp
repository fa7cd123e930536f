/*
 * Turns a computed site result into text: CSV tables, a Russian summary for people and one line of
 * JSON. The tables and the summary pass their numbers through rounding helpers that choose the
 * digits by the kind of quantity, and `concentration_of` picks that kind by whether a layer is a
 * substance or a group. The JSON keeps full digits and sends its computed values through `finite`.
 * Per-layer lists (a point's values, a zone's layers, the grid maxima) are matched to `r.layers`
 * by index in the tables and the summary, so they must keep its order. The inputs supply the set
 * wind and the backgrounds.
 */
#include "cases/site_outputs.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/site/method_names.h"
#include "core/text/number_text.h"

namespace km {
namespace {

using Json = nlohmann::ordered_json;
// Contribution pairs per layer in points.csv. The header and the rows both loop to this number, so
// the two stay aligned when it changes.
constexpr std::size_t kContributionColumns = 5;

// JSON has no NaN or infinity, and the library would write them as null; a 0 keeps the field a
// number for whoever reads it.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

// The tables and the summary round for people (the JSON keeps every digit):
// a concentration to 4 significant digits, a share of the ПДК to 0.001, a
// direction to 1°, a speed to 0.1 m/s, a coordinate or a length to 7
// significant digits.
std::string num(double v) { return rounded(v, Rounded::Coordinate); }
std::string share(double v) { return rounded(v, Rounded::Share); }
std::string degrees(double v) { return rounded(v, Rounded::Direction); }
std::string speed(double v) { return rounded(v, Rounded::Speed); }

// A layer's c and c_sources: mg/m³ of a substance, ПДК shares of a group.
Rounded concentration_of(const site::Layer& layer) { return layer.group ? Rounded::Share : Rounded::Concentration; }
std::string concentration(const site::Layer& layer, double v) { return rounded(v, concentration_of(layer)); }
std::string mg(double v) { return rounded(v, Rounded::Concentration); }

// One CSV row's value columns of a layer: c, c_sources, c_pdk, wind_from, wind_speed.
void append_values(std::string& out, const site::Layer& layer, double c, double c_sources, double c_pdk,
                   double wind_from, double wind_speed) {
  // Both c and c_sources follow the layer's kind, while c_pdk is a share for substances and groups
  // alike. Each value brings its own comma in front, so the caller must already have written a
  // cell and must not add a comma after it. The order here has to match the names in
  // `layer_columns`.
  const Rounded c_rounding = concentration_of(layer);
  out += ',';
  append_rounded(out, c, c_rounding);
  out += ',';
  append_rounded(out, c_sources, c_rounding);
  out += ',';
  append_rounded(out, c_pdk, Rounded::Share);
  out += ',';
  append_rounded(out, wind_from, Rounded::Direction);
  out += ',';
  append_rounded(out, wind_speed, Rounded::Speed);
}

// A CSV field: quoted when it holds a comma, a quote or a line end; a text
// that a spreadsheet would run as a formula (a leading =, +, - or @) gets a
// leading apostrophe.
std::string csv_text(const std::string& text) {
  // The apostrophe goes on before the test for quoting, so it ends up inside the quotes: =1,2
  // becomes '=1,2 and then "'=1,2". The empty text is tested first because text[0] is looked at
  // next.
  const std::string s =
      !text.empty() && std::string_view("=+-@").find(text[0]) != std::string_view::npos ? "'" + text : text;
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    // A quote inside a quoted field is doubled, as CSV readers expect: a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The header's counterpart of `append_values`: five names per layer, each with a comma in front.
// The code and the suffix are joined before `csv_text`, so a name that needs quotes is quoted as
// one cell.
std::string layer_columns(const site::SiteResult& r) {
  std::string h;
  for (const site::Layer& l : r.layers)
    for (const char* what : {"c", "c_sources", "c_pdk", "wind_from", "wind_speed"}) {
      h += ',';
      h += csv_text(l.code + "_" + what);
    }
  return h;
}

}  // namespace

Result<void> write_site_field_csv(const site::SiteResult& r,
                                  const std::function<Result<void>(std::string_view)>& write) {
  // 1 MiB. The size is tested after whole rows, so a piece can pass this mark by up to one row;
  // the extra 4096 bytes reserved take up that overrun without a reallocation unless a row is
  // longer.
  constexpr std::size_t kPiece = 1 << 20;
  std::string out = "x,y" + layer_columns(r) + "\n";
  out.reserve(kPiece + 4096);
  // One row per node, with x running fastest. The same index `at` serves every array of every
  // layer, so all of them must be as long as the grid has nodes.
  for (int j = 0; j < r.grid.ny; ++j)
    for (int i = 0; i < r.grid.nx; ++i) {
      const std::size_t at = r.grid.index(i, j);
      append_rounded(out, r.grid.x(i), Rounded::Coordinate);
      out += ',';
      append_rounded(out, r.grid.y(j), Rounded::Coordinate);
      for (const site::Layer& l : r.layers)
        append_values(out, l, l.c[at], l.c_sources[at], l.c_pdk[at], l.wind_from[at], l.wind_speed[at]);
      out += '\n';
      // Tested only after the line end, so each piece handed over holds whole rows.
      if (out.size() >= kPiece) {
        KM_TRY(write(out));
        // The buffer is reused for the next piece; clearing a string in practice keeps its
        // storage.
        out.clear();
      }
    }
  // Hands over the remainder, and for a small grid the whole file. It may be empty when the last
  // row has just filled a piece, so `write` must accept an empty piece.
  return write(out);
}

std::string site_field_csv(const site::SiteResult& r) {
  // The callback only appends and returns success, so there is no failure to pass on and the
  // result is dropped on purpose.
  std::string text;
  (void)write_site_field_csv(r, [&](std::string_view piece) -> Result<void> {
    text.append(piece);
    return {};
  });
  return text;
}

std::string site_points_csv(const site::SiteResult& r) {
  std::string out = "name,x,y" + layer_columns(r);
  // The contribution columns come after the value columns of all the layers, and are numbered from
  // 1: _source1, _c1 up to _source5, _c5.
  for (const site::Layer& l : r.layers)
    for (std::size_t k = 1; k <= kContributionColumns; ++k)
      for (const char* what : {"_source", "_c"}) {
        out += ',';
        out += csv_text(l.code + what + std::to_string(k));
      }
  out += "\n";
  for (const site::PointResult& p : r.points) {
    out += csv_text(p.name) + "," + num(p.x) + "," + num(p.y);
    for (std::size_t l = 0; l < p.values.size(); ++l) {
      const site::PointValue& v = p.values[l];
      append_values(out, r.layers[l], v.c, v.c_sources, v.c_pdk, v.wind_from, v.wind_speed);
    }
    // A second pass over the same values, because the header puts the contributions behind the
    // values of every layer; merging the two loops would shift the columns.
    for (std::size_t l = 0; l < p.values.size(); ++l) {
      const site::PointValue& v = p.values[l];
      for (std::size_t k = 0; k < kContributionColumns; ++k) {
        if (k < v.contributions.size()) {
          (out += ',').append(csv_text(r.sources[v.contributions[k].source].name)) += ',';
          out += concentration(r.layers[l], v.contributions[k].c);
        } else {
          // A missing pair still takes its two cells. With 2 contributions the row gets two filled
          // pairs and three empty ones; contributions past the fifth are left out.
          out += ",,";
        }
      }
    }
    out += "\n";
  }
  return out;
}

namespace {

// The order of the arguments is c, c_pdk, c_sources, unlike `append_values`, where c_sources comes
// second. All are doubles, so a swap would compile. For a group c is not used: its figure is the
// ПДК share alone.
std::string value_text(const site::Layer& layer, double c, double c_pdk, double c_sources) {
  if (layer.group) return share(c_pdk) + " долей ПДК (источники площадки " + share(c_sources) + ")";
  return concentration(layer, c) + " мг/м³ = " + share(c_pdk) + " ПДК (источники площадки " +
         concentration(layer, c_sources) + " мг/м³)";
}

std::string layer_title(const site::Layer& layer) {
  if (!layer.group) return layer.code + " " + layer.name;
  std::string t = layer.code + " (группа " + layer.name;
  // A coefficient of 1 changes nothing in a sum, so it is mentioned only when it differs.
  if (layer.coefficient != 1) t += ", коэффициент неполной суммации " + num(layer.coefficient);
  return t + ")";
}

std::string maximum_line(const site::Layer& layer, const site::GridMaximum& m) {
  return value_text(layer, m.c, m.c_pdk, m.c_sources) + " в (" + num(m.x) + ", " + num(m.y) + "), ветер откуда " +
         degrees(m.wind_from) + "°, " + speed(m.wind_speed) + " м/с";
}

// Lists contributions as "; вклады: A 0.1; B 0.05", ready to follow a value. Each `source` is an
// index into `r.sources`, and the amounts are rounded as the layer's own concentrations are.
std::string contributions_text(const site::SiteResult& r, const site::Layer& layer,
                               const std::vector<site::Contribution>& cs) {
  if (cs.empty()) return "";
  std::string out = "; вклады:";
  for (const site::Contribution& c : cs) out += " " + r.sources[c.source].name + " " + concentration(layer, c.c) + ";";
  // Drops the semicolon after the last item. An empty list must have returned earlier, or this
  // would cut the colon off the heading.
  out.pop_back();
  return out;
}

}  // namespace

std::string site_summary_text(const site::SiteInputs& in, const site::SiteResult& r) {
  std::string out;
  out += "Площадка: " + (r.name.empty() ? std::string("(без названия)") : r.name) + "\n";
  out += std::string("Методика: ") + method_name(r.method) + "\n";
  if (in.wind)
    out += "Ветер задан: откуда " + degrees(in.wind->from) + "°, " + speed(in.wind->speed) + " м/с\n";
  else
    out += "Наихудший ветер: все направления, скорости от 0.5 до u* = " + speed(r.u_max) + " м/с включительно\n";
  // Nodes are numbered from 0, so the far corner is the node nx - 1, ny - 1.
  out += "Источников: " + std::to_string(r.sources.size()) + "; сетка " + std::to_string(r.grid.nx) + " × " +
         std::to_string(r.grid.ny) + " узлов, шаг " + num(r.grid.step) + " м, от (" + num(r.grid.x0) + ", " +
         num(r.grid.y0) + ") до (" + num(r.grid.x(r.grid.nx - 1)) + ", " + num(r.grid.y(r.grid.ny - 1)) + ")\n";
  out +=
      "Высота источника ниже 2 м принимается равной 2 м; источник, газ которого теплее воздуха менее чем на "
      "0.5 °C (или без выхода газа), считается холодным\n";
  for (const site::SourceResult& src : r.sources) {
    std::string notes;
    if (!src.hot) notes += "; холодный выброс";
    if (src.um_above_u_max) notes += "; uм выше u*: считается при скоростях до u*";
    // The length of the centre line, rounded to 0.1 m: ends 50 m apart in both x and y give
    // 70.7107, then 707, then 70.7.
    if (src.kind != site::SourceKind::Point)
      notes += std::string("; ") + (src.kind == site::SourceKind::Line ? "линейный" : "площадной") + " источник " +
               num(std::round(std::hypot(src.x2 - src.x1, src.y2 - src.y1) * 10) / 10) + " × " + num(src.width) + " м";
    // A hot point source within u* has no notes and gets no line; the count above still includes
    // it.
    if (!notes.empty()) out += "  " + src.name + notes + "\n";
  }
  out += "Фон:\n";
  for (const site::Substance& sub : in.substances) {
    out += "  " + sub.code + ": ";
    // With sectors, `background` holds the calm value and the four sectors hold the rest; without
    // them it is the one value for any wind.
    if (sub.background_sectors)
      out += "штиль (до 2 м/с) " + mg(sub.background) + ", С " + mg(sub.background_sectors->N) + ", В " +
             mg(sub.background_sectors->E) + ", Ю " + mg(sub.background_sectors->S) + ", З " +
             mg(sub.background_sectors->W) + " мг/м³ по направлению, откуда дует ветер";
    else
      out += mg(sub.background) + " мг/м³";
    // The figures printed before this are those entered; only the rule is quoted here. Its two
    // branches meet at c = 2·cф: with cф = 0.1 and c = 0.2 the first gives 0.1·(1 − 0.8) = 0.02,
    // which is also 0.2·cф.
    if (sub.background_includes_site)
      out += "; фон включает источники площадки: c′ф = cф·(1 − 0.4·c/cф) при c ≤ 2·cф, c′ф = 0.2·cф при c > 2·cф (" +
             std::string(site::method_name(site::Method::Ond86)) + ")";
    out += "\n";
  }
  out += "\nНаибольшие значения на сетке (между узлами; в скобках лучший узел):\n";
  for (std::size_t l = 0; l < r.layers.size(); ++l) {
    const site::Layer& layer = r.layers[l];
    out += "  " + layer_title(layer) + ": " + maximum_line(layer, r.grid_max[l]) + "\n";
    // The node maxima may be fewer than the layers, so they are tested for; `grid_max` must have
    // an entry for each layer.
    if (l < r.grid_max_node.size()) out += "    (узел: " + maximum_line(layer, r.grid_max_node[l]) + ")\n";
  }
  if (!r.points.empty()) out += "\nКонтрольные точки:\n";
  for (const site::PointResult& p : r.points) {
    out += "  " + p.name + " (" + num(p.x) + ", " + num(p.y) + "):\n";
    for (std::size_t l = 0; l < p.values.size(); ++l) {
      const site::PointValue& v = p.values[l];
      out += "    " + v.code + ": " + value_text(r.layers[l], v.c, v.c_pdk, v.c_sources) + ", ветер откуда " +
             degrees(v.wind_from) + "°, " + speed(v.wind_speed) + " м/с" +
             contributions_text(r, r.layers[l], v.contributions) + "\n";
    }
  }
  if (!r.zones.empty()) out += "\nЗоны:\n";
  for (const site::ZoneResult& z : r.zones) {
    out += "  " + z.name + " (" + z.kind + "):\n";
    for (std::size_t l = 0; l < z.layers.size(); ++l) {
      const site::ZoneLayer& zl = z.layers[l];
      out += "    " + zl.code + " на границе: " + maximum_line(r.layers[l], zl.boundary_max) +
             contributions_text(r, r.layers[l], zl.boundary_max.contributions) + "\n";
      out += "    " + zl.code + " внутри: " + maximum_line(r.layers[l], zl.inside_max) +
             contributions_text(r, r.layers[l], zl.inside_max.contributions) + "\n";
    }
  }
  return out;
}

std::string site_zones_csv(const site::SiteResult& r) {
  std::string out = "zone,kind,code,where,c,c_sources,c_pdk,x,y,wind_from,wind_speed\n";
  for (const site::ZoneResult& z : r.zones)
    for (const site::ZoneLayer& zl : z.layers)
      for (const auto& [where, m] :
           {std::pair<const char*, const site::GridMaximum&>{"boundary", zl.boundary_max}, {"inside", zl.inside_max}}) {
        // The layer's index is the distance of `zl` from the start of the list. That holds only
        // while `zl` is a reference into `z.layers`; iterating by copy would break it.
        const site::Layer& layer = r.layers[static_cast<std::size_t>(&zl - z.layers.data())];
        out += csv_text(z.name) + ',' + csv_text(z.kind) + ',' + csv_text(zl.code) + ',' + where + ',';
        out += concentration(layer, m.c) + ',' + concentration(layer, m.c_sources) + ',' + share(m.c_pdk) + ',' +
               num(m.x) + ',' + num(m.y) + ',' + degrees(m.wind_from) + ',' + speed(m.wind_speed) + '\n';
      }
  return out;
}

std::string site_json_line(const site::SiteInputs& in, const site::SiteResult& r, const std::string& name) {
  // An ordered object keeps the keys in the order they are set below, so moving an assignment
  // changes the written line.
  Json s;
  s["name"] = r.name;
  s["case"] = name;
  s["method"] = method_name(r.method);
  s["fixed_wind"] = r.fixed_wind;
  if (in.wind) s["wind"] = {{"from", in.wind->from}, {"speed", in.wind->speed}};
  s["u_max"] = in.u_max;
  s["grid"] = {{"x0", r.grid.x0}, {"y0", r.grid.y0}, {"step", r.grid.step}, {"nx", r.grid.nx}, {"ny", r.grid.ny}};
  // Made an array explicitly, here and below, because a default Json is null: an empty list must
  // be written as [] and an empty object as {}.
  Json substances = Json::array();
  for (const site::Substance& sub : in.substances)
    substances.push_back(
        {{"code", sub.code}, {"name", sub.name}, {"pdk", sub.pdk}, {"F", sub.F}, {"background", sub.background}});
  s["substances"] = substances;
  Json groups = Json::array();
  for (const site::Group& g : in.groups)
    groups.push_back({{"code", g.code}, {"substances", g.substances}, {"coefficient", finite(g.coefficient)}});
  s["groups"] = groups;
  Json sources = Json::array();
  for (const site::SourceResult& src : r.sources) {
    Json per = Json::object();
    for (const site::SourceSubstance& ss : src.substances)
      per[ss.code] = {{"M", finite(ss.M)}, {"cm", finite(ss.cm)}, {"xm", finite(ss.xm)}, {"um", finite(ss.um)}};
    const char* kind = src.kind == site::SourceKind::Area   ? "area"
                       : src.kind == site::SourceKind::Line ? "line"
                                                            : "point";
    sources.push_back({{"name", src.name},
                       {"x", src.x},
                       {"y", src.y},
                       {"hot", src.hot},
                       {"substances", per},
                       {"kind", kind},
                       {"H", finite(src.H)},
                       {"eta", finite(src.eta)},
                       {"um_above_u_max", src.um_above_u_max}});
  }
  s["sources"] = sources;
  Json points = Json::array();
  for (const site::PointResult& p : r.points) {
    Json per = Json::object();
    for (const site::PointValue& v : p.values) {
      Json contributions = Json::array();
      for (const site::Contribution& c : v.contributions)
        contributions.push_back({{"source", r.sources[c.source].name}, {"c", finite(c.c)}});
      // Keyed by the layer's code, so groups stand beside the substances under "substances". Equal
      // codes would overwrite one another; `contributions` name their sources instead of giving
      // indexes.
      per[v.code] = {{"c", finite(v.c)},
                     {"c_pdk", finite(v.c_pdk)},
                     {"wind_from", finite(v.wind_from)},
                     {"wind_speed", finite(v.wind_speed)},
                     {"contributions", contributions},
                     {"c_sources", finite(v.c_sources)}};
    }
    points.push_back({{"name", p.name}, {"x", p.x}, {"y", p.y}, {"substances", per}});
  }
  s["points"] = points;
  // One shape for every maximum: the grid's, the best node's and those of a zone's boundary and
  // inside.
  const auto maximum = [&](const site::GridMaximum& m) {
    Json contributions = Json::array();
    for (const site::Contribution& c : m.contributions)
      contributions.push_back({{"source", r.sources[c.source].name}, {"c", finite(c.c)}});
    return Json{{"c", finite(m.c)},
                {"c_pdk", finite(m.c_pdk)},
                {"x", finite(m.x)},
                {"y", finite(m.y)},
                {"wind_from", finite(m.wind_from)},
                {"wind_speed", finite(m.wind_speed)},
                {"c_sources", finite(m.c_sources)},
                {"contributions", contributions}};
  };
  Json maxima = Json::object(), nodes = Json::object();
  for (const site::GridMaximum& m : r.grid_max) maxima[m.code] = maximum(m);
  for (const site::GridMaximum& m : r.grid_max_node) nodes[m.code] = maximum(m);
  s["grid_max"] = maxima;
  s["grid_max_node"] = nodes;
  Json zones = Json::array();
  for (const site::ZoneResult& z : r.zones) {
    Json per = Json::object();
    for (const site::ZoneLayer& zl : z.layers)
      per[zl.code] = {{"boundary_max", maximum(zl.boundary_max)}, {"inside_max", maximum(zl.inside_max)}};
    zones.push_back({{"name", z.name}, {"kind", z.kind}, {"substances", per}});
  }
  s["zones"] = zones;
  Json out;
  out["site"] = s;
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace km
