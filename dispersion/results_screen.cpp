// The dispersion results screen: the results panel, the two charts along
// and across the wind, a key wait, the report and the return to the
// calculation menu.
#include "dispersion/results_screen.h"

#include "charts/line_chart.h"
#include "core/text/cp866.h"
#include "dispersion/dispersion_report_file.h"
#include "dispersion/dispersion_screens.h"
#include "dispersion/results_panel.h"
#include "platform/colours.h"
#include "shell/calc_menu.h"
#include "shell/frames.h"
#include "shell/report_notice.h"

namespace km {
namespace {

// Leaves the colour set for later calls; the text is placed by the justification in force.
void say(Painter& g, int colour, int x, int y, std::string_view cp866_text) {
  g.setcolor(colour);
  g.outtextxy(x, y, cp866_text);
}

// A legend swatch: a bar of the curve's colour in a raised frame.
void swatch(Painter& g, int y1, int y2, int colour) {
  // The bar comes first, since the frame shares its rectangle and would be covered.
  g.solid_bar(35, y1, 65, y2, colour);
  raised_frame(g, 35, y1, 65, y2, 0);
}

}  // namespace

void draw_results_panel(Painter& g, const DispersionResults& res) {
  g.settextstyle(kSmallText);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  // Clears the working area, so it must come before the frames and texts.
  g.solid_bar(18, 65, 622, 437, colours::kGrey);
  sunken_frame(g, 280, 77, 610, 425, 0);
  raised_frame(g, 281, 78, 530, 98, 0);
  raised_frame(g, 531, 78, 609, 98, 0);
  say(g, 3, 310, 83, "РЕЗУЛЬТАТЫ ВЫЧИСЛЕНИЙ"_cp);
  say(g, 3, 540, 83, "ЗНАЧЕНИЯ"_cp);
  for (const PanelRow& row : results_panel_rows(res)) {
    say(g, row.label_colour, kPanelLabelX, row.y, row.label);
    // Label-only rows carry an empty value.
    if (!row.value.empty()) say(g, 3, kPanelValueX, row.y, row.value);
  }
}

void draw_dispersion_charts(Painter& g, const DispersionResults& res) {
  // One less than the number of points: 51 points give 50. It is the only size passed with the raw
  // pointers, so the arrays of both charts must match res.x in length.
  const int n1 = static_cast<int>(res.x.size()) - 1;
  g.settextstyle(kSmallText);  // the labels use the caller's font
  draw_line_chart(g, res.cx.data(), res.x.data(), res.cxu.data(), n1, 35, 101, 285, 271);
  // Set again after each chart, so that the texts below are placed by their top left corner
  // whatever the chart left behind.
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  draw_line_chart(g, res.cy.data(), res.y.data(), res.cyu.data(), n1, 35, 230, 285, 400);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);

  say(g, 4, 30, 83, "ГРАФИК ИЗМЕНЕНИЯ ПРИЗЕМНЫХ КОНЦЕНТРАЦИЙ"_cp);
  say(g, 3, 77, 378, "- ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА"_cp);
  say(g, 3, 77, 404, "- ПРИ ОПАСНОЙ СКОРОСТИ ВЕТРА"_cp);
  g.setcolor(colours::kRed);
  // The curves show the stored values, ten times what the report table prints: 12.34 here is 1.234
  // there.
  g.outtextxy(50, 104, "C*10");
  g.outtextxy(50, 234, "C*10");
  g.outtextxy(265, 204, "X");
  g.outtextxy(265, 334, "Y");
  swatch(g, 380, 385, colours::kBlue);  // given wind
  swatch(g, 405, 410, colours::kRed);   // dangerous wind
}

void close_dispersion_screen(App& app) {
  // Both fills come before the menu is redrawn, or they would cover it.
  app.g.solid_bar(60, 458, 300, 477, colours::kGrey);
  app.g.solid_bar(15, 40, 625, 440, colours::kDesktop);
  back_to_calculation_menu(app, CalculationItem::Dispersion);
}

void run_dispersion_screens(App& app, const DispersionInputs& in, const DispersionResults& res) {
  // From now on run_dispersion_calculation keeps the typed values instead of emptying the fields.
  app.state.dispersion_done = 1;
  draw_results_panel(app.g, res);
  draw_dispersion_charts(app.g, res);
  // Ends the use of the small font before anything else is drawn.
  app.g.settextstyle(kBitmapText);
  // Holds the results on screen; which key is pressed does not matter.
  app.io.read_key();

  // The bare name puts the report in the current directory. A failure is announced, but the steps
  // below still run.
  if (!write_dispersion_report(kDispersionReportName, in, res)) report_not_written(app, kDispersionReportName);
  // An optional hook, called even if the report could not be written.
  if (app.after_report.dispersion) app.after_report.dispersion(app, in, res);
  close_dispersion_screen(app);
}

}  // namespace km
