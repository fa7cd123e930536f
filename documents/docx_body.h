// The body of a Word document (word/document.xml) built block by block:
// paragraphs in the styles of docx_parts.h, tables whose header row repeats
// on each page, drawings as PNG pictures, and A4 sections, portrait or
// landscape. The pictures it made go under word/media/ with the
// relationships it names.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/documents/document.h"
#include "core/result.h"

namespace km {

struct DocxPicture {
  std::string name;  // e.g. "media/figure1.png", relative to word/
  std::string id;    // its relationship's id, e.g. "rIdFigure1"
  std::string png;
};

class DocxBody {
 public:
  void title(std::string_view text);
  void facts(const std::vector<std::pair<std::string, std::string>>& facts);
  void heading(std::string_view text);
  void paragraph(std::string_view text, bool note);
  void table(const Table& t);
  Result<void> figure(const Figure& f);
  // A picture on a page of its own (in landscape when wider than high),
  // fitted to the page's text.
  void picture_page(const PagePicture& p);
  // What follows on pages in landscape or not: a change of orientation
  // ends the section so far and starts a new one on a new page.
  void orientation(bool landscape);

  // word/document.xml.
  std::string document_xml() const;
  const std::vector<DocxPicture>& pictures() const { return pictures_; }
  bool has_landscape() const { return had_landscape_; }

 private:
  std::string xml_;
  std::vector<DocxPicture> pictures_;
  bool landscape_ = false;  // the section being written
  bool had_landscape_ = false;
};

// The width and the height of a page's text in twentieths of a point.
int docx_text_width(bool landscape);
int docx_text_height(bool landscape);

// The footers' parts and the ids of their relationships, which every
// section names by its orientation.
inline constexpr const char* kDocxFooterPart = "footer1.xml";
inline constexpr const char* kDocxFooterId = "rIdFooter";
inline constexpr const char* kDocxLandscapeFooterPart = "footer2.xml";
inline constexpr const char* kDocxLandscapeFooterId = "rIdFooterLandscape";

}  // namespace km
