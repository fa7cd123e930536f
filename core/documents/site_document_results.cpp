/*
 * Turns a finished SiteResult into text and tables: number formatting, the results tables, a
 * concluding paragraph per layer and notes on layers that reach the grid's edge. Each table starts
 * from results_table, and each value passes through a Place into add_row, which formats it and
 * marks what is over the limit. Layers are matched by position: index l in the grid maxima, a
 * zone's layers or a point's values refers to r.layers[l]. Nothing is kept between calls, and the
 * result is only read.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/documents/document_parts.h"
#include "core/documents/site_document_parts.h"
#include "core/text/number_text.h"

namespace km {
namespace site_text {

// Small values get more decimals and large ones none: 0.01234 has order -2, so 5 decimals print
// "0.01234"; 12345 has order 4, so the clamp gives 0 decimals and "12345".
std::string concentration(double v) {
  if (!std::isfinite(v)) return "—";
  // Zero must leave before the logarithm, which would be minus infinity and has no int value.
  if (v == 0) return "0";
  // Four significant digits: decimals from the value's order of magnitude.
  const int order = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  const int decimals = std::clamp(3 - order, 0, 12);
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// The format must take exactly one double. Zeros are stripped only after a decimal point, so "100"
// keeps its zeros while "12.0" becomes "12".
std::string trimmed(const char* format, double v) {
  if (!std::isfinite(v)) return "—";
  char text[48];
  std::snprintf(text, sizeof text, format, v);
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  // A small negative such as -0.04 under "%.1f" prints as "-0.0" and is stripped to "-0".
  if (out == "-0") out = "0";
  return out;
}

std::string share(double v) { return std::isfinite(v) ? rounded_short(v, Rounded::Share) : "—"; }

std::string rate(double v) {
  std::string text = concentration(v);
  // This also lets "—" and "0" through unchanged, as neither has a point.
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string plain(double v) {
  if (!std::isfinite(v)) return "—";
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the two ends. The shortest
  // form of a double fits in 32 characters.
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

std::string degrees(double v) { return std::isfinite(v) ? rounded(v, Rounded::Direction) : "—"; }
std::string speed(double v) { return std::isfinite(v) ? rounded_short(v, Rounded::Speed) : "—"; }

std::string layer_title(const site::Layer& layer) {
  if (!layer.group) return layer.code + " " + layer.name;
  std::string t = "группа " + layer.code + ": " + layer.name;
  // The coefficient is named only when it changes the sum, that is, when it is not 1.
  if (layer.coefficient != 1) t += " (коэффициент неполной суммации " + plain(layer.coefficient) + ")";
  return t;
}

}  // namespace site_text

namespace {

using namespace site_text;

// One value at one place: a grid maximum, a zone's, a control point's.
struct Place {
  // The field order matters: place_of and the tables below fill a Place by position.
  double c = 0, c_pdk = 0, x = 0, y = 0, wind_from = 0, wind_speed = 0;
  // Borrowed from the SiteResult, which must outlive the Place; null where no breakdown by source
  // is known.
  const std::vector<site::Contribution>* contributions = nullptr;
};

Place place_of(const site::GridMaximum& m) {
  return {m.c, m.c_pdk, m.x, m.y, m.wind_from, m.wind_speed, &m.contributions};
}

// The five largest contributors as shares of `total` in %.
std::string contributors(const site::SiteResult& r, const std::vector<site::Contribution>* cs, double total) {
  // Written as !(total > 0) so that a NaN total also gives the dash instead of meaningless
  // percentages.
  if (cs == nullptr || cs->empty() || !(total > 0)) return "—";
  std::string out;
  // The list is taken whole and in its given order; the loop neither sorts nor cuts it.
  for (const site::Contribution& c : *cs) {
    // A contribution whose index has no source is left out, and the remaining percentages are not
    // rescaled.
    if (c.source >= r.sources.size()) continue;
    if (!out.empty()) out += "; ";
    // With c = 0.03 of a total of 0.12 this writes "25" and the percent sign.
    out += r.sources[c.source].name + " " + trimmed("%.1f", 100 * c.c / total) + "\u00a0%";  // no break before %
  }
  return out.empty() ? "—" : out;
}

// The columns every table of results shares, after its own leading ones.
const std::vector<std::string> kValueColumns = {
    "c, мг/м³", "c, доли ПДК", "x, м", "y, м", "Ветер откуда, °", "u, м/с", "Вклады источников, % от c", "Оценка"};

// Appends the eight value cells after the caller's leading ones, in the order of kValueColumns. A
// new column has to be added there, here and in the numeric flags of results_table together.
void add_row(Table& t, std::vector<std::string> lead, const site::SiteResult& r, const site::Layer& layer,
             const Place& p) {
  // Taken before the insert, this is the index of the concentration cell whatever the number of
  // leading cells.
  const std::size_t first = lead.size();
  const bool over = over_limit(p.c_pdk);
  // A group has no single concentration in mg/m³, so its cell is a dash. Coordinates are rounded
  // to 0.1 m first, so that plain's shortest digits stay short: 123.456 becomes 123.5.
  lead.insert(lead.end(), {layer.group ? "—" : concentration(p.c), share(p.c_pdk), plain(std::round(p.x * 10) / 10),
                           plain(std::round(p.y * 10) / 10), degrees(p.wind_from), speed(p.wind_speed),
                           contributors(r, p.contributions, p.c), over ? std::string(kExceedance) : ""});
  std::vector<bool> marks(lead.size(), false);
  if (over) {
    // A group's dash is not marked; its share and its assessment are.
    marks[first] = !layer.group;
    marks[first + 1] = true;
    marks.back() = true;
  }
  t.rows.push_back(std::move(lead));
  t.over.push_back(std::move(marks));
}

Table results_table(std::vector<std::string> lead) {
  Table t;
  t.header = lead;
  t.header.insert(t.header.end(), kValueColumns.begin(), kValueColumns.end());
  t.numeric.assign(lead.size(), false);
  t.numeric.insert(t.numeric.end(), {true, true, true, true, true, true, false, false});
  return t;
}

// Null when the layer has no maximum; callers then drop the row or count the grid's share as 0.
const site::GridMaximum* layer_max(const std::vector<site::GridMaximum>& maxima, std::size_t l) {
  return l < maxima.size() ? &maxima[l] : nullptr;
}

// Where a zone's kind puts its worst value that matters: a sanitary zone
// and a works' boundary on the boundary, any other zone inside.
bool judged_on_boundary(const std::string& kind) {
  return kind.find("СЗЗ") != std::string::npos || kind.find("граница") != std::string::npos;
}

// СЗЗ is tested before "граница", so a kind containing both words gets the sanitary zone's
// wording. The first two tests must agree with judged_on_boundary, or the text would name a
// different place from the value.
std::string zone_where(const site::ZoneResult& z) {
  if (z.kind.find("СЗЗ") != std::string::npos) return "на границе СЗЗ «" + z.name + "»";
  if (z.kind.find("граница") != std::string::npos) return "на границе «" + z.name + "» (" + z.kind + ")";
  if (z.kind == "жилая зона") return "в жилой зоне «" + z.name + "»";
  return "в зоне «" + z.name + "»" + (z.kind.empty() ? "" : " (" + z.kind + ")");
}

}  // namespace

Table grid_maxima_table(const site::SiteResult& r) {
  Table t = results_table({"Код", "Вещество или группа"});
  for (std::size_t l = 0; l < r.layers.size(); ++l)
    if (const site::GridMaximum* m = layer_max(r.grid_max, l))
      add_row(t, {r.layers[l].code, r.layers[l].group ? "группа: " + r.layers[l].name : r.layers[l].name}, r,
              r.layers[l], place_of(*m));
  return t;
}

Table own_maxima_table(const site::SiteResult& r) {
  Table t = results_table({"Код", "Вещество или группа"});
  for (std::size_t l = 0; l < r.layers.size(); ++l) {
    const site::Layer& layer = r.layers[l];
    const site::GridMaximum* m = layer_max(r.grid_max, l);
    if (m == nullptr) continue;
    // Without a positive limit the divisor is 1, so the share equals the value itself and no
    // division by zero occurs.
    const double pdk = layer.pdk > 0 ? layer.pdk : 1;
    // The site's own value where the total is largest (found between the
    // nodes), or a node where it is larger still (a background by sector or
    // with the site taken out moves the total's maximum).
    Place p{m->c_sources, m->c_sources / pdk, m->x, m->y, m->wind_from, m->wind_speed, &m->contributions};
    for (int j = 0; j < r.grid.ny; ++j)
      for (int i = 0; i < r.grid.nx; ++i) {
        const std::size_t at = r.grid.index(i, j);
        // Only a strictly larger node replaces the place, so on a tie the starting point stays and
        // keeps its contributions. A node found here has none, and its cell shows a dash.
        if (at >= layer.c_sources.size() || !(layer.c_sources[at] > p.c)) continue;
        p = {layer.c_sources[at],
             layer.c_sources[at] / pdk,
             r.grid.x(i),
             r.grid.y(j),
             at < layer.wind_from.size() ? layer.wind_from[at] : 0.0,
             at < layer.wind_speed.size() ? layer.wind_speed[at] : 0.0,
             nullptr};
      }
    add_row(t, {layer.code, layer.group ? "группа: " + layer.name : layer.name}, r, layer, p);
  }
  return t;
}

Table zones_table(const site::SiteResult& r) {
  Table t = results_table({"Зона", "Где", "Код"});
  for (const site::ZoneResult& z : r.zones)
    for (std::size_t l = 0; l < z.layers.size() && l < r.layers.size(); ++l) {
      const std::string zone = z.name + (z.kind.empty() ? "" : " (" + z.kind + ")");
      // The code comes from the zone's own layer, but the group flag from r.layers[l], so both
      // lists must be in the same order.
      add_row(t, {zone, "на границе", z.layers[l].code}, r, r.layers[l], place_of(z.layers[l].boundary_max));
      add_row(t, {zone, "внутри", z.layers[l].code}, r, r.layers[l], place_of(z.layers[l].inside_max));
    }
  return t;
}

Table points_table(const site::SiteResult& r) {
  Table t = results_table({"Точка", "Код"});
  for (const site::PointResult& p : r.points)
    for (std::size_t l = 0; l < p.values.size() && l < r.layers.size(); ++l) {
      const site::PointValue& v = p.values[l];
      add_row(t, {p.name + " (" + plain(p.x) + ", " + plain(p.y) + ")", v.code}, r, r.layers[l],
              {v.c, v.c_pdk, p.x, p.y, v.wind_from, v.wind_speed, &v.contributions});
    }
  return t;
}

std::vector<std::string> site_conclusions(const site::SiteResult& r) {
  std::vector<std::string> out;
  for (std::size_t l = 0; l < r.layers.size(); ++l) {
    const site::Layer& layer = r.layers[l];
    const site::GridMaximum* m = layer_max(r.grid_max, l);
    // With no maximum this stays 0, which is never over the limit, so m is not dereferenced below
    // when null.
    const double grid_pdk = m != nullptr ? m->c_pdk : 0;
    std::vector<std::string> places;
    for (const site::ZoneResult& z : r.zones) {
      if (l >= z.layers.size()) continue;
      // Only the side that counts for this kind of zone is judged; zones_table shows both.
      const site::GridMaximum& worst = judged_on_boundary(z.kind) ? z.layers[l].boundary_max : z.layers[l].inside_max;
      if (over_limit(worst.c_pdk)) places.push_back(zone_where(z) + " до " + share(worst.c_pdk) + " ПДК");
    }
    std::vector<std::string> points;
    for (const site::PointResult& p : r.points)
      if (l < p.values.size() && over_limit(p.values[l].c_pdk))
        points.push_back("«" + p.name + "» " + share(p.values[l].c_pdk) + " ПДК");
    // All exceeding points are joined into one entry, so the sentence names them together after
    // the zones.
    if (!points.empty()) {
      std::string text = points.size() == 1 ? "в точке " : "в точках ";
      for (std::size_t k = 0; k < points.size(); ++k) text += (k ? ", " : "") + points[k];
      places.push_back(text);
    }
    std::string text = layer_title(layer) + ": ";
    if (places.empty() && !over_limit(grid_pdk)) {
      text += "Превышений ПДК нет (наибольшее значение на сетке " + share(grid_pdk) + " ПДК).";
    } else {
      // This must come before the grid's entry is added, as it relies on places being empty when
      // only the grid exceeds.
      if (places.empty() && (!r.zones.empty() || !r.points.empty()))
        places.push_back("в зонах и контрольных точках превышений ПДК нет");
      if (over_limit(grid_pdk))
        places.push_back("на сетке до " + share(grid_pdk) + " ПДК в (" + plain(std::round(m->x)) + ", " +
                         plain(std::round(m->y)) + ")");
      for (std::size_t k = 0; k < places.size(); ++k) text += (k ? "; " : "") + places[k];
      text += ".";
    }
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> grid_edge_notes(const site::SiteResult& r) {
  std::vector<std::string> out;
  const site::GridGeometry& g = r.grid;
  for (const site::Layer& layer : r.layers) {
    bool reaches = false;
    const auto check = [&](int i, int j) {
      const std::size_t at = g.index(i, j);
      // Reaching exactly 1 counts here, since the isoline itself runs through 1, whereas
      // over_limit needs more than 1.
      reaches = reaches || (at < layer.c_pdk.size() && layer.c_pdk[at] >= 1);
    };
    // Only the four border rows and columns are examined; corners are checked twice, which changes
    // nothing.
    for (int i = 0; i < g.nx; ++i) check(i, 0), check(i, g.ny - 1);
    for (int j = 0; j < g.ny; ++j) check(0, j), check(g.nx - 1, j);
    if (reaches)
      out.push_back(site_text::layer_title(layer) +
                    ": изолиния 1 ПДК доходит до края сетки — сетка мала, чтобы показать зону превышения целиком; "
                    "её следует расширить.");
  }
  return out;
}

}  // namespace km
