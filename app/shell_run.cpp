/*
 * Ties the shell to the forms' case file. program_calculations makes the menu's two calculations,
 * and run_shell turns the ProgramExit that ends the shell into an exit status, saving the forms,
 * drawing the closing screen and reporting the message on the way.
 */
#include "app/shell_run.h"

#include "dispersion/smog.h"
#include "emission/vybros.h"
#include "platform/program_exit.h"
#include "shell/closing_screen.h"
#include "shell/entry.h"

namespace km {

Calculations program_calculations(const CaseKeeper* case_file) {
  if (!case_file) return Calculations{run_emission_calculation, run_dispersion_calculation};
  // The save runs only if the calculation returns; one that ends in an exception skips it. The
  // pointer itself is captured, so the keeper must outlive the returned calculations.
  return Calculations{[case_file](App& a) { run_emission_calculation(a), case_file->keep_on_screen(a); },
                      [case_file](App& a) { run_dispersion_calculation(a), case_file->keep_on_screen(a); }};
}

int run_shell(App& app, const CaseKeeper* case_file, const std::function<void(const std::string&)>& report_error) {
  try {
    run_program(app);
    return kExitNormal;
  } catch (const ProgramExit& exit) {
    // A failed save is reported but does not change the exit status.
    if (case_file && exit.status == kExitEditorEscape)
      if (const Result<void> kept = case_file->keep(app.state); !kept) report_error(kept.error());
    if (exit.closing_screen) {
      try {
        draw_closing_screen(app);
      } catch (const ProgramExit&) {
        // The closing box reads no keys; nothing can end it early.
      }
    }
    if (!exit.message.empty()) report_error(exit.message);
    return exit.status;
  }
}

}  // namespace km
