#include "documents/pdf_cell_text.h"

#include <cairo-pdf.h>

#include "print/print_text.h"

namespace km {

CellText::CellText(cairo_t* cr) : cr_(cr) {}

CellText::~CellText() {
  for (const Kept& k : kept_) g_object_unref(k.layout);
}

PangoLayout* CellText::layout(std::string_view text, double size, bool bold, double width) {
  PangoLayout* l = nullptr;
  for (const Kept& k : kept_)
    if (k.size == size && k.bold == bold) l = k.layout;
  if (l == nullptr) {
    l = print_layout(cr_, "", size, bold);
    kept_.push_back({size, bold, l});
  }
  if (width > 0) {
    pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(l, -1);
  }
  pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  return l;
}

MeasuringContext::MeasuringContext()
    : surface_(cairo_pdf_surface_create_for_stream(nullptr, nullptr, 10, 10)),
      cr_(cairo_create(surface_.get())),
      text_(cr_.get()) {}

}  // namespace km
