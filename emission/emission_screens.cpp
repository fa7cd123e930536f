// What follows an accepted emission form: the hand-over to the dispersion
// calculation, the VTI diagnostic line, the results screen, the report and
// the return to the calculation menu.
#include "emission/emission_screens.h"

#include "core/emission/emission_report.h"
#include "emission/results_screen.h"
#include "emission/vti_diagnostic.h"
#include "platform/colours.h"
#include "platform/report_file.h"
#include "shell/calc_menu.h"
#include "shell/report_notice.h"

namespace km {
void run_emission_screens(App& app, const EmissionInputs& in, const EmissionResults& res) {
  if (res.metod == 1) show_vti_diagnostic(app, res.vti);
  app.state.Mno2 = res.Mno2;
  app.state.Mso2 = res.Mso2;
  app.state.emission_done = 1;

  draw_results_screen(app, res);
  app.io.read_key();

  Painter& g = app.g;
  g.solid_bar(60, 458, 250, 477, colours::kGrey);
  g.solid_bar(15, 40, 625, 440, colours::kDesktop);
  if (!replace_report_file(kEmissionReportName, emission_report(in, res))) report_not_written(app, kEmissionReportName);
  if (app.after_report.emission) app.after_report.emission(app, in, res);

  back_to_calculation_menu(app, CalculationItem::Emission);
}

}  // namespace km
