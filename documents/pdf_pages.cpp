/*
 * Lays blocks out down the pages of a PDF, with y_ as the place where the next one starts.
 * render_pdf runs the caller's drawing twice over PdfPages: a counting pass finds the number of
 * pages and measures the tables, then a drawing pass uses both. The two passes must advance y_
 * alike, or the page total in the foot would be wrong. Blocks ask need for room, which closes the
 * full page with its foot and opens the next. Table text and borders are gathered and must be
 * shown before their page ends.
 */
#include "documents/pdf_pages.h"

#include <algorithm>
#include <cmath>

#include <cairo-pdf.h>

#include "documents/pdf_figure.h"
#include "maps/map_page.h"
#include "print/pdf_creation_date.h"
#include "print/print_text.h"

namespace km {
namespace {

constexpr double kBodySize = 9.5, kTableSize = 8.5, kPad = 2.5;

// A picture page's caption and its top margin, smaller than the text's.
constexpr double kPictureCaptionSize = 8, kPictureTop = 24;

// Cairo hands over the PDF piece by piece; closure is the std::string that gathers it.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct PngReader {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // at never passes the size, so the subtraction can't wrap; a PNG that ends too early becomes a
  // read error.
  if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(reader->bytes.data() + reader->at, length, data);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfPages::PdfPages(cairo_surface_t* surface, int total_pages, std::vector<PdfTableLayout>& tables, bool counting)
    : cr_(cairo_create(surface)), cells_(cr_), tables_(tables), counting_(counting), total_(total_pages) {}

PdfPages::~PdfPages() { cairo_destroy(cr_); }

PangoLayout* PdfPages::layout(std::string_view text, double size, bool bold, double width) {
  return print_layout(cr_, text, size, bold, width);
}

double PdfPages::text_height(PangoLayout* l) const { return print_size(l).height; }

// Shows nothing while counting; callers still measure the layout and move y_ by the same amount.
void PdfPages::draw(PangoLayout* l, double x, double y) {
  if (counting_) return;
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, l);
}

// Does nothing when no page is open, so callers may end a page without checking.
void PdfPages::end_page() {
  if (!page_open_) return;
  foot();
  cairo_show_page(cr_);
  page_open_ = false;
}

// Callers end the open page first, because cairo takes a new size only before anything is drawn on
// the page. The margins are reckoned from page_w_ and page_h_, so these are set on both passes.
void PdfPages::page_size(bool landscape) {
  page_w_ = landscape ? kHeight : kWidth;
  page_h_ = landscape ? kWidth : kHeight;
  if (landscape == surface_landscape_) return;
  cairo_surface_t* surface = cairo_get_target(cr_);
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF) cairo_pdf_surface_set_size(surface, page_w_, page_h_);
  surface_landscape_ = landscape;
}

void PdfPages::new_page() {
  end_page();
  page_size(landscape_);
  ++page_;
  page_open_ = true;
  y_ = kTop;
}

// Only closes the page and sets the size; the next block opens a page through need, so a change of
// orientation alone adds no blank page.
void PdfPages::orientation(bool landscape) {
  if (landscape == landscape_) return;
  end_page();
  landscape_ = landscape;
  page_size(landscape);
}

// A picture has a page to itself, turned by its own shape: wider than high is landscape, a square
// is portrait. Afterwards the size returns to the one set for the text, and the next block starts
// a new page.
void PdfPages::picture_page(const PagePicture& p) {
  end_page();
  page_size(p.width > p.height);
  ++page_;
  page_open_ = true;
  // Counting needs only the page number, so a picture made by png_later is not produced on that
  // pass.
  if (!counting_) draw_picture(p);
  end_page();
  page_size(landscape_);
}

