#include "documents/pdf_table_layout.h"

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace km {
namespace {

// Rows a task measures: enough to outweigh its measuring context.
constexpr std::size_t kRowsPerTask = 256;

// A cell's text unwrapped in the regular weight, in pango units.
struct Extent {
  int width = 0, height = 0;
};

struct ColumnNeeds {
  std::vector<double> natural, least;  // the longest text; the longest word in bold
};

int pango_width(PangoLayout* l) {
  int w = 0, h = 0;
  pango_layout_get_size(l, &w, &h);
  return w;
}

// A cell's text measured: unwrapped, and the width its longest word in bold needs.
struct Measured {
  Extent extent;
  double least = 0;
};
// The texts a task has measured, by column (most of a long table's repeat).
using Seen = std::vector<std::unordered_map<std::string, Measured>>;

// What `cells` need of their columns; `extents` (when given) gets each
// cell's unwrapped extent.
void measure_cells(const std::vector<std::string>& cells, bool bold, double size, double pad, CellText& text,
                   ColumnNeeds& needs, Extent* extents, Seen* seen = nullptr) {
  const auto needed = [pad](int width) { return static_cast<double>(width) / PANGO_SCALE + 2 * pad + 1; };
  for (std::size_t c = 0; c < cells.size() && c < needs.natural.size(); ++c) {
    const std::string& cell = cells[c];
    Measured m;
    const auto known = seen != nullptr ? (*seen)[c].find(cell) : std::unordered_map<std::string, Measured>::iterator();
    if (seen != nullptr && known != (*seen)[c].end()) {
      m = known->second;
    } else {
      pango_layout_get_size(text.layout(cell, size, bold, 0), &m.extent.width, &m.extent.height);
      for (std::size_t at = 0; at < cell.size();) {
        const std::size_t end = std::min(cell.find(' ', at), cell.size());
        const bool whole = at == 0 && end == cell.size();
        const int word = whole && bold
                             ? m.extent.width
                             : pango_width(text.layout(std::string_view(cell).substr(at, end - at), size, true, 0));
        m.least = std::max(m.least, needed(word));
        at = end + 1;
      }
      if (seen != nullptr) (*seen)[c].emplace(cell, m);
    }
    needs.natural[c] = std::max(needs.natural[c], needed(m.extent.width));
    needs.least[c] = std::max(needs.least[c], m.least);
    if (extents != nullptr) extents[c] = m.extent;
  }
}

// The widths: the natural ones widened to the page, or narrowed (the widest
// columns first, each keeping at least its share, none below its longest word).
std::vector<double> fitted_widths(const ColumnNeeds& needs, double usable_width) {
  const std::size_t columns = needs.natural.size();
  std::vector<double> natural = needs.natural;
  const std::vector<double>& least = needs.least;
  for (std::size_t c = 0; c < columns; ++c) natural[c] = std::max(natural[c], least[c]);
  double total = 0;
  for (double w : natural) total += w;
  std::vector<double> widths = natural;
  if (total > usable_width) {
    const double fair = usable_width / static_cast<double>(columns);
    double fixed = 0, wide = 0;
    for (double w : natural) (w <= fair ? fixed : wide) += w;
    for (double& w : widths)
      if (w > fair) w = w / wide * (usable_width - fixed);
    // A column narrower than its longest word takes the width it lacks from
    // the columns that have more than theirs.
    double lacking = 0, spare = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      if (widths[c] < least[c]) {
        lacking += least[c] - widths[c];
        widths[c] = least[c];
      } else {
        spare += widths[c] - least[c];
      }
    }
    if (lacking > 0 && spare > 0) {
      const double take = std::min(1.0, lacking / spare);
      for (std::size_t c = 0; c < columns; ++c)
        if (widths[c] > least[c]) widths[c] -= (widths[c] - least[c]) * take;
    }
  } else {
    for (double& w : widths) w *= usable_width / total;
  }
  return widths;
}

}  // namespace

PdfTableLayout lay_out_table(const Table& t, double usable_width, double size, double pad, CellText& text) {
  const std::size_t columns = t.header.size(), rows = t.rows.size();
  ColumnNeeds needs{std::vector<double>(columns, 0), std::vector<double>(columns, 0)};
  measure_cells(t.header, true, size, pad, text, needs, nullptr);
  std::vector<Extent> extents(rows * columns);
  tbb::combinable<ColumnNeeds> partial([columns] {
    return ColumnNeeds{std::vector<double>(columns, 0), std::vector<double>(columns, 0)};
  });
  // Each task measures with a context of its own, made and released on its
  // thread (pango's font map is the thread's).
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, rows, kRowsPerTask),
                    [&](const tbb::blocked_range<std::size_t>& range) {
                      MeasuringContext context;
                      ColumnNeeds& local = partial.local();
                      Seen seen(columns);
                      for (std::size_t r = range.begin(); r < range.end(); ++r)
                        measure_cells(t.rows[r], false, size, pad, context.text(), local, &extents[r * columns], &seen);
                    });
  partial.combine_each([&](const ColumnNeeds& n) {
    for (std::size_t c = 0; c < columns; ++c) {
      needs.natural[c] = std::max(needs.natural[c], n.natural[c]);
      needs.least[c] = std::max(needs.least[c], n.least[c]);
    }
  });

  PdfTableLayout out;
  out.widths = fitted_widths(needs, usable_width);
  const std::vector<double>& widths = out.widths;
  double header = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    int w = 0, h = 0;
    pango_layout_get_size(text.layout(t.header[c], size, true, widths[c] - 2 * pad), &w, &h);
    header = std::max(header, static_cast<double>(h) / PANGO_SCALE);
  }
  out.header_height = header + 2 * pad;

  // A cell narrower than its column by a point or more keeps its one line:
  // its height is the unwrapped text's; the others are wrapped to measure.
  out.row_heights.resize(rows);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, rows, kRowsPerTask),
                    [&](const tbb::blocked_range<std::size_t>& range) {
                      std::optional<MeasuringContext> context;
                      for (std::size_t r = range.begin(); r < range.end(); ++r) {
                        const std::vector<std::string>& cells = t.rows[r];
                        const bool marked = r < t.marked.size() && t.marked[r];
                        double h = 0;
                        for (std::size_t c = 0; c < cells.size() && c < columns; ++c) {
                          const double room = widths[c] - 2 * pad;
                          const Extent e = extents[r * columns + c];
                          const bool bold = marked || cell_over(t, r, c);
                          int height = e.height;
                          if (bold || (room > 0 && e.width + PANGO_SCALE > static_cast<int>(room * PANGO_SCALE))) {
                            if (!context) context.emplace();
                            int w = 0;
                            pango_layout_get_size(context->text().layout(cells[c], size, bold, room), &w, &height);
                          }
                          h = std::max(h, static_cast<double>(height) / PANGO_SCALE);
                        }
                        out.row_heights[r] = h + 2 * pad;
                      }
                    });
  return out;
}

}  // namespace km
