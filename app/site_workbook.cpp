/*
 * Writes a site's result as a workbook of several sheets, going through a temporary file that is
 * renamed when complete. The sheet list with its headers is fixed when the writer is created, and
 * then one function per sheet appends rows. Headers and rows are built separately and meet only by
 * position, so a column added, dropped or moved in one has to change in the other. Values that are
 * not finite, or do not apply to a row, become empty cells so that later columns stay in place.
 */
#include "app/site_workbook.h"

#include <unistd.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "documents/workbook.h"

namespace km {
namespace {

// Sets both the header columns in maximum_header and the cells in add_contributions, which keeps
// the two equally wide.
constexpr std::size_t kContributors = 5;

// A number as a number; one that is not finite as an empty cell.
WorkbookCell number(double v) { return std::isfinite(v) ? WorkbookCell(v) : WorkbookCell(); }

const char* kind_name(site::SourceKind kind) {
  switch (kind) {
    case site::SourceKind::Area: return "area";
    case site::SourceKind::Line: return "line";
    default: return "point";
  }
}

// The unit of a layer's concentrations: a group's are shares of ПДК.
const char* kValueUnit = "mg/m³ (a group: ПДК shares)";

// A worst value's columns; `place`: with its x and y.
std::vector<std::string> maximum_header(bool place = true) {
  // The cells of add_maximum follow this order. With the place there are 17 columns: 3
  // concentrations, 2 coordinates, 2 for the wind and 2 for each of 5 contributors. The points
  // sheet leaves the place out because its rows already begin with the point's x and y.
  std::vector<std::string> h = {std::string("c, ") + kValueUnit, std::string("c_sources, ") + kValueUnit, "c_pdk"};
  if (place) h.insert(h.end(), {"x, m", "y, m"});
  h.insert(h.end(), {"wind_from, °", "wind_speed, m/s"});
  for (std::size_t k = 1; k <= kContributors; ++k) {
    h.push_back("source " + std::to_string(k));
    h.push_back("c " + std::to_string(k) + ", " + kValueUnit);
  }
  return h;
}

// Appends exactly 10 cells: entries past the fifth are dropped and missing ones are left blank.
// Each contribution refers to its source by index into r.sources, and at() throws if the index is
// out of range.
void add_contributions(std::vector<WorkbookCell>& row, const site::SiteResult& r,
                       const std::vector<site::Contribution>& contributions) {
  for (std::size_t k = 0; k < kContributors; ++k) {
    if (k < contributions.size()) {
      row.emplace_back(r.sources.at(contributions[k].source).name);
      row.push_back(number(contributions[k].c));
    } else {
      row.resize(row.size() + 2);
    }
  }
}

void add_maximum(std::vector<WorkbookCell>& row, const site::SiteResult& r, const site::GridMaximum& m) {
  for (double v : {m.c, m.c_sources, m.c_pdk, m.x, m.y, m.wind_from, m.wind_speed}) row.push_back(number(v));
  add_contributions(row, r, m.contributions);
}

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Returns a pointer into in.substances, valid only while the inputs live, or null when no
// substance has the code. Callers test for null and leave the dependent cells empty.
const site::Substance* substance(const site::SiteInputs& in, const std::string& code) {
  for (const site::Substance& s : in.substances)
    if (s.code == code) return &s;
  return nullptr;
}

// These values are positions in the vector that sheets() returns, so the two orders must agree.
// Field comes last because that sheet may be absent, and its absence then shifts no other index.
struct Sheets {
  enum : std::size_t { Sources, Substances, GridMaxima, Points, Zones, Field };
};

std::vector<WorkbookSheet> sheets(const site::SiteResult& r, bool field) {
  std::vector<WorkbookSheet> out = {
      {"sources", {"number",   "name",   "kind",     "x, m",      "y, m",      "x1, m",  "y1, m",  "x2, m",  "y2, m",
                   "width, m", "H, m",   "D, m",     "w0, m/s",   "V1, m³/s",  "Tg, °C", "dT, °C", "hot",    "eta",
                   "code",     "M, g/s", "hours, h", "M, t/year", "cm, mg/m³", "cm_pdk", "xm, m",  "um, m/s"}},
      {"substances",
       {"code", "name", "kind", "members", "coefficient", "pdk, mg/m³", "F", "background, mg/m³", "background_N, mg/m³",
        "background_E, mg/m³", "background_S, mg/m³", "background_W, mg/m³", "background_includes_site"}},
      {"grid maxima", with({"code", "where"}, maximum_header())},
      {"points", with({"name", "x, m", "y, m", "code"}, maximum_header(false))},
      {"zones", with({"zone", "kind", "code", "where", "samples"}, maximum_header())},
  };
  // Two coordinate columns, then five per layer, in the order add_field writes them: three layers
  // give 17 columns.
  if (field) {
    WorkbookSheet f{"field", {"x, m", "y, m"}};
    for (const site::Layer& l : r.layers) {
      const std::string unit = l.group ? "ПДК shares" : "mg/m³";
      for (const std::string& column : {l.code + " c, " + unit, l.code + " c_sources, " + unit, l.code + " c_pdk",
                                        l.code + " wind_from, °", l.code + " wind_speed, m/s"})
        f.header.push_back(column);
    }
    out.push_back(std::move(f));
  }
  return out;
}

// One row per source and substance, with the source's 18 parameter cells repeated on each row and
// 8 substance cells after them, 26 in all as in the header.
Result<void> add_sources(WorkbookWriter& book, const site::SiteInputs& in, const site::SiteResult& r) {
  for (std::size_t k = 0; k < r.sources.size(); ++k) {
    const site::SourceResult& s = r.sources[k];
    // Results and inputs are matched by position, so both lists must keep the same order. A result
    // beyond the end of the inputs has no given source, and its input columns stay blank.
    const site::Source* given = k < in.sources.size() ? &in.sources[k] : nullptr;
    std::vector<WorkbookCell> parameters = {number(static_cast<double>(k + 1)), s.name, std::string(kind_name(s.kind)),
                                            number(s.x), number(s.y)};
    // A point source has no ends or width, so these five cells are blank rather than zero.
    for (double v : {s.x1, s.y1, s.x2, s.y2, s.width})
      parameters.push_back(s.kind == site::SourceKind::Point ? WorkbookCell() : number(v));
    parameters.push_back(number(s.H));
    if (given) {
      // Volume flow is the area of the round mouth times the exit speed: D = 1 m and w0 = 10 m/s
      // give about 7.85 m³/s.
      const double V1 = std::numbers::pi * given->D * given->D / 4 * given->w0;
      for (double v : {given->D, given->w0, V1, given->Tg, given->Tg - in.Tv}) parameters.push_back(number(v));
    } else {
      parameters.resize(parameters.size() + 5);
    }
    parameters.emplace_back(std::string(s.hot ? "hot" : "cold"));
    parameters.push_back(number(s.eta));
    const bool yearly = given && given->hours.has_value();
    const double hours = yearly ? given->hours.value() : 0;
    for (const site::SourceSubstance& ss : s.substances) {
      std::vector<WorkbookCell> row = parameters;
      row.emplace_back(ss.code);
      row.push_back(number(ss.M));
      row.push_back(yearly ? number(hours) : WorkbookCell());
      // Grams per second over the yearly hours, turned into tonnes: 0.5 g/s for 8000 h is 0.5 ·
      // 3600 · 8000 / 1e6 = 14.4 t. Without hours the cell stays empty, so an unknown total does
      // not read as zero.
      row.push_back(yearly ? number(ss.M * 3600 * hours / 1e6) : WorkbookCell());
      const site::Substance* sub = substance(in, ss.code);
      row.push_back(number(ss.cm));
      // The check on pdk also avoids a division by zero; with no positive limit the share is left
      // blank.
      row.push_back(sub && sub->pdk > 0 ? number(ss.cm / sub->pdk) : WorkbookCell());
      row.push_back(number(ss.xm));
      row.push_back(number(ss.um));
      KM_TRY(book.add_row(Sheets::Sources, row));
    }
    // A source without substances would otherwise vanish from the sheet; it gets one row that ends
    // after the parameter cells.
    if (s.substances.empty()) KM_TRY(book.add_row(Sheets::Sources, parameters));
  }
  return {};
}

// Groups and substances share one sheet, so each kind leaves the other's columns blank: a group
// has members and a coefficient, a substance has pdk, F and backgrounds.
Result<void> add_substances(WorkbookWriter& book, const site::SiteInputs& in, const site::SiteResult& r) {
  for (const site::Layer& l : r.layers) {
    std::vector<WorkbookCell> row = {l.code, l.name, std::string(l.group ? "group" : "substance")};
    const site::Substance* sub = l.group ? nullptr : substance(in, l.code);
    row.push_back(l.group ? WorkbookCell(l.name) : WorkbookCell());
    row.push_back(l.group ? number(l.coefficient) : WorkbookCell());
    row.push_back(l.group ? WorkbookCell() : number(l.pdk));
    row.push_back(sub ? number(sub->F) : WorkbookCell());
    row.push_back(l.group ? WorkbookCell() : number(l.background));
    const std::optional<site::BackgroundSectors> sectors = sub ? sub->background_sectors : std::nullopt;
    // Walks the four sides through member pointers in the header's order N, E, S, W. Without
    // sector values four blanks are written, which keeps the last column in place.
    for (double site::BackgroundSectors::*side : {&site::BackgroundSectors::N, &site::BackgroundSectors::E,
                                                  &site::BackgroundSectors::S, &site::BackgroundSectors::W})
      row.push_back(sectors ? number((*sectors).*side) : WorkbookCell());
    row.emplace_back(std::string(l.background_includes_site ? "yes" : "no"));
    KM_TRY(book.add_row(Sheets::Substances, row));
  }
  return {};
}

// Gives a layer up to two rows, one from each list of maxima. Both lists are indexed like
// r.layers, and a list too short for the layer is skipped.
Result<void> add_maxima(WorkbookWriter& book, const site::SiteResult& r) {
  for (std::size_t l = 0; l < r.layers.size(); ++l) {
    for (const auto& [where, maxima] : {std::pair{"between nodes", &r.grid_max}, std::pair{"node", &r.grid_max_node}}) {
      if (l >= maxima->size()) continue;
      std::vector<WorkbookCell> row = {r.layers[l].code, std::string(where)};
      add_maximum(row, r, (*maxima)[l]);
      KM_TRY(book.add_row(Sheets::GridMaxima, row));
    }
  }
  return {};
}

Result<void> add_points(WorkbookWriter& book, const site::SiteResult& r) {
  for (const site::PointResult& p : r.points)
    for (const site::PointValue& v : p.values) {
      std::vector<WorkbookCell> row = {p.name, number(p.x), number(p.y), v.code};
      for (double x : {v.c, v.c_sources, v.c_pdk, v.wind_from, v.wind_speed}) row.push_back(number(x));
      add_contributions(row, r, v.contributions);
      KM_TRY(book.add_row(Sheets::Points, row));
    }
  return {};
}

// Two rows per zone and layer, one for the boundary and one for the inside.
Result<void> add_zones(WorkbookWriter& book, const site::SiteResult& r) {
  for (const site::ZoneResult& z : r.zones)
    for (const site::ZoneLayer& zl : z.layers) {
      const std::pair<const char*, const site::GridMaximum*> maxima[] = {{"boundary", &zl.boundary_max},
                                                                         {"inside", &zl.inside_max}};
      for (const auto& [where, m] : maxima) {
        // The pointer tells which maximum this row holds, and so whether the count is of boundary
        // samples or of inside nodes.
        const double samples = static_cast<double>(m == &zl.boundary_max ? zl.boundary_samples : zl.inside_nodes);
        std::vector<WorkbookCell> row = {z.name, z.kind, zl.code, std::string(where), number(samples)};
        add_maximum(row, r, *m);
        KM_TRY(book.add_row(Sheets::Zones, row));
      }
    }
  return {};
}

// One row per node with x running fastest. Rows go to the writer one at a time and the vector is
// reused, so the sheet is not built up here in memory.
Result<void> add_field(WorkbookWriter& book, const site::SiteResult& r) {
  std::vector<WorkbookCell> row;
  for (int j = 0; j < r.grid.ny; ++j)
    for (int i = 0; i < r.grid.nx; ++i) {
      const std::size_t at = r.grid.index(i, j);
      row = {number(r.grid.x(i)), number(r.grid.y(j))};
      for (const site::Layer& l : r.layers)
        for (double v : {l.c[at], l.c_sources[at], l.c_pdk[at], static_cast<double>(l.wind_from[at]),
                         static_cast<double>(l.wind_speed[at])})
          row.push_back(number(v));
      KM_TRY(book.add_row(Sheets::Field, row));
    }
  return {};
}

Result<void> write_all(const std::string& path, const site::SiteInputs& in, const site::SiteResult& r) {
  // The same flag decides whether the sheet is declared and whether it is filled; Sheets::Field is
  // a valid index only when both agree.
  const bool field = r.grid.nodes() <= kWorkbookFieldNodes;
  KM_TRY_ASSIGN(book, WorkbookWriter::create(path, sheets(r, field)));
  KM_TRY(add_sources(book, in, r));
  KM_TRY(add_substances(book, in, r));
  KM_TRY(add_maxima(book, r));
  KM_TRY(add_points(book, r));
  KM_TRY(add_zones(book, r));
  if (field) KM_TRY(add_field(book, r));
  // Closing is part of writing: its result is returned, so a failure there also keeps the file
  // from being renamed into place.
  return book.close();
}

}  // namespace

// The temporary file lies beside the target, so the rename stays within one directory and replaces
// an older workbook in one step. The process id in the name, as in site.xlsx.tmp-4242, keeps two
// processes from sharing it. The writer is local to write_all and is gone before the rename.
Result<void> write_site_workbook(const site::SiteInputs& in, const site::SiteResult& r,
                                 const std::filesystem::path& path) {
  const std::filesystem::path temporary = path.string() + ".tmp-" + std::to_string(::getpid());
  Result<void> written = write_all(temporary.string(), in, r);
  std::error_code ec;
  if (written) {
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return {};
    written = Failure{path.string() + ": cannot write the workbook: " + ec.message()};
  }
  // Reached when writing or renaming failed. The outcome of the removal is ignored, so the caller
  // gets the first failure, whose text was already taken from ec.
  std::filesystem::remove(temporary, ec);
  return written;
}

}  // namespace km
