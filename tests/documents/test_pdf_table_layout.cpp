// A PDF table's layout measured on threads: each row's height is that of its
// cells wrapped to their columns as pango lays them out one by one (a cell
// that fits kept on one line, one a little too wide wrapped, marked rows and
// cells over their limit in bold), and the same on one thread as on four.
#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/pdf_cell_text.h"
#include "documents/pdf_table_layout.h"
#include "print/print_text.h"

namespace km {
namespace {

constexpr double kSize = 8.5, kPad = 2.5, kWidth = 480;

Table mixed_table() {
  Table t;
  t.header = {"№", "Источник выброса", "Значение, мг/м³", "Оценка"};
  t.numeric = {true, false, true, false};
  const std::vector<std::string> names = {"Труба", "Труба котельной № 2 (резервная, работает зимой)",
                                          "Очень длинное название источника выброса у края столбца",
                                          "Площадка   с   пробелами", ""};
  for (int k = 0; k < 60; ++k) {
    std::string name = names[static_cast<std::size_t>(k) % names.size()];
    // Names a character longer each row, so that some fall at the column's edge.
    name += std::string(static_cast<std::size_t>(k % 12), 'x');
    t.rows.push_back({std::to_string(k + 1), name, std::to_string(0.001 * k * k), k % 7 == 0 ? "превышение" : ""});
    t.marked.push_back(k % 11 == 0);
    t.over.push_back({false, false, k % 7 == 0, k % 7 == 0});
  }
  return t;
}

PdfTableLayout laid_out(const Table& t, int threads) {
  tbb::task_arena arena(threads);
  return arena.execute([&] {
    MeasuringContext context;
    return lay_out_table(t, kWidth, kSize, kPad, context.text());
  });
}

TEST(PdfTableLayout, RowsAsHighAsTheirCellsWrappedOneByOneAndTheSameOnOneThreadAsOnFour) {
  const Table t = mixed_table();
  const PdfTableLayout one = laid_out(t, 1), four = laid_out(t, 4);
  EXPECT_EQ(one.widths, four.widths);
  EXPECT_EQ(one.row_heights, four.row_heights);
  EXPECT_EQ(one.header_height, four.header_height);
  ASSERT_EQ(one.row_heights.size(), t.rows.size());

  // Each cell laid out alone, as a page would without the layout.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 100, 100);
  cairo_t* cr = cairo_create(surface);
  bool wrapped = false, single = false;
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    double h = 0;
    for (std::size_t c = 0; c < t.rows[r].size(); ++c) {
      const bool bold = t.marked[r] || cell_over(t, r, c);
      PangoLayout* l = print_layout(cr, t.rows[r][c], kSize, bold, one.widths[c] - 2 * kPad);
      h = std::max(h, print_size(l).height);
      (pango_layout_get_line_count(l) > 1 ? wrapped : single) = true;
      g_object_unref(l);
    }
    EXPECT_EQ(one.row_heights[r], h + 2 * kPad) << "row " << r;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(single);
}

}  // namespace
}  // namespace km
