/*
 * Writes the XML of a Word package around the body, mostly as constant text; the landscape flag
 * and the list of pictures decide what is added. The parts refer to each other by name, so changes
 * must be made in step. A style id used by DocxBody has to exist in docx_styles, a relationship id
 * it writes has to be listed in docx_document_relationships, and a part needs a content type by
 * its extension or by an override.
 */
#include "documents/docx_parts.h"

#include "core/text/markup_text.h"

namespace km {
namespace {

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// A prefix only: relationship adds the last word, such as "styles" or "image".
constexpr const char* kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The target is relative to the folder of the part that owns the relationship: "styles.xml" in the
// document's list means word/styles.xml, while the package's list has to say "word/document.xml".
// Nothing is escaped, so the arguments must be plain names.
std::string relationship(std::string_view id, std::string_view type, std::string_view target) {
  return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + kRelationshipType + std::string(type) +
         "\" Target=\"" + std::string(target) + "\"/>";
}

// A field's runs: its instruction and `shown` until the reader updates it.
std::string field(std::string_view instruction, std::string_view shown) {
  // A complex field is a sequence of runs: begin, the instruction, separate, the result last
  // shown, end. xml:space keeps the blanks that set the instruction apart.
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> " +
         std::string(instruction) +
         " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + std::string(shown) +
         "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// The default for the extension xml says just application/xml, so a footer needs an override of
// its own. The part name here is absolute, with a leading slash, unlike the target of a
// relationship.
std::string footer_type(std::string_view part) {
  return "<Override PartName=\"/word/" + std::string(part) +
         "\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>";
}

}  // namespace

// An override takes precedence over the default of its extension. Pictures need no entry each, as
// the default for png covers them; a picture in another format would need a new default.
std::string docx_content_types(bool landscape) {
  return std::string(kXmlDeclaration) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "<Override PartName=\"/word/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>" +
         footer_type(kDocxFooterPart) + (landscape ? footer_type(kDocxLandscapeFooterPart) : "") + "</Types>";
}

// The core properties are written out in full because their type lies under the package namespace,
// not under the prefix that relationship puts in front.
std::string docx_package_relationships() {
  return std::string(kXmlDeclaration) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         relationship("rIdDocument", "officeDocument", "word/document.xml") +
         "<Relationship Id=\"rIdCore\" "
         "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
         "Target=\"docProps/core.xml\"/></Relationships>";
}

// The ids must be those the body uses: the footer ids come from the constants that
// section_properties also names, the picture ids from DocxBody itself. The second footer is listed
// only when some section was in landscape.
std::string docx_document_relationships(const std::vector<DocxPicture>& pictures, bool landscape) {
  std::string out = std::string(kXmlDeclaration) +
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                    relationship("rIdStyles", "styles", "styles.xml") +
                    relationship(kDocxFooterId, "footer", kDocxFooterPart);
  if (landscape) out += relationship(kDocxLandscapeFooterId, "footer", kDocxLandscapeFooterPart);
  for (const DocxPicture& p : pictures) out += relationship(p.id, "image", p.name);
  return out + "</Relationships>";
}

// Body text, tables and footers all draw on these styles by id, so renaming an id here without
// changing its users would leave their text in the default style.
std::string docx_styles() {
  // Sizes in half-points, spacing in twentieths of a point: those of the PDF
  // (body 9.5 points, tables 8.5, headings 11, the title 14).
  const auto paragraph_style = [](const char* id, const char* name, const std::string& paragraph,
                                  const std::string& run) {
    // The last two arguments are the inner XML of w:pPr and w:rPr, and either may be empty, as the
    // run part is for Picture. Each style made here inherits from Normal, so it states only what
    // differs.
    return std::string("<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"") + id + "\"><w:name w:val=\"" +
           name + "\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr>" + paragraph + "</w:pPr><w:rPr>" + run +
           "</w:rPr></w:style>";
  };
  // Border widths are in eighths of a point, so 4 is a line of half a point.
  const std::string table_borders =
      "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"555555\"/>"
      "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"555555\"/>"
      "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"555555\"/>"
      "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"555555\"/>"
      "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"555555\"/>"
      "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"555555\"/></w:tblBorders>";
  // The side margins of 57 are kCellMargin in docx_body.cpp, which natural_width adds twice; if
  // one changes, so must the other, or the estimated widths no longer suit the cells.
  const std::string cell_margins =
      "<w:tblCellMar><w:top w:w=\"20\" w:type=\"dxa\"/><w:left w:w=\"57\" w:type=\"dxa\"/>"
      "<w:bottom w:w=\"20\" w:type=\"dxa\"/><w:right w:w=\"57\" w:type=\"dxa\"/></w:tblCellMar>";
  // Title and Heading1 are spelled out because they are Word's own styles, without the custom
  // mark, and name Normal as the style of the next paragraph. keepNext in Title, Heading1 and
  // Caption holds each on the page of what follows it. The outline level of Heading1 lists the
  // headings in Word's navigation. TableText's 17 half-points are the 8.5 points of kTableSize, on
  // which the column widths rest. AfterTable is only 4 points high, so the separating paragraph
  // takes little room. Grid rules every cell; Facts has just an outer frame of one point.
  return std::string(kXmlDeclaration) + "<w:styles xmlns:w=\"" + kWordNamespace +
         "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"Arial\" "
         "w:cs=\"Arial\"/><w:sz w:val=\"19\"/><w:szCs w:val=\"19\"/><w:lang w:val=\"ru-RU\" w:eastAsia=\"ru-RU\" "
         "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"80\" w:line=\"240\" "
         "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
         "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/>"
         "</w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn w:val=\"Normal\"/>"
         "<w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:after=\"120\"/></w:pPr><w:rPr><w:b/>"
         "<w:bCs/><w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/></w:rPr></w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
         "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/><w:keepLines/>"
         "<w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"000000\"/></w:pBdr>"
         "<w:spacing w:before=\"240\" w:after=\"100\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/><w:bCs/>"
         "<w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/></w:rPr></w:style>" +
         paragraph_style("Note", "Примечание",
                         "<w:pBdr><w:left w:val=\"single\" w:sz=\"18\" w:space=\"4\" w:color=\"888888\"/></w:pBdr>"
                         "<w:ind w:left=\"160\"/>",
                         "<w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/>") +
         paragraph_style("Caption", "Подпись рисунка", "<w:keepNext/><w:spacing w:before=\"120\" w:after=\"60\"/>",
                         "<w:b/><w:bCs/>") +
         paragraph_style("Picture", "Рисунок", "<w:spacing w:after=\"160\"/>", "") +
         paragraph_style("TableText", "Текст таблицы", "<w:spacing w:after=\"0\"/>",
                         "<w:sz w:val=\"17\"/><w:szCs w:val=\"17\"/>") +
         paragraph_style("AfterTable", "После таблицы", "<w:spacing w:after=\"60\"/>",
                         "<w:sz w:val=\"8\"/><w:szCs w:val=\"8\"/>") +
         paragraph_style("Footer", "Нижний колонтитул",
                         "<w:pBdr><w:top w:val=\"single\" w:sz=\"4\" w:space=\"2\" w:color=\"000000\"/></w:pBdr>"
                         "<w:spacing w:after=\"0\"/>",
                         "<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/>") +
         "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
         "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>" +
         cell_margins +
         "</w:tblPr></w:style>"
         "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Таблица расчета\"/>"
         "<w:basedOn w:val=\"TableNormal\"/><w:tblPr>" +
         table_borders + cell_margins +
         "</w:tblPr></w:style>"
         "<w:style w:type=\"table\" w:styleId=\"Facts\"><w:name w:val=\"Сведения о расчете\"/>"
         "<w:basedOn w:val=\"TableNormal\"/><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"8\" "
         "w:space=\"0\" w:color=\"000000\"/><w:left w:val=\"single\" w:sz=\"8\" w:space=\"0\" w:color=\"000000\"/>"
         "<w:bottom w:val=\"single\" w:sz=\"8\" w:space=\"0\" w:color=\"000000\"/><w:right w:val=\"single\" "
         "w:sz=\"8\" w:space=\"0\" w:color=\"000000\"/></w:tblBorders>" +
         cell_margins + "</w:tblPr></w:style></w:styles>";
}

// The tab stop is the reason for two footers: it stands at 9922 in portrait and 14854 in
// landscape, and one shared footer would put the number short of the margin or beyond it. Both
// fields show "1" until Word works out the pages.
std::string docx_footer(bool landscape) {
  // The page number at the right margin: a right tab stop at the width of
  // the page's text.
  return std::string(kXmlDeclaration) + "<w:ftr xmlns:w=\"" + kWordNamespace +
         "\"><w:p><w:pPr><w:pStyle w:val=\"Footer\"/><w:tabs><w:tab w:val=\"right\" w:pos=\"" +
         std::to_string(docx_text_width(landscape)) +
         "\"/></w:tabs></w:pPr><w:r><w:t>КАРМИТАС</w:t></w:r><w:r><w:tab/></w:r>"
         "<w:r><w:t xml:space=\"preserve\">Страница </w:t></w:r>" +
         field("PAGE", "1") + "<w:r><w:t xml:space=\"preserve\"> из </w:t></w:r>" + field("NUMPAGES", "1") +
         "</w:p></w:ftr>";
}

// The title is the one free text that enters these parts, so it goes through markup_text; the
// other values are constants or names made by the program.
std::string docx_core_properties(std::string_view title) {
  return std::string(kXmlDeclaration) +
         "<cp:coreProperties "
         "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
         markup_text(title) + "</dc:title><dc:creator>КАРМИТАС</dc:creator><dc:language>ru-RU</dc:language>" +
         "</cp:coreProperties>";
}

}  // namespace km