void PdfPages::draw_picture(const PagePicture& p) {
  // A map's figure is drawn as it is drawn on its own PDF page; a PNG is
  // painted (and so compressed again into the PDF).
  const std::string later = p.figure == nullptr && p.png_later ? p.png_later() : std::string();
  cairo_surface_t* image = nullptr;
  double w = 0, h = 0;
  if (p.figure != nullptr) {
    w = p.figure->width, h = p.figure->height;
    // Written as a negation so that a NaN size is refused as well as zero or less.
    if (!(w > 0 && h > 0)) {
      // The first failure is kept and drawing goes on; render_pdf returns it in place of the
      // bytes.
      if (failure_.empty()) failure_ = p.caption + ": the map has no size";
      return;
    }
  } else {
    PngReader reader{p.png_later ? later : p.png};
    image = cairo_image_surface_create_from_png_stream(read_bytes, &reader);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      if (failure_.empty()) failure_ = p.caption + ": " + cairo_status_to_string(cairo_surface_status(image));
      cairo_surface_destroy(image);
      return;
    }
    w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  }
  PangoLayout* caption = layout(p.caption, kPictureCaptionSize, true, usable_width());
  cairo_set_source_rgb(cr_, 0, 0, 0);
  draw(caption, kLeft, kPictureTop);
  const double top = kPictureTop + text_height(caption) + 4;
  g_object_unref(caption);
  const double box_w = page_w_ - kLeft - kRight, box_h = page_h_ - kBottom - top;
  // The smaller ratio fits both sides. In a box of 500 by 700, a picture of 1000 by 2000 gets
  // min(0.5, 0.35) = 0.35, is 350 wide and moves 75 to the right to be centred.
  const double scale = std::min(box_w / w, box_h / h);
  cairo_save(cr_);
  cairo_translate(cr_, kLeft + (box_w - w * scale) / 2, top);
  cairo_scale(cr_, scale, scale);
  if (image != nullptr) {
    cairo_set_source_surface(cr_, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    // The source pattern holds its own reference to the image until cairo_restore puts the former
    // source back.
    cairo_surface_destroy(image);
  } else {
    draw_map_figure(cr_, *p.figure);
  }
  cairo_restore(cr_);
}

void PdfPages::foot() {
  if (counting_) return;
  std::string text = "Страница " + std::to_string(page_);
  if (total_ > 0) text += " из " + std::to_string(total_);
  PangoLayout* l = layout(text, 8, false, 0);
  int w = 0, h = 0;
  pango_layout_get_size(l, &w, &h);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  cairo_set_line_width(cr_, 0.5);
  cairo_move_to(cr_, kLeft, page_h_ - kBottom + 14);
  cairo_line_to(cr_, page_w_ - kRight, page_h_ - kBottom + 14);
  cairo_stroke(cr_);
  // The page number ends at the right margin, so its start is found from the measured width.
  draw(l, page_w_ - kRight - static_cast<double>(w) / PANGO_SCALE, page_h_ - kBottom + 18);
  g_object_unref(l);
  PangoLayout* name = layout("КАРМИТАС", 8, false, 0);
  draw(name, kLeft, page_h_ - kBottom + 18);
  g_object_unref(name);
}

// Also opens the first page, as well as the one after an orientation change or a picture page.
void PdfPages::need(double height) {
  if (!page_open_ || y_ + height > page_h_ - kBottom) new_page();
}

void PdfPages::title_block(std::string_view title, const std::vector<std::pair<std::string, std::string>>& facts) {
  need(120);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  PangoLayout* t = layout(title, 14, true, usable_width());
  draw(t, kLeft, y_);
  y_ += text_height(t) + 6;
  g_object_unref(t);
  const double label_width = usable_width() * 0.32;
  const double top = y_;
  for (const auto& [what, value] : facts) {
    PangoLayout* a = layout(what, kBodySize, false, label_width - 6);
    PangoLayout* b = layout(value, kBodySize, true, usable_width() - label_width - 6);
    // Label and value wrap separately, and the higher of the two sets the row's height.
    const double h = std::max(text_height(a), text_height(b));
    need(h + 4);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    draw(a, kLeft + 4, y_ + 2);
    draw(b, kLeft + label_width, y_ + 2);
    y_ += h + 4;
    g_object_unref(a);
    g_object_unref(b);
  }
  cairo_set_line_width(cr_, 1);
  cairo_rectangle(cr_, kLeft, top - 2, usable_width(), y_ - top + 4);
  cairo_stroke(cr_);
  y_ += 10;
}

