/*
 * Walks a document's blocks in order and passes each to the PdfPages method for its kind, while
 * render_pdf supplies the pages and returns the bytes.
 */
#include "documents/pdf_document.h"

#include "documents/pdf_pages.h"

namespace km {

Result<std::string> pdf_document(const Document& d) { return pdf_document_counted(d, {}); }

Result<std::string> pdf_document_counted(const Document& d, const std::function<void()>& counted) {
  // render_pdf calls this lambda twice, to count and then to draw, so both runs must make the same
  // calls in the same order.
  return render_pdf(
      [&](PdfPages& pages) {
        pages.title_block(d.title, d.facts);
        for (const Block& block : d.blocks) {
          if (const auto* h = std::get_if<Heading>(&block))
            pages.heading(h->text);
          else if (const auto* p = std::get_if<Paragraph>(&block))
            pages.paragraph(p->text, p->note);
          else if (const auto* t = std::get_if<Table>(&block))
            pages.table(*t);
          else if (const auto* f = std::get_if<Figure>(&block))
            pages.figure(*f);
          else if (const auto* o = std::get_if<PageOrientation>(&block))
            pages.orientation(o->landscape);
          else if (const auto* picture = std::get_if<PagePicture>(&block))
            pages.picture_page(*picture);
        }
      },
      counted);
}

}  // namespace km
