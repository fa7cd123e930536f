// A calculation's document before it is laid out: headings, paragraphs,
// tables and figures, in UTF-8. The HTML writer (core/documents/html_document.h)
// and the PDF writer (documents/) render the same content.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/documents/figure.h"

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
};

using Block = std::variant<Heading, Paragraph, Table, Figure>;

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
