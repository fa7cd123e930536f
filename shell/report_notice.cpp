/*
 * Draws the notice, blocks in read_key, then fills the same rectangle with grey; whatever the
 * field showed before is not restored.
 */
#include "shell/report_notice.h"

#include <string>

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/frames.h"

namespace km {

void report_not_written(App& app, std::string_view report_name) {
  Painter& g = app.g;
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(60, 458, 300, 477);
  sunken_frame(g, 60, 458, 300, 477, 0);
  g.settextstyle(kBitmapText);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.setcolor(colours::kRed);
  // The name is joined in byte for byte, with no conversion to CP866.
  const std::string text = std::string("ОТЧЕТ "_cp.view()) + std::string(report_name) + " НЕ ЗАПИСАН"_cp.str();
  g.outtextxy(68, 465, text);
  app.io.read_key();
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(60, 458, 300, 477);
}

}  // namespace km
