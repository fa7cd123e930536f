/*
 * Writes a site's results as an HTML page and as a PDF. tables() turns the results into text once
 * for both forms, so they show the same figures with the same rounding, under a common heading and
 * note. html() embeds the ready PNG maps it is given, while pdf() draws the maps anew with
 * draw_map_page after the tables. TablePages keeps the writing position in the PDF and starts new
 * pages as they fill up.
 */
#include "maps/site_document.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>

#include "core/field_map/gis_text.h"
#include "core/text/markup_text.h"
#include "platform/print_text.h"

namespace km {
namespace {

// One table: a heading, column titles and rows of text.
struct Table {
  // Each row must have as many cells as there are columns, in the same order: the PDF takes its
  // column width from the number of columns alone.
  std::string heading;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// NaN and infinity become a dash, so callers can pass a missing value straight in. The default
// keeps four significant digits: 0.123456 gives 0.1235. The format must take one double.
std::string number(double v, const char* format = "%.4g") {
  if (!std::isfinite(v)) return "—";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

std::string wind(double from, double speed) { return number(from, "%.0f") + "°, " + number(speed, "%.1f") + " м/с"; }

const char* method_text(site::Method method) { return method == site::Method::Ond86 ? "ОНД-86" : "МРР-2017"; }

// The pointer leads into `r` and lives no longer than it does; null means that no layer has this
// code.
const site::Layer* layer_of(const site::SiteResult& r, const std::string& code) {
  for (const site::Layer& l : r.layers)
    if (l.code == code) return &l;
  return nullptr;
}

std::vector<Table> tables(const site::SiteResult& r) {
  std::vector<Table> out;
  Table sources{"Источники: каждый отдельно при опасной скорости ветра",
                {"Источник", "x, м", "y, м", "Вещество", "M, г/с", "cм, мг/м³", "cм, доли ПДК", "xм, м", "uм, м/с"},
                {}};
  for (const site::SourceResult& s : r.sources)
    for (const site::SourceSubstance& sub : s.substances) {
      const site::Layer* layer = layer_of(r, sub.code);
      // With no layer or no positive limit this is NaN. The division below then gives NaN too,
      // which number() prints as a dash.
      const double pdk = layer && layer->pdk > 0 ? layer->pdk : NAN;
      sources.rows.push_back({s.name, number(s.x, "%.0f"), number(s.y, "%.0f"), sub.code, number(sub.M), number(sub.cm),
                              number(sub.cm / pdk), number(sub.xm, "%.0f"), number(sub.um, "%.2f")});
    }
  out.push_back(sources);

  Table maxima{"Наибольшие значения на сетке (с фоном)",
               {"Код", "Вещество или группа", "c, мг/м³", "c, доли ПДК", "x, м", "y, м", "Ветер"},
               {}};
  // Maxima and layers are matched by index, and the loop stops at the shorter list.
  for (std::size_t k = 0; k < r.grid_max.size() && k < r.layers.size(); ++k) {
    const site::GridMaximum& m = r.grid_max[k];
    const site::Layer& l = r.layers[k];
    // A group has no concentration of its own, just a sum of shares, so its c is a dash.
    maxima.rows.push_back({m.code, (l.group ? "группа: " : "") + l.name, l.group ? "—" : number(m.c), number(m.c_pdk),
                           number(m.x, "%.0f"), number(m.y, "%.0f"), wind(m.wind_from, m.wind_speed)});
  }
  out.push_back(maxima);

  Table points{"Контрольные точки (с фоном)",
               {"Точка", "x, м", "y, м", "Код", "c, мг/м³", "c, доли ПДК", "Ветер", "Наибольший вклад"},
               {}};
  for (const site::PointResult& p : r.points)
    for (std::size_t k = 0; k < p.values.size() && k < r.layers.size(); ++k) {
      const site::PointValue& v = p.values[k];
      std::string top = "—";
      // The column is titled as the largest contribution but takes the first entry, so it relies
      // on the list coming sorted from the largest down. The source is an index into r.sources and
      // is checked before use.
      if (!v.contributions.empty() && v.contributions[0].source < r.sources.size())
        top = r.sources[v.contributions[0].source].name + " " + number(v.contributions[0].c);
      points.rows.push_back({p.name, number(p.x, "%.0f"), number(p.y, "%.0f"), v.code,
                             r.layers[k].group ? "—" : number(v.c), number(v.c_pdk), wind(v.wind_from, v.wind_speed),
                             top});
    }
  out.push_back(points);
  return out;
}

const char* kNote =
    "Фон каждого вещества прибавлен к расчетному полю как постоянная величина; правило исключения вклада "
    "источника из фона не применялось. Значения групп суммации — суммы долей ПДК их веществ.";

std::string base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes become four characters, with a started group counted in full: 4 bytes reserve (4 +
  // 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t k = 0; k < bytes.size(); k += 3) {
    // The cast keeps bytes above 127 from turning negative, which would spoil the other bits of
    // the triple.
    const unsigned a = static_cast<unsigned char>(bytes[k]);
    const unsigned b = k + 1 < bytes.size() ? static_cast<unsigned char>(bytes[k + 1]) : 0;
    const unsigned c = k + 2 < bytes.size() ? static_cast<unsigned char>(bytes[k + 2]) : 0;
    // The three bytes form 24 bits, read below as four groups of six. For "Ma" the groups are 19,
    // 22 and 4, giving "TWE", and the missing third byte becomes "=".
    const unsigned triple = a << 16 | b << 8 | c;
    out += kDigits[triple >> 18 & 63];
    out += kDigits[triple >> 12 & 63];
    out += k + 1 < bytes.size() ? kDigits[triple >> 6 & 63] : '=';
    out += k + 2 < bytes.size() ? kDigits[triple & 63] : '=';
  }
  return out;
}

std::string heading_text(const site::SiteResult& r) {
  return "Площадка «" + r.name + "»: приземные концентрации по " + method_text(r.method);
}

std::string html(const site::SiteResult& r, const SiteMap& site, const std::vector<NamedFile>& files,
                 const MapTitle& title) {
  // The style is inside the page and the images are embedded as data, so the result is one file
  // that needs no others beside it. Names and dates go through markup_text, so that a < or & in
  // them is shown as text.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + markup_text(heading_text(r)) +
      "</title>\n<style>\n@page { size: A4 landscape; margin: 12mm; }\n"
      "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; margin: 1.5em; }\n"
      "h1 { font-size: 15pt; } h2 { font-size: 12pt; margin-top: 1.4em; }\n"
      "table { border-collapse: collapse; margin: 0.4em 0; }\n"
      "th, td { border: 1px solid #888; padding: 2px 6px; text-align: left; }\n"
      "th { background: #eee; } td.n { text-align: right; }\n"
      "figure { margin: 1em 0; page-break-before: always; } img { width: 100%; max-width: 1100px; }\n"
      "@media print { body { margin: 0; } figure { page-break-inside: avoid; } }\n</style></head><body>\n";
  out += "<h1>" + markup_text(heading_text(r)) + "</h1>\n<p>" +
         (r.fixed_wind ? "При заданном ветре. " : "При наихудшем ветре в каждой точке. ") + "Сетка: шаг " +
         number(r.grid.step, "%g") + " м, " + std::to_string(r.grid.nx) + " × " + std::to_string(r.grid.ny) +
         " узлов. Дата: " + markup_text(title.date) + ". КАРМИТАС " + markup_text(title.program_version) +
         ".</p>\n<p>" + kNote + "</p>\n";
  for (const Table& t : tables(r)) {
    out += "<h2>" + markup_text(t.heading) + "</h2>\n<table><tr>";
    for (const std::string& c : t.columns) out += "<th>" + markup_text(c) + "</th>";
    out += "</tr>\n";
    for (const auto& row : t.rows) {
      out += "<tr>";
      for (const std::string& cell : row) {
        // Decides the alignment from the first character, so a dash for a missing value goes left,
        // while a code or a wind that starts with a digit goes right. isdigit needs the cast, as
        // the bytes of Cyrillic letters may be negative as char.
        const bool numeric = !cell.empty() && (std::isdigit(static_cast<unsigned char>(cell[0])) || cell[0] == '-');
        out += (numeric ? "<td class=\"n\">" : "<td>") + markup_text(cell) + "</td>";
      }
      out += "</tr>\n";
    }
    out += "</table>\n";
  }
  // Maps are found by file name and follow the order of the layers, not of the files. A layer
  // without its PNG gets no figure and no message.
  for (const MapLayer& layer : site.layers)
    for (const NamedFile& f : files)
      if (f.name == "map-" + layer.code + ".png")
        out += "<figure><img alt=\"Карта " + markup_text(layer.code) + "\" src=\"data:image/png;base64," +
               base64(f.bytes) + "\"><figcaption>" +
               markup_text((layer.group ? "Группа суммации " : "") + layer.code + " " + layer.name) +
               "</figcaption></figure>\n";
  out += "</body></html>\n";
  return out;
}

// cairo calls this with the next piece of the PDF; `closure` is the string that pdf() gave when it
// made the surface.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Writes tables down the pages: each cell wrapped in its column's width.
class TablePages {
 public:
  explicit TablePages(cairo_t* cr) : cr_(cr) {}

