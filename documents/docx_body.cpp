/*
 * Turns the blocks of a document into WordprocessingML, appended in call order to one string that
 * document_xml finally wraps in the root element. Text passes through runs, which makes elements
 * of its line feeds and tabs. Column widths come from an estimate by character count, as no font
 * is measured here. Pictures are kept beside the string and tied to it by relationship ids. The
 * current orientation is shared state: it sets the text width that blocks are fitted to, and a
 * section's properties are written only when that section ends.
 */
#include "documents/docx_body.h"

#include <algorithm>
#include <cmath>

#include "core/text/markup_text.h"
#include "documents/docx_picture.h"

namespace km {
namespace {

// A4 in twentieths of a point, the margins as the PDF's.
constexpr int kPageShort = 11906, kPageLong = 16838;
constexpr int kLeft = 1134, kRight = 850, kTop = 1020, kBottom = 1240, kFooter = 600;
// Tables: text of 8.5 points; a cell's side margin; about the mean width of
// a character of DejaVu Sans (Arial's are narrower), in ems.
constexpr double kTableSize = 8.5, kCellMargin = 57, kCharWidth = 0.56;
// Points a drawing leaves on its page for its caption and the spacing around.
constexpr double kCaptionRoom = 48;
constexpr const char* kExceedanceRed = "C00000";

// The properties are built once and repeated for each run, because a break or a tab is a run of
// its own: "a\nb" gives a text run, a w:br run and a text run. Empty text gives no run.
std::string runs(std::string_view text, bool bold = false, bool red = false) {
  std::string properties;
  if (bold) properties += "<w:b/>";
  if (red) properties += std::string("<w:color w:val=\"") + kExceedanceRed + "\"/>";
  const std::string start = "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + properties + "</w:rPr>");
  std::string out;
  // Line feeds as breaks, tabs as tabs, the rest as text.
  std::size_t from = 0;
  // The test is <= so that text ending in a separator gets a last pass with from equal to its
  // size; the piece is then empty and the loop breaks on npos.
  while (from <= text.size()) {
    const std::size_t at = text.find_first_of("\n\t", from);
    const std::string_view piece = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    if (!piece.empty()) out += start + "<w:t xml:space=\"preserve\">" + markup_text(piece) + "</w:t></w:r>";
    if (at == std::string_view::npos) break;
    out += start + (text[at] == '\n' ? "<w:br/>" : "<w:tab/>") + "</w:r>";
    from = at + 1;
  }
  return out;
}

// The style must be an id that docx_styles defines.
std::string styled_paragraph(const char* style, std::string_view text, bool bold = false) {
  return std::string("<w:p><w:pPr><w:pStyle w:val=\"") + style + "\"/></w:pPr>" + runs(text, bold) + "</w:p>";
}

// Landscape needs both the exchanged width and height and w:orient. The margins are not turned
// with the page: left and right keep their values in both orientations.
std::string section_properties(bool landscape) {
  const int w = landscape ? kPageLong : kPageShort, h = landscape ? kPageShort : kPageLong;
  return std::string("<w:sectPr><w:footerReference w:type=\"default\" r:id=\"") +
         (landscape ? kDocxLandscapeFooterId : kDocxFooterId) + "\"/><w:pgSz w:w=\"" + std::to_string(w) + "\" w:h=\"" +
         std::to_string(h) + "\"" + (landscape ? " w:orient=\"landscape\"" : "") + "/><w:pgMar w:top=\"" +
         std::to_string(kTop) + "\" w:right=\"" + std::to_string(kRight) + "\" w:bottom=\"" + std::to_string(kBottom) +
         "\" w:left=\"" + std::to_string(kLeft) + "\" w:header=\"" + std::to_string(kFooter) + "\" w:footer=\"" +
         std::to_string(kFooter) + "\" w:gutter=\"0\"/></w:sectPr>";
}

// The width a cell's text takes on one line, in twentieths of a point.
double natural_width(std::string_view text, bool bold) {
  // Only the longest line counts, since a line feed starts a new line within the cell.
  std::size_t longest = 0, line = 0;
  for (char c : text) {
    if (c == '\n')
      line = 0;
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++line;  // a character's first byte
    longest = std::max(longest, line);
  }
  // Ten plain characters give 10 * 8.5 * 20 * 0.56 = 952, plus two margins of 57 and 20 spare,
  // 1086 in all. Empty text still gives 134, so the total in column_widths is above zero whenever
  // there is a column.
  return static_cast<double>(longest) * kTableSize * 20 * kCharWidth * (bold ? 1.08 : 1) + 2 * kCellMargin + 20;
}

// Column widths fitted to their content within `usable`: a table that fits
// is widened in proportion, else the widest columns are narrowed first and
// each column keeps at least its share.
std::vector<int> column_widths(const Table& t, double usable) {
  // The header alone decides the number of columns; cells of a row beyond it are not measured.
  const std::size_t columns = t.header.size();
  std::vector<double> natural(columns, 0);
  const auto measure = [&](const std::vector<std::string>& cells, bool bold) {
    for (std::size_t c = 0; c < cells.size() && c < columns; ++c)
      natural[c] = std::max(natural[c], natural_width(cells[c], bold));
  };
  measure(t.header, true);
  for (const auto& row : t.rows) measure(row, false);
  double total = 0;
  for (double w : natural) total += w;
  std::vector<double> widths = natural;
  // Columns up to the equal share keep their natural width and the wider ones divide the rest in
  // proportion. With 9000 usable and natural widths of 1000, 2000 and 12000, the share is 3000,
  // fixed is 3000 and the last column gets 6000. As the total exceeds usable, at least one column
  // is above the share, so wide is not zero.
  if (total > usable) {
    const double fair = usable / static_cast<double>(columns);
    double fixed = 0, wide = 0;
    for (double w : natural) (w <= fair ? fixed : wide) += w;
    for (double& w : widths)
      if (w > fair) w = w / wide * (usable - fixed);
  } else {
    // Natural widths of 1000 and 2000 in 9000 become 3000 and 6000.
    for (double& w : widths) w *= usable / total;
  }
  std::vector<int> out;
  // Rounding down keeps the sum from exceeding the usable width.
  for (double w : widths) out.push_back(static_cast<int>(std::floor(w)));
  return out;
}

// Word requires a paragraph in each cell, so an empty text still gets its w:p.
std::string cell(std::string_view text, int width, bool header, bool right, bool marked) {
  std::string out = "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(width) + "\" w:type=\"dxa\"/>";
  if (header) out += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"E8E8E8\"/>";
  out += "</w:tcPr><w:p><w:pPr><w:pStyle w:val=\"TableText\"/>";
  if (right) out += "<w:jc w:val=\"right\"/>";
  out += "</w:pPr>" + runs(text, header || marked, marked) + "</w:p></w:tc>";
  return out;
}

// Goes by widths and not by cells, so that each row has as many cells as the grid has columns: a
// short row is filled up with empty cells and surplus cells are dropped. cantSplit keeps a row
// from breaking across pages.
std::string row(const std::vector<std::string>& cells, const std::vector<int>& widths, const Table& t, bool header,
                bool marked, std::size_t index = 0) {
  std::string out = "<w:tr><w:trPr><w:cantSplit/>";
  if (header) out += "<w:tblHeader/>";
  out += "</w:trPr>";
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const bool right = !header && c < t.numeric.size() && t.numeric[c];
    // The header is excluded first because its index is the default 0, which would otherwise mean
    // the first data row.
    const bool over = marked || (!header && cell_over(t, index, c));
    out += cell(c < cells.size() ? std::string_view(cells[c]) : std::string_view(), widths[c], header, right, over);
  }
  return out + "</w:tr>";
}

// Leaves w:tbl open: the caller appends the rows and the closing tag. The fixed layout makes Word
// keep these widths instead of fitting the columns to their content.
std::string table_start(const char* style, const std::vector<int>& widths) {
  std::string out = std::string("<w:tbl><w:tblPr><w:tblStyle w:val=\"") + style +
                    "\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/>"
                    "<w:tblLook w:val=\"0420\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" "
                    "w:lastColumn=\"0\" w:noHBand=\"1\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>";
  for (int w : widths) out += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
  return out + "</w:tblGrid>";
}

}  // namespace

