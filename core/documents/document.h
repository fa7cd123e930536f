// A calculation's document before it is laid out: headings, paragraphs,
// tables and figures, in UTF-8. The HTML writer (core/documents/html_document.h)
// and the PDF writer (documents/) render the same content.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/documents/figure.h"
#include "core/field_map/map_figure.h"

namespace km {

struct Heading {
  std::string text;
};

struct Paragraph {
  std::string text;
  bool note = false;  // a remark the screens give (set off from the body text)
};

// A table; a marked row holds an exceedance (its word is in the row's text
// too, so that a black-and-white print keeps it).
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> marked;   // by row; shorter than rows: the rest unmarked
  std::vector<bool> numeric;  // by column: right-aligned
  // By row, then by column: a value over its limit, written bold and red
  // (shorter lists: the rest not).
  std::vector<std::vector<bool>> over{};
};

inline bool cell_over(const Table& t, std::size_t row, std::size_t column) {
  return row < t.over.size() && column < t.over[row].size() && t.over[row][column];
}

// The pages from here on in landscape, or back in portrait: a change starts
// a new page.
struct PageOrientation {
  bool landscape = false;
};

// A picture that fills a page of its own (a map drawn elsewhere): PNG
// bytes, and the page's size in points it was drawn for; with the map's
// figure, the PDF draws the figure itself (as vectors) in place of the PNG;
// with `png_later`, the PDF asks it for the PNG when it comes to the page
// (a picture being made meanwhile).
struct PagePicture {
  std::string caption;
  std::string png;
  double width = 0, height = 0;
  std::shared_ptr<const MapFigure> figure{};
  std::function<std::string()> png_later{};
};

using Block = std::variant<Heading, Paragraph, Table, Figure, PageOrientation, PagePicture>;

struct Document {
  std::string title;                                       // first line of the title block
  std::string subtitle;                                    // the case's name
  std::vector<std::pair<std::string, std::string>> facts;  // title block: what, value
  std::vector<Block> blocks;
};

// What every document names besides the calculation.
struct DocumentInfo {
  std::string case_name;  // the object or case
  std::string date_time;  // e.g. "25.12.2026 09:40"
  std::string version;    // the program's, e.g. "1.00"
};

}  // namespace km