  // Measures or draws at y_ and leaves y_ where it was; moving on is up to the caller.
  double text(const std::string& utf8, double x, double width, double size, bool bold, bool draw) {
    PangoLayout* layout = print_layout(cr_, utf8, size, bold, width);
    const double height = print_size(layout).height;
    if (draw) draw_print_layout(cr_, layout, x, y_);
    g_object_unref(layout);
    return height;
  }

  void paragraph(const std::string& utf8, double size, bool bold, double after) {
    // Measured first, since the page must be changed before the text is drawn, not after. The
    // space `after` is not counted, so it may run over the bottom margin.
    room(text(utf8, kLeft, kRight - kLeft, size, bold, false));
    y_ += text(utf8, kLeft, kRight - kLeft, size, bold, true) + after;
  }

  void table(const Table& t) {
    paragraph(t.heading, 10, true, 4);
    // Equal columns over the full width: nine of them get 770 / 9, about 85.6 points each.
    const double width = (kRight - kLeft) / static_cast<double>(t.columns.size());
    row(t.columns, width, true);
    for (const auto& cells : t.rows) row(cells, width, false);
    y_ += 10;
  }

  // room() ends a page when the next piece does not fit, so the last page is still open after the
  // tables. Without this call the first map would be painted over it.
  void finish_page() { cairo_show_page(cr_); }

