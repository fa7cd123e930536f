#include "emission/vti_diagnostic.h"

#include "core/text/number_text.h"
#include "platform/colours.h"
#include "platform/painter_state.h"

namespace km {

std::string vti_diagnostic_line(const VtiCoefficients& c) {
  std::string line = "\n Kno2t =";
  append_fixed(line, c.Kno2t, 6);
  line += " Kno2b=";
  append_fixed(line, c.Kno2b, 6);
  return line;
}

void show_vti_diagnostic(App& app, const VtiCoefficients& c) {
  const std::string line = vti_diagnostic_line(c);
  app.io.write_stdout(line);

  // The console's teletype output in graphics mode: 8x8 cells from column 0,
  // the newline moves to text row 1. Each cell is written whole, light grey
  // on black, so the line stays legible over the grey top bar.
  {
    Painter& g = app.g;
    const PainterStateSaver saved(g);
    const std::string_view row_text = std::string_view(line).substr(1);
    g.setfillstyle(SOLID_FILL, colours::kBlack);
    g.bar(0, 8, 8 * static_cast<int>(row_text.size()) - 1, 15);
    g.settextstyle(kBitmapText);
    g.settextjustify(LEFT_TEXT, TOP_TEXT);
    g.setcolor(colours::kGrey);
    g.outtextxy(0, 8, row_text);
  }

  app.io.read_key();
}

}  // namespace km
