#include "emission/vti_diagnostic.h"

#include <cstdio>

namespace km {

std::string vti_diagnostic_line(const VtiCoefficients& c) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "\n Kno2t =%f Kno2b=%f", static_cast<double>(c.Kno2t),
                static_cast<double>(c.Kno2b));
  return buffer;
}

void show_vti_diagnostic(App& app, const VtiCoefficients& c) {
  const std::string line = vti_diagnostic_line(c);
  app.io.write_stdout(line);

  // The console's teletype output in graphics mode: 8x8 cells from column 0,
  // the newline moves to text row 1; only the glyphs are drawn.
  Painter& g = app.g;
  const int colour = g.getcolor();
  const int font = g.text_font(), direction = g.text_direction(), size = g.text_size();
  const int jh = g.justify_horizontal(), jv = g.justify_vertical();
  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.setcolor(7);
  g.outtextxy(0, 8, std::string_view(line).substr(1));
  g.setcolor(colour);
  g.settextstyle(font, direction, size);
  g.settextjustify(jh, jv);

  app.io.read_key();
}

}  // namespace km