void PdfPages::heading(std::string_view text) {
  PangoLayout* l = layout(text, 11, true, usable_width());
  const double h = text_height(l);
  need(h + 60);  // a heading never stands alone at a page's foot
  y_ += 6;
  cairo_set_source_rgb(cr_, 0, 0, 0);
  draw(l, kLeft, y_);
  y_ += h + 1;
  cairo_set_line_width(cr_, 0.7);
  cairo_move_to(cr_, kLeft, y_);
  cairo_line_to(cr_, page_w_ - kRight, y_);
  cairo_stroke(cr_);
  y_ += 5;
  g_object_unref(l);
}

// A note is slightly smaller, indented by 8 and marked by a grey bar along its height; the indent
// comes off the wrapping width, so the right edge stays the same.
void PdfPages::paragraph(std::string_view text, bool note) {
  const double indent = note ? 8 : 0;
  PangoLayout* l = layout(text, note ? kBodySize - 0.5 : kBodySize, false, usable_width() - indent);
  const double h = text_height(l);
  need(h + 6);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  draw(l, kLeft + indent, y_ + 2);
  if (note) {
    cairo_set_source_rgb(cr_, 0.5, 0.5, 0.5);
    cairo_set_line_width(cr_, 2);
    cairo_move_to(cr_, kLeft + 2, y_ + 2);
    cairo_line_to(cr_, kLeft + 2, y_ + 2 + h);
    cairo_stroke(cr_);
  }
  y_ += h + 6;
  g_object_unref(l);
}

// Draws one row at y_ and moves below it. shaded also marks the header: its cells stay
// left-aligned and are not kept in seen_.
void PdfPages::draw_row(const std::vector<std::string>& cells, const std::vector<double>& widths, const Table& t,
                        double height, double size, bool bold, bool shaded, std::size_t row) {
  if (counting_) {
    y_ += height;
    return;
  }
  // The shading at once, as one path; the text and the borders wait for the
  // table's end on the page (show_table_ink), so that a page of a long table
  // is a few operators, not some for every cell.
  if (shaded) {
    double x = kLeft;
    for (const double w : widths) {
      cairo_rectangle(cr_, x, y_, w, height);
      x += w;
    }
    cairo_set_source_rgb(cr_, 0.9, 0.9, 0.9);
    cairo_fill(cr_);
  }
  double x = kLeft;
  for (std::size_t c = 0; c < widths.size() && c < cells.size(); ++c) {
    const bool over = cell_over(t, row, c);
    const GlyphBatch::Colour colour = over ? GlyphBatch::Colour{0.75, 0, 0} : GlyphBatch::Colour{};
    // Rows of one size and weight share a single layout, so it must be used before the next call
    // replaces its text.
    const auto lay_out = [&] {
      PangoLayout* l = cells_.layout(cells[c], size, bold || over, widths[c] - 2 * kPad);
      const bool numeric = !shaded && c < t.numeric.size() && t.numeric[c];
      if (numeric) pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
      return l;
    };
    // A body cell's text is laid out once a column and weight (most repeat:
    // "—", codes, kinds); the header and a text pango must draw, each time.
    if (shaded || c >= seen_.size()) {
      glyphs_.add(cr_, lay_out(), x + kPad, y_ + kPad, colour);
    } else {
      // Kept by column because width and alignment differ between columns, and by weight because a
      // cell over its limit is bold and red; colour isn't part of the glyphs and is given at each
      // add.
      auto& seen = seen_[c][bold || over ? 1 : 0];
      auto at = seen.find(cells[c]);
      if (at == seen.end()) at = seen.emplace(cells[c], CellGlyphs(lay_out())).first;
      if (at->second.lacks_a_glyph())
        glyphs_.add(cr_, lay_out(), x + kPad, y_ + kPad, colour);
      else
        glyphs_.add(cr_, at->second, x + kPad, y_ + kPad, colour);
    }
    x += widths[c];
  }
  x = kLeft;
  for (const double w : widths) {
    borders_.push_back({x, y_, w, height});
    x += w;
  }
  y_ += height;
}

// Must run before the page ends, since the waiting glyphs and boxes hold positions on this page.
// The borders go into one path and one stroke.
void PdfPages::show_table_ink() {
  glyphs_.show(cr_);
  if (borders_.empty()) return;
  for (const Box& b : borders_) cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
  cairo_set_source_rgb(cr_, 0.3, 0.3, 0.3);
  cairo_set_line_width(cr_, 0.5);
  cairo_stroke(cr_);
  borders_.clear();
}

