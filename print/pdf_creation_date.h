// The creation date a PDF keeps: SOURCE_DATE_EPOCH's when it is set, else
// none, so that two runs of the same input give the same bytes (cairo would
// write the second the file was made). Set by the documents' and the maps'
// PDFs alike.
#pragma once

#include <cairo-pdf.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/text/output_date.h"

namespace km {

inline void set_pdf_creation_date(cairo_surface_t* pdf) {
  const std::optional<std::int64_t> fixed = km::source_date_seconds(std::getenv("SOURCE_DATE_EPOCH"));
  // An empty date is none: cairo then leaves /CreationDate out.
  const std::string date = fixed ? iso_instant_text(utc_date(*fixed)) : std::string();
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
}

}  // namespace km