 private:
  // Margins of 36 points leave an area of 770 by 523 on the page.
  static constexpr double kLeft = 36, kRight = kA4LongSide - 36, kTop = 36, kBottom = kA4ShortSide - 36;

  void room(double height) {
    // kBottom is 595 - 36 = 559, so at y_ = 540 a height of 15 still fits and one of 20 starts a
    // new page.
    if (y_ + height <= kBottom) return;
    cairo_show_page(cr_);
    y_ = kTop;
  }

  void row(const std::vector<std::string>& cells, double width, bool bold) {
    double height = 0;
    // The tallest cell sets the height of the whole row, so it must be known before the page is
    // chosen and the borders are drawn. This way a row that fits on a page is not split.
    for (const std::string& c : cells) height = std::max(height, text(c, 0, width - 4, 7.5, bold, false));
    height += 3;
    room(height);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const double x = kLeft + k * width;
      // text() draws at y_, so it is moved for a moment to leave half of the extra 3 points above
      // the text, and put back for the border.
      y_ += 1.5;
      text(cells[k], x + 2, width - 4, 7.5, bold, true);
      y_ -= 1.5;
      cairo_rectangle(cr_, x, y_, width, height);
      cairo_set_line_width(cr_, 0.4);
      cairo_stroke(cr_);
    }
    y_ += height;
  }

  cairo_t* cr_;
  // Top of the free space on the current page, in points.
  double y_ = kTop;
};

Result<std::string> pdf(const site::SiteResult& r, const SiteMap& site, const MapTitle& title) {
  // The surface holds a pointer to this string and writes to it until it is finished, so the
  // string must outlive it.
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &bytes, kA4LongSide, kA4ShortSide);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, heading_text(r).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, ("КАРМИТАС " + title.program_version).c_str());
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  TablePages pages(cr);
  pages.paragraph(heading_text(r), 14, true, 6);
  pages.paragraph(std::string(r.fixed_wind ? "При заданном ветре. " : "При наихудшем ветре в каждой точке. ") +
                      "Сетка: шаг " + number(r.grid.step, "%g") + " м, " + std::to_string(r.grid.nx) + " × " +
                      std::to_string(r.grid.ny) + " узлов. Дата: " + title.date + ". КАРМИТАС " +
                      title.program_version + ".",
                  9, false, 4);
  pages.paragraph(kNote, 9, false, 10);
  for (const Table& t : tables(r)) pages.table(t);
  pages.finish_page();
  for (const MapLayer& layer : site.layers) {
    // draw_map_page paints its own background and restores the context, so the same context serves
    // one layer after another, each on its own page.
    draw_map_page(cr, site, layer, layer_isolines(site, layer), title);
    cairo_show_page(cr);
  }
  // A cairo context keeps its first error and ignores drawing after it, so one check at the end
  // covers the pages above. It has to be read before the context is destroyed.
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so the surface's status is read after it and `bytes`
  // is complete from here on.
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // An error in drawing is reported ahead of one in finishing.
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
    return Failure{std::string("site.pdf: ") +
                   cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished)};
  return bytes;
}

}  // namespace

Result<std::string> site_document_pdf(const site::SiteResult& result, const SiteMap& site, const MapTitle& title) {
  return pdf(result, site, title);
}

std::string site_document_html(const site::SiteResult& result, const SiteMap& site,
                               const std::vector<NamedFile>& map_files, const MapTitle& title) {
  return html(result, site, map_files, title);
}

Result<SiteDocument> site_document(const site::SiteResult& result, const SiteMap& site,
                                   const std::vector<NamedFile>& map_files, const MapTitle& title) {
  // The PDF comes first because it is the part that can report a failure; the HTML is not built if
  // it does.
  Result<std::string> document = pdf(result, site, title);
  if (!document) return Failure{document.error()};
  return SiteDocument{html(result, site, map_files, title), std::move(*document)};
}

}  // namespace km
