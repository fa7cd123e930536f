/*
 * Feeds the blocks of a document to a DocxBody in their order, then packs the finished body and
 * its supporting parts into one zip. The body must be complete before packing, because the content
 * types, relationships and footers depend on its pictures and on whether it ever turned to
 * landscape.
 */
#include "documents/docx_document.h"

#include "documents/docx_parts.h"
#include "documents/docx_zip.h"

namespace km {

Result<std::string> docx_document(const Document& d) {
  DocxBody body;
  body.title(d.title);
  body.facts(d.facts);
  // A figure that cannot be drawn ends the whole conversion with its failure.
  for (const Block& block : d.blocks) {
    if (const auto* h = std::get_if<Heading>(&block))
      body.heading(h->text);
    else if (const auto* p = std::get_if<Paragraph>(&block))
      body.paragraph(p->text, p->note);
    else if (const auto* t = std::get_if<Table>(&block))
      body.table(*t);
    else if (const auto* f = std::get_if<Figure>(&block))
      KM_TRY(body.figure(*f));
    else if (const auto* o = std::get_if<PageOrientation>(&block))
      body.orientation(o->landscape);
    else if (const auto* picture = std::get_if<PagePicture>(&block))
      body.picture_page(*picture);
  }
  // The subtitle goes only into the file's title property, not into the body.
  return docx_file(body, d.subtitle.empty() ? d.title : d.title + " — " + d.subtitle);
}

Result<std::string> docx_file(const DocxBody& body, std::string_view title) {
  // The package's parts in a fixed order, the content types first.
  const bool landscape = body.has_landscape();
  std::vector<ZipPart> parts = {
      {"[Content_Types].xml", docx_content_types(landscape)},
      {"_rels/.rels", docx_package_relationships()},
      {"docProps/core.xml", docx_core_properties(title)},
      {"word/document.xml", body.document_xml()},
      {"word/styles.xml", docx_styles()},
      {"word/_rels/document.xml.rels", docx_document_relationships(body.pictures(), landscape)},
      {std::string("word/") + kDocxFooterPart, docx_footer(false)},
  };
  // The same flag went to the content types and the relationships above: all three must agree on
  // the second footer, or the package names a part it lacks.
  if (landscape) parts.push_back({std::string("word/") + kDocxLandscapeFooterPart, docx_footer(true)});
  for (const DocxPicture& p : body.pictures()) parts.push_back({"word/" + p.name, p.png, false});
  return zip_parts(parts);
}

}  // namespace km
