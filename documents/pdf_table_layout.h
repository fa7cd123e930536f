// A PDF table's columns and rows laid out before it is drawn: each column's
// width from the longest text of the column (never narrower than its
// longest word in bold, as a marked cell is drawn), within the page, and
// each row's height with its cells wrapped to those widths. The rows are
// measured on several threads (oneTBB, within the caller's arena); the
// result is the same whatever their number.
#pragma once

#include <vector>

#include "core/documents/document.h"
#include "documents/pdf_cell_text.h"

namespace km {

struct PdfTableLayout {
  std::vector<double> widths;
  double header_height = 0;
  std::vector<double> row_heights;
};

// `size`: the text's size in points; `pad`: a cell's margin on every side;
// `text`: the layouts of the page's own context, for the header.
PdfTableLayout lay_out_table(const Table& t, double usable_width, double size, double pad, CellText& text);

}  // namespace km