void PdfPages::table_header(const Table& t, const PdfTableLayout& layout) {
  draw_row(t.header, layout.widths, t, layout.header_height, kTableSize, true, true);
}

// Tables are matched by their order in the document: the counting pass fills tables_, and the
// drawing pass finds the same index. The column and row counts are compared first, so a layout of
// another shape is measured again rather than used.
const PdfTableLayout& PdfPages::table_layout(const Table& t) {
  const std::size_t at = next_table_++;
  if (at < tables_.size() && tables_[at].widths.size() == t.header.size() &&
      tables_[at].row_heights.size() == t.rows.size())
    return tables_[at];
  PdfTableLayout made = lay_out_table(t, usable_width(), kTableSize, kPad, cells_);
  if (at < tables_.size()) return tables_[at] = std::move(made);
  // Here at is no less than the size, so this fills any gap with empty layouts and the new one
  // lands exactly at index at.
  tables_.resize(at);
  return tables_.emplace_back(std::move(made));
}

void PdfPages::table(const Table& t) {
  if (t.header.empty()) return;
  const PdfTableLayout& layout = table_layout(t);
  const std::vector<double>& widths = layout.widths;
  seen_.clear();
  // Left empty while counting, when draw_row returns before it looks at cells.
  seen_.resize(counting_ ? 0 : widths.size());
  // Room for the header and the first row together, so a header is not left alone at a page's
  // foot: heights of 20 and 15 ask for 35.
  need(layout.header_height + (t.rows.empty() ? 0 : layout.row_heights[0]));
  table_header(t, layout);
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    const bool marked = r < t.marked.size() && t.marked[r];
    const double h = layout.row_heights[r];
    if (y_ + h > page_h_ - kBottom) {
      // The gathered ink belongs to the page being closed, so it is shown before new_page; the
      // header is then repeated on the new one.
      show_table_ink();
      new_page();
      table_header(t, layout);
    }
    draw_row(t.rows[r], widths, t, h, kTableSize, marked, false, r);
  }
  show_table_ink();
  seen_.clear();
  y_ += 8;
}

void PdfPages::figure(const Figure& f) {
  PangoLayout* caption = layout(f.caption, kBodySize, true, usable_width());
  const double ch = text_height(caption);
  // Caption and drawing are asked for together, so that they stay on one page.
  need(ch + f.height + 10);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  draw(caption, kLeft, y_);
  g_object_unref(caption);
  y_ += ch + 4;
  if (!counting_) draw_figure(cr_, f, kLeft, y_);
  y_ += f.height + 8;
}

int PdfPages::finish() {
  // A document without blocks still gives one page; one that ended on a picture page gets no
  // extra.
  if (!page_open_ && page_ == 0) new_page();
  end_page();
  return page_;
}

Result<std::string> render_pdf(const std::function<void(PdfPages&)>& draw, const std::function<void()>& counted) {
  std::vector<PdfTableLayout> tables;
  int pages = 0;
  // Without a write function the surface produces no output and serves only for measuring.
  cairo_surface_t* counting =
      cairo_pdf_surface_create_for_stream(nullptr, nullptr, PdfPages::kWidth, PdfPages::kHeight);
  {
    // The inner scope destroys PdfPages, and its cairo context with it, before the surface is
    // released.
    PdfPages p(counting, 0, tables, true);
    draw(p);
    pages = p.finish();
  }
  cairo_surface_destroy(counting);
  if (counted) counted();

  std::string bytes, failure;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_bytes, &bytes, PdfPages::kWidth, PdfPages::kHeight);
  set_pdf_creation_date(surface);
  {
    PdfPages p(surface, pages, tables, false);
    draw(p);
    p.finish();
    failure = p.failure();
  }
  // Finishing writes the rest of the PDF through append_bytes, so the status and the bytes are
  // complete only after it.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A picture's failure comes first, as it names the caption, while the surface's status may still
  // be a success.
  if (!failure.empty()) return Failure{failure};
  if (status != CAIRO_STATUS_SUCCESS) return Failure{std::string("PDF: ") + cairo_status_to_string(status)};
  return bytes;
}

}  // namespace km
