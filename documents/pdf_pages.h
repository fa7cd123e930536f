// A4 pages of a PDF drawn with cairo and pango in DejaVu Sans: a title
// block, headings, paragraphs, tables that continue on the next page with
// their header (values over their limit bold and red), drawings, pages in
// landscape, pictures that fill a page, and "Страница N из M" at the foot of
// each page. Shared by every PDF the program writes.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/documents/document.h"
#include "core/result.h"
#include "documents/pdf_cell_text.h"
#include "documents/pdf_table_layout.h"

namespace km {

class PdfPages {
 public:
  static constexpr double kWidth = 595.276, kHeight = 841.89;  // A4 in points
  static constexpr double kLeft = 56.7, kRight = 42.5, kTop = 51, kBottom = 62;

  // Draws onto `surface` (a cairo PDF surface); `total_pages` is printed in
  // the page numbers (0: none). A counting pass lays the pages out and draws
  // nothing: it measures each table into `tables`, which the drawing pass
  // after it reads back (a table it finds none for it lays out itself).
  PdfPages(cairo_surface_t* surface, int total_pages, std::vector<PdfTableLayout>& tables, bool counting);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  void title_block(std::string_view title, const std::vector<std::pair<std::string, std::string>>& facts);
  void heading(std::string_view text);
  void paragraph(std::string_view text, bool note);
  void table(const Table& t);
  void figure(const Figure& f);
  // The pages from here on in landscape or in portrait; a change ends the
  // page being written.
  void orientation(bool landscape);
  // A page of its own for the picture, in landscape when it is wider than
  // high: its caption at the top, the picture scaled to the rest.
  void picture_page(const PagePicture& p);
  // Ends the last page; gives the number of pages drawn.
  int finish();
  // Why a picture could not be drawn (empty: every one was).
  const std::string& failure() const { return failure_; }

  double usable_width() const { return page_w_ - kLeft - kRight; }

 private:
  // Starts a new page when less than `height` is left on this one.
  void need(double height);
  void new_page();
  void end_page();
  // The next page's size (a PDF surface's pages may differ).
  void page_size(bool landscape);
  void foot();
  // A pango layout of `text` at `size` points, `width` wide (0: unwrapped).
  PangoLayout* layout(std::string_view text, double size, bool bold, double width);
  double text_height(PangoLayout* l) const;
  void draw(PangoLayout* l, double x, double y);
  void table_header(const Table& t, const PdfTableLayout& layout);
  // The next table's layout: the counting pass's, or made now.
  const PdfTableLayout& table_layout(const Table& t);
  // Draws the text and the borders of the table's rows gathered on this page.
  void show_table_ink();
  // A picture page's caption and picture (the page begun).
  void draw_picture(const PagePicture& p);
  // `row`: the row's index in `t` (kHeaderRow for the header).
  static constexpr std::size_t kHeaderRow = static_cast<std::size_t>(-1);
  void draw_row(const std::vector<std::string>& cells, const std::vector<double>& widths, const Table& t, double height,
                double size, bool bold, bool shaded, std::size_t row = kHeaderRow);

  cairo_t* cr_;
  CellText cells_;     // the tables' text
  GlyphBatch glyphs_;  // a table's text on this page, as it is gathered
  struct Box {
    double x, y, w, h;
  };
  std::vector<Box> borders_;  // a table's cells on this page
  // A table's body texts laid out, by column and weight (regular, bold).
  std::vector<std::array<std::unordered_map<std::string, CellGlyphs>, 2>> seen_;
  std::vector<PdfTableLayout>& tables_;
  std::size_t next_table_ = 0;
  bool counting_;
  int total_;
  int page_ = 0;
  double y_ = 0;
  bool page_open_ = false;
  bool landscape_ = false;          // the pages' orientation from here on
  bool surface_landscape_ = false;  // the size the surface's next page has
  double page_w_ = kWidth, page_h_ = kHeight;
  std::string failure_;
};

// Runs `draw` twice: once to count the pages (and lay out the tables), then
// (after calling `counted`, when given) into an A4 PDF, whose bytes are the
// result (a failure when a picture could not be drawn).
Result<std::string> render_pdf(const std::function<void(PdfPages&)>& draw, const std::function<void()>& counted = {});

}  // namespace km
