/*
 * Turns a Document into one HTML string, with its drawings as inline SVG and its page pictures as
 * base64 PNG. html_document walks the blocks in order and appends each to a single growing string,
 * handing tables to put_table and figures to svg_figure. Text from the document goes through
 * markup_text before it enters the markup, while tags and class names are literals. The one thing
 * remembered between blocks is whether a landscape section is open.
 */
#include "core/documents/html_document.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

#include "core/text/markup_text.h"

namespace km {
namespace {

// Two decimals give a hundredth of a point, finer than the eye can see in a drawing, and keep the
// SVG short.
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// Eight bytes hold exactly "#", six hexadecimal digits and the closing zero. The two-digit padding
// is essential: {255, 0, 128} must give #ff0080, not #ff080.
std::string colour(const FigureColour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// When the paged style is used, it follows this one in the same style element. Rules of equal
// weight are decided by order, so its body width of 267mm (297 less two margins of 15) replaces
// the 180mm set here.
constexpr const char* kStyle = R"(
@page { size: A4; margin: 18mm 15mm 20mm 20mm; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #000; max-width: 180mm; margin: 1em auto; }
h1 { font-size: 14pt; margin: 0 0 0.3em; }
h2 { font-size: 11.5pt; margin: 1.2em 0 0.4em; border-bottom: 1px solid #000; page-break-after: avoid; }
table { border-collapse: collapse; width: 100%; margin: 0.3em 0 0.6em; page-break-inside: auto; }
th, td { border: 1px solid #555; padding: 2px 5px; vertical-align: top; }
th { background: #e8e8e8; text-align: left; }
td.n { text-align: right; white-space: nowrap; }
tr.over td { font-weight: bold; background: #f3d6d6; }
table.facts td { border: none; padding: 1px 6px 1px 0; }
table.facts td:first-child { width: 32%; color: #333; }
p.note { font-size: 9pt; border-left: 3px solid #888; padding-left: 6px; }
figure { margin: 0.6em 0; page-break-inside: avoid; }
figcaption { font-size: 9pt; margin-bottom: 0.2em; }
@media print { body { margin: 0; max-width: none; } tr.over td { background: none; } h2 { page-break-after: avoid; } }
)";

// What a document with pages in landscape, full-page pictures or values
// over their limits adds to the style (the others keep theirs).
constexpr const char* kPagedStyle = R"(
@page { @bottom-right { content: "Страница " counter(page) " из " counter(pages); font-size: 8pt; } }
@page wide { size: A4 landscape; margin: 12mm 15mm 15mm 15mm; }
body { max-width: 267mm; }
section.wide { page: wide; }
figure.page { page-break-before: always; page-break-after: always; margin: 0; }
figure.page img { width: 100%; height: auto; }
td.over { color: #c00000; font-weight: bold; }
)";

// Looks for the two kinds of block that need page rules of their own. A document with neither,
// such as the boiler emission report, gets the base style alone.
bool paged(const Document& d) {
  for (const Block& block : d.blocks)
    if (std::holds_alternative<PageOrientation>(block) || std::holds_alternative<PagePicture>(block)) return true;
  return false;
}

// Standard base64 with padding: each group of three bytes becomes four digits of six bits. Empty
// input gives an empty string.
std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The output length is known beforehand: the number of groups rounded up, times four. Five bytes
  // give (5 + 2) / 3 * 4 = 8 characters, so the string need not grow for a large picture.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t k = 0; k < bytes.size(); k += 3) {
    // The cast to unsigned char stops bytes from 0x80 upwards from being sign-extended, which
    // would spill ones into the neighbouring bits of the triple. Bytes missing from the last group
    // count as zero.
    const unsigned a = static_cast<unsigned char>(bytes[k]);
    const unsigned b = k + 1 < bytes.size() ? static_cast<unsigned char>(bytes[k + 1]) : 0;
    const unsigned c = k + 2 < bytes.size() ? static_cast<unsigned char>(bytes[k + 2]) : 0;
    const unsigned triple = a << 16 | b << 8 | c;
    out += kDigits[triple >> 18 & 63];
    out += kDigits[triple >> 12 & 63];
    // "=" stands for a digit whose byte does not exist. The single byte "M" (0x4D) gives digits 19
    // and 16 and two signs: "TQ==".
    out += k + 1 < bytes.size() ? kDigits[triple >> 6 & 63] : '=';
    out += k + 2 < bytes.size() ? kDigits[triple & 63] : '=';
  }
  return out;
}

// The flag lists of a table may be shorter than the table itself, or empty; what they do not cover
// counts as unset. Each row writes as many cells as it has, whatever the length of the header.
void put_table(std::string& out, const Table& t) {
  out += "<table>\n<thead><tr>";
  for (const std::string& h : t.header) out += "<th>" + markup_text(h) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    // Two kinds of highlighting meet here: marked colours a whole row, while cell_over picks out
    // single cells. They are independent and may both apply.
    const bool marked = r < t.marked.size() && t.marked[r];
    out += marked ? "<tr class=\"over\">" : "<tr>";
    for (std::size_t c = 0; c < t.rows[r].size(); ++c) {
      const bool numeric = c < t.numeric.size() && t.numeric[c];
      const bool over = cell_over(t, r, c);
      out += numeric ? (over ? "<td class=\"n over\">" : "<td class=\"n\">") : (over ? "<td class=\"over\">" : "<td>");
      out += markup_text(t.rows[r][c]) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table>\n";
}

}  // namespace

// The viewBox repeats the width and height given in points, so one unit of the drawing is one
// point and coordinates need no scaling. Shapes are written in list order, and later ones cover
// earlier ones.
std::string svg_figure(const Figure& f) {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(f.width) + "pt\" height=\"" +
                    num(f.height) + "pt\" viewBox=\"0 0 " + num(f.width) + " " + num(f.height) +
                    "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
  for (const Shape& shape : f.shapes) {
    if (const auto* line = std::get_if<LineShape>(&shape)) {
      out +=
          "<polyline fill=\"none\" stroke=\"" + colour(line->colour) + "\" stroke-width=\"" + num(line->width) + "\"";
      if (line->dashed) out += " stroke-dasharray=\"5 3\"";
      out += " points=\"";
      for (const FigurePoint& p : line->points) out += num(p.x) + "," + num(p.y) + " ";
      out += "\"/>\n";
    } else if (const auto* sector = std::get_if<SectorShape>(&shape)) {
      const FigurePoint c = sector->centre;
      const double r = sector->radius;
      // A full turn starts and ends at the same point, and SVG omits an arc whose ends coincide,
      // so a diagram with a single share would vanish. It is drawn as a circle instead; the small
      // tolerance absorbs rounding in summed angles.
      if (sector->end - sector->start >= 359.999) {
        out += "<circle cx=\"" + num(c.x) + "\" cy=\"" + num(c.y) + "\" r=\"" + num(r) + "\" fill=\"" +
               colour(sector->fill) + "\" stroke=\"#000\" stroke-width=\"0.8\"/>\n";
        continue;
      }
      // The sine is subtracted because y grows downwards while angles run counter-clockwise. With
      // centre (100, 100) and radius 50, a sector from 0° to 90° runs from (150, 100) to (100,
      // 50).
      const double a0 = sector->start * std::numbers::pi / 180, a1 = sector->end * std::numbers::pi / 180;
      const FigurePoint p0{c.x + r * std::cos(a0), c.y - r * std::sin(a0)},
          p1{c.x + r * std::cos(a1), c.y - r * std::sin(a1)};
      // The path goes from the centre to the first point, along the arc and back. The flag taken
      // from the angle selects the longer arc above 180°; the fixed 0 after it is the sweep flag,
      // which makes the arc run counter-clockwise on the screen.
      out += "<path fill=\"" + colour(sector->fill) + "\" stroke=\"#000\" stroke-width=\"0.8\" d=\"M" + num(c.x) + "," +
             num(c.y) + " L" + num(p0.x) + "," + num(p0.y) + " A" + num(r) + "," + num(r) + " 0 " +
             (sector->end - sector->start > 180 ? "1" : "0") + " 0 " + num(p1.x) + "," + num(p1.y) + " Z\"/>\n";
    } else if (const auto* rect = std::get_if<RectShape>(&shape)) {
      out += "<rect x=\"" + num(rect->x) + "\" y=\"" + num(rect->y) + "\" width=\"" + num(rect->w) + "\" height=\"" +
             num(rect->h) + "\" fill=\"" + colour(rect->fill) + "\"" +
             (rect->outline ? " stroke=\"#000\" stroke-width=\"0.8\"" : "") + "/>\n";
    } else if (const auto* text = std::get_if<TextShape>(&shape)) {
      const char* anchor = text->anchor == TextAnchor::Middle ? "middle"
                           : text->anchor == TextAnchor::End  ? "end"
                                                              : "start";
      out += "<text x=\"" + num(text->at.x) + "\" y=\"" + num(text->at.y) + "\" font-size=\"" + num(text->size) +
             "\" text-anchor=\"" + anchor + "\">" + markup_text(text->text) + "</text>\n";
    }
  }
  out += "</svg>";
  return out;
}

// The facts table comes first and the blocks follow in their own order.
std::string html_document(const Document& d) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    markup_text(d.title + " — " + d.subtitle) + "</title>\n<style>" + kStyle +
                    (paged(d) ? kPagedStyle : "") + "</style>\n</head>\n<body>\n";
  // Tells whether a landscape section is open; it must match the tags written so far, or sections
  // would nest or stay unclosed.
  bool wide = false;
  out += "<h1>" + markup_text(d.title) + "</h1>\n<table class=\"facts\">\n";
  for (const auto& [what, value] : d.facts)
    out += "<tr><td>" + markup_text(what) + "</td><td>" + markup_text(value) + "</td></tr>\n";
  out += "</table>\n";
  for (const Block& block : d.blocks) {
    if (const auto* h = std::get_if<Heading>(&block)) {
      out += "<h2>" + markup_text(h->text) + "</h2>\n";
    } else if (const auto* p = std::get_if<Paragraph>(&block)) {
      out += std::string(p->note ? "<p class=\"note\">" : "<p>") + markup_text(p->text) + "</p>\n";
    } else if (const auto* t = std::get_if<Table>(&block)) {
      put_table(out, *t);
    } else if (const auto* f = std::get_if<Figure>(&block)) {
      out += "<figure>\n<figcaption>" + markup_text(f->caption) + "</figcaption>\n" + svg_figure(*f) + "\n</figure>\n";
    } else if (const auto* o = std::get_if<PageOrientation>(&block)) {
      // Asking for the orientation already in force writes nothing. Portrait is the default
      // outside a section, so returning to it only closes the open one.
      if (o->landscape == wide) continue;
      out += wide ? "</section>\n" : "<section class=\"wide\">\n";
      wide = o->landscape;
    } else if (const auto* p = std::get_if<PagePicture>(&block)) {
      out += "<figure class=\"page\">\n<figcaption>" + markup_text(p->caption) + "</figcaption>\n<img alt=\"" +
             markup_text(p->caption) + "\" src=\"data:image/png;base64," + base64(p->png) + "\">\n</figure>\n";
    }
  }
  // A document may end in landscape, as the site report does, so the section still open is closed
  // here.
  if (wide) out += "</section>\n";
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace km