// 11906 - 1134 - 850 = 9922 in portrait (496.1 points) and 14854 in landscape (742.7 points).
int docx_text_width(bool landscape) { return (landscape ? kPageLong : kPageShort) - kLeft - kRight; }
int docx_text_height(bool landscape) { return (landscape ? kPageShort : kPageLong) - kTop - kBottom; }

void DocxBody::title(std::string_view text) { xml_ += styled_paragraph("Title", text); }

void DocxBody::facts(const std::vector<std::pair<std::string, std::string>>& facts) {
  if (facts.empty()) return;
  // The value column is what the label leaves, so the two add up to the text width: 3175 and 6747
  // in portrait.
  const int label = static_cast<int>(docx_text_width(landscape_) * 0.32);
  const std::vector<int> widths = {label, docx_text_width(landscape_) - label};
  xml_ += table_start("Facts", widths);
  for (const auto& [what, value] : facts) {
    xml_ += "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
    for (int c = 0; c < 2; ++c)
      xml_ += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(widths[c]) +
              "\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:pStyle w:val=\"TableText\"/></w:pPr>" +
              runs(c == 0 ? what : value, c == 1) + "</w:p></w:tc>";
    xml_ += "</w:tr>";
  }
  xml_ += "</w:tbl>" + styled_paragraph("Normal", "");
}

void DocxBody::heading(std::string_view text) { xml_ += styled_paragraph("Heading1", text); }

