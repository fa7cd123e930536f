/*
 * Turns one site result into four texts: two CSV tables, a Russian summary and a line of JSON. All
 * are built in memory and returned; nothing is written to disk here. They rely on shared orders in
 * the result: the layers, the grid maxima and each point's values run in parallel, and a
 * contribution names its source by an index into r.sources. The CSV tables and the summary print
 * their measured values through num, the JSON passes calculated ones through finite.
 */
#include "cases/site_outputs.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace km {
namespace {

using Json = nlohmann::ordered_json;
// Fixed, so the header and the rows of points.csv agree on the width however many contributions a
// point has. Each one takes two columns, which makes ten per layer.
constexpr std::size_t kContributionColumns = 5;

// A NaN or infinity becomes 0, since JSON has no such numbers (the library would write null) and a
// CSV reader would meet "nan" in a number column.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Seven significant digits: far finer than the methods are exact.
std::string num(double v) {
  char buf[32];
  // to_chars writes no closing zero, so the string is built from the range. It also ignores the
  // locale, so the point never turns into a comma that would split a CSV field; 12345678 gives
  // "1.234568e+07".
  const auto end = std::to_chars(buf, buf + sizeof buf, finite(v), std::chars_format::general, 7).ptr;
  return std::string(buf, end);
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv_text(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Four columns per layer, in the order in which both CSV writers put the values; a change here
// needs the same change there. Layer 0301 gives
// ",0301_c,0301_c_pdk,0301_wind_from,0301_wind_speed", with the leading comma so that it follows
// the fixed columns directly.
std::string layer_columns(const site::SiteResult& r) {
  std::string h;
  for (const site::Layer& l : r.layers)
    for (const char* what : {"c", "c_pdk", "wind_from", "wind_speed"}) {
      h += ',';
      h += csv_text(l.code + "_" + what);
    }
  return h;
}

}  // namespace

// The same spellings that the site reader accepts for `method`.
const char* method_name(site::Method method) { return method == site::Method::Ond86 ? "ОНД-86" : "МРР-2017"; }

std::string site_field_csv(const site::SiteResult& r) {
  std::string out = "x,y" + layer_columns(r) + "\n";
  // An estimate that spares repeated growth on large grids: 16 bytes for the coordinates and 40
  // per layer at each node. A longer row still fits, as the string grows when needed.
  out.reserve(out.size() + r.grid.nodes() * (16 + 40 * r.layers.size()));
  for (int j = 0; j < r.grid.ny; ++j)
    for (int i = 0; i < r.grid.nx; ++i) {
      // x runs fastest, so the nx nodes of the first y come first; the index finds the node in
      // each layer's flat arrays.
      const std::size_t at = r.grid.index(i, j);
      out += num(r.grid.x(i));
      out += ',';
      out += num(r.grid.y(j));
      for (const site::Layer& l : r.layers) {
        out += ',' + num(l.c[at]) + ',' + num(l.c_pdk[at]) + ',' + num(l.wind_from[at]) + ',' + num(l.wind_speed[at]);
      }
      out += '\n';
    }
  return out;
}

std::string site_points_csv(const site::SiteResult& r) {
  std::string out = "name,x,y" + layer_columns(r);
  // These columns follow the value columns of all layers, which is why the rows below go through
  // p.values twice.
  for (const site::Layer& l : r.layers)
    for (std::size_t k = 1; k <= kContributionColumns; ++k)
      for (const char* what : {"_source", "_c"}) {
        out += ',';
        out += csv_text(l.code + what + std::to_string(k));
      }
  out += "\n";
  for (const site::PointResult& p : r.points) {
    out += csv_text(p.name) + "," + num(p.x) + "," + num(p.y);
    for (const site::PointValue& v : p.values)
      for (double value : {v.c, v.c_pdk, v.wind_from, v.wind_speed}) {
        out += ',';
        out += num(value);
      }
    for (const site::PointValue& v : p.values)
      for (std::size_t k = 0; k < kContributionColumns; ++k) {
        // The first five contributions are written and the rest left out. A missing one leaves two
        // empty fields: with two contributions, three pairs of empty fields follow.
        if (k < v.contributions.size()) {
          (out += ',').append(csv_text(r.sources[v.contributions[k].source].name)) += ',';
          out += num(v.contributions[k].c);
        } else {
          out += ",,";
        }
      }
    out += "\n";
  }
  return out;
}

std::string site_summary_text(const site::SiteInputs& in, const site::SiteResult& r) {
  std::string out;
  out += "Площадка: " + (r.name.empty() ? std::string("(без названия)") : r.name) + "\n";
  out += std::string("Методика: ") + method_name(r.method) + "\n";
  if (in.wind)
    out += "Ветер задан: откуда " + num(in.wind->from) + "°, " + num(in.wind->speed) + " м/с\n";
  else
    out += "Наихудший ветер: все направления, скорости от 0.5 до " + num(in.u_max) +
           " м/с и опасные скорости источников\n";
  out += "Источников: " + std::to_string(r.sources.size()) + "; сетка " + std::to_string(r.grid.nx) + " × " +
         std::to_string(r.grid.ny) + " узлов, шаг " + num(r.grid.step) + " м, от (" + num(r.grid.x0) + ", " +
         num(r.grid.y0) + ") до (" + num(r.grid.x(r.grid.nx - 1)) + ", " + num(r.grid.y(r.grid.ny - 1)) + ")\n";
  out += "Фон добавлен как постоянная величина (вклад самих источников из фона не исключается)\n";
  out += "\nНаибольшие значения на сетке:\n";
  // One index serves the layer and its maximum, so r.grid_max needs an entry for each layer in the
  // same order.
  for (std::size_t l = 0; l < r.layers.size(); ++l) {
    const site::Layer& layer = r.layers[l];
    const site::GridMaximum& m = r.grid_max[l];
    // A group is given only as a share of the limits; a single substance gets its concentration as
    // well.
    if (layer.group)
      out += "  " + layer.code + " (группа " + layer.name + "): " + num(m.c_pdk) + " долей ПДК";
    else
      out += "  " + layer.code + " " + layer.name + ": " + num(m.c) + " мг/м³ = " + num(m.c_pdk) + " ПДК";
    out += " в (" + num(m.x) + ", " + num(m.y) + "), ветер откуда " + num(m.wind_from) + "°, " + num(m.wind_speed) +
           " м/с\n";
  }
  if (!r.points.empty()) out += "\nКонтрольные точки:\n";
  for (const site::PointResult& p : r.points) {
    out += "  " + p.name + " (" + num(p.x) + ", " + num(p.y) + "):\n";
    for (std::size_t l = 0; l < p.values.size(); ++l) {
      const site::PointValue& v = p.values[l];
      if (r.layers[l].group)
        out += "    " + v.code + ": " + num(v.c_pdk) + " долей ПДК";
      else
        out += "    " + v.code + ": " + num(v.c) + " мг/м³ = " + num(v.c_pdk) + " ПДК";
      out += ", ветер откуда " + num(v.wind_from) + "°, " + num(v.wind_speed) + " м/с";
      if (!v.contributions.empty()) {
        out += "; вклады:";
        for (const site::Contribution& c : v.contributions)
          out += " " + r.sources[c.source].name + " " + num(c.c) + ";";
        // Drops the ";" after the last contribution; the list is not empty here, so that is the
        // last character.
        out.pop_back();
      }
      out += "\n";
    }
  }
  return out;
}

std::string site_json_line(const site::SiteInputs& in, const site::SiteResult& r, const std::string& name) {
  // ordered_json keeps the order of insertion, so the assignments below set the order of the keys
  // in the output.
  Json s;
  s["name"] = r.name;
  s["case"] = name;
  s["method"] = method_name(r.method);
  s["fixed_wind"] = r.fixed_wind;
  // The key is there only when the inputs give a wind; otherwise it is left out, not null.
  if (in.wind) s["wind"] = {{"from", in.wind->from}, {"speed", in.wind->speed}};
  s["u_max"] = in.u_max;
  s["grid"] = {{"x0", r.grid.x0}, {"y0", r.grid.y0}, {"step", r.grid.step}, {"nx", r.grid.nx}, {"ny", r.grid.ny}};
  // Started as an array, so an empty list comes out as [] and not as null.
  Json substances = Json::array();
  for (const site::Substance& sub : in.substances)
    substances.push_back(
        {{"code", sub.code}, {"name", sub.name}, {"pdk", sub.pdk}, {"F", sub.F}, {"background", sub.background}});
  s["substances"] = substances;
  Json groups = Json::array();
  for (const site::Group& g : in.groups) groups.push_back({{"code", g.code}, {"substances", g.substances}});
  s["groups"] = groups;
  Json sources = Json::array();
  for (const site::SourceResult& src : r.sources) {
    // Keyed by substance code; a source without substances gives {}.
    Json per = Json::object();
    for (const site::SourceSubstance& ss : src.substances)
      per[ss.code] = {{"M", finite(ss.M)}, {"cm", finite(ss.cm)}, {"xm", finite(ss.xm)}, {"um", finite(ss.um)}};
    sources.push_back({{"name", src.name}, {"x", src.x}, {"y", src.y}, {"hot", src.hot}, {"substances", per}});
  }
  s["sources"] = sources;
  Json points = Json::array();
  for (const site::PointResult& p : r.points) {
    Json per = Json::object();
    for (const site::PointValue& v : p.values) {
      Json contributions = Json::array();
      for (const site::Contribution& c : v.contributions)
        contributions.push_back({{"source", r.sources[c.source].name}, {"c", finite(c.c)}});
      per[v.code] = {{"c", finite(v.c)},
                     {"c_pdk", finite(v.c_pdk)},
                     {"wind_from", finite(v.wind_from)},
                     {"wind_speed", finite(v.wind_speed)},
                     {"contributions", contributions}};
    }
    points.push_back({{"name", p.name}, {"x", p.x}, {"y", p.y}, {"substances", per}});
  }
  s["points"] = points;
  Json maxima = Json::object();
  for (const site::GridMaximum& m : r.grid_max)
    maxima[m.code] = {{"c", finite(m.c)}, {"c_pdk", finite(m.c_pdk)},         {"x", m.x},
                      {"y", m.y},         {"wind_from", finite(m.wind_from)}, {"wind_speed", finite(m.wind_speed)}};
  s["grid_max"] = maxima;
  Json out;
  out["site"] = s;
  // Indent -1 keeps the object on one line, and `false` leaves Cyrillic text unescaped. With
  // `replace`, bytes that are not valid UTF-8 become the replacement character, where the default
  // handler would throw.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace km