void DocxBody::paragraph(std::string_view text, bool note) { xml_ += styled_paragraph(note ? "Note" : "Normal", text); }

void DocxBody::table(const Table& t) {
  if (t.header.empty()) return;
  const std::vector<int> widths = column_widths(t, docx_text_width(landscape_));
  xml_ += table_start("Grid", widths) + row(t.header, widths, t, true, false);
  // The list of marked rows may be shorter than the rows; those past its end count as unmarked.
  for (std::size_t r = 0; r < t.rows.size(); ++r)
    xml_ += row(t.rows[r], widths, t, false, r < t.marked.size() && t.marked[r], r);
  // A paragraph after each table keeps the next one apart in Word.
  xml_ += "</w:tbl>" + styled_paragraph("AfterTable", "");
}

Result<void> DocxBody::figure(const Figure& f) {
  // The number makes the file name, relationship id and drawing id unique. picture_page counts on
  // the same list, so each of the two must add its picture before the next number is taken.
  const std::size_t n = pictures_.size() + 1;
  // The PNG is made before anything is appended, so a failure leaves the body as it was.
  KM_TRY_ASSIGN(png, figure_png(f));
  DocxPicture picture{"media/figure" + std::to_string(n) + ".png", "rIdFigure" + std::to_string(n), std::move(png)};
  // Drawn at its size in points, made smaller where it is wider than the
  // page's text or, with its caption, higher.
  const double scale = std::min({1.0, docx_text_width(landscape_) / 20.0 / std::max(f.width, 1.0),
                                 (docx_text_height(landscape_) / 20.0 - kCaptionRoom) / std::max(f.height, 1.0)});
  // A drawing of 800 by 400 points in portrait: the width allows 496.1 / 800 = 0.62 and the height
  // (728.9 - 48) / 400 = 1.70, so it is drawn at 0.62.
  xml_ += styled_paragraph("Caption", f.caption) + "<w:p><w:pPr><w:pStyle w:val=\"Picture\"/></w:pPr><w:r>" +
          picture_drawing(picture.id, static_cast<int>(n), f.caption, f.width * scale, f.height * scale) +
          "</w:r></w:p>";
  pictures_.push_back(std::move(picture));
  return {};
}

void DocxBody::picture_page(const PagePicture& p) {
  const bool was_landscape = landscape_;
  // Set before the scale is worked out, which depends on the orientation. A square picture goes in
  // portrait.
  orientation(p.width > p.height);
  const std::size_t n = pictures_.size() + 1;
  DocxPicture picture{"media/figure" + std::to_string(n) + ".png", "rIdFigure" + std::to_string(n), p.png};
  // The page's text height less the caption's line.
  const double text_h = ((landscape_ ? kPageShort : kPageLong) - kTop - kBottom) / 20.0 - 40;
  // Without the limit of 1 that figure has, a small picture is enlarged to fill the page. One of
  // 1000 by 500 points in landscape gets the smaller of 742.7 / 1000 and 442.3 / 500, about 0.74.
  const double scale =
      std::min(docx_text_width(landscape_) / 20.0 / std::max(p.width, 1.0), text_h / std::max(p.height, 1.0));
  // The break stands on the caption, whose style keeps it with the next paragraph, so the picture
  // follows on the same page.
  xml_ += "<w:p><w:pPr><w:pStyle w:val=\"Caption\"/><w:pageBreakBefore/></w:pPr>" + runs(p.caption) + "</w:p>" +
          "<w:p><w:pPr><w:pStyle w:val=\"Picture\"/></w:pPr><w:r>" +
          picture_drawing(picture.id, static_cast<int>(n), p.caption, p.width * scale, p.height * scale) +
          "</w:r></w:p>";
  pictures_.push_back(std::move(picture));
  // If the picture turned the page, this ends its section and later blocks continue in the earlier
  // orientation.
  orientation(was_landscape);
}

// Word keeps a section's properties in its last paragraph, so the old orientation is written here,
// before the member changes. With nothing written yet there is no section to end, and only the
// member changes.
void DocxBody::orientation(bool landscape) {
  if (landscape == landscape_) return;
  // The paragraph that ends a section is set in a tiny size, so that it
  // never spills onto a page of its own.
  if (!xml_.empty())
    xml_ += "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>" +
            section_properties(landscape_) + "<w:rPr><w:sz w:val=\"2\"/></w:rPr></w:pPr></w:p>";
  landscape_ = landscape;
  // Stays true once set, since docx_file asks at the end whether the landscape footer is needed.
  had_landscape_ = had_landscape_ || landscape;
}

// The last section has no closing paragraph; its properties stand directly at the end of w:body.
// Nothing is changed here, so blocks may still be added afterwards.
std::string DocxBody::document_xml() const {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
         xml_ + section_properties(landscape_) + "</w:body></w:document>";
}

}  // namespace km
