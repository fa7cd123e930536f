// The shell run to its end, the same from every entry of the program (the
// command line, the browser page): the two calculations, the closing box
// and the forms' case file.
#pragma once

#include <functional>
#include <string>

#include "app/case_keeper.h"
#include "shell/app.h"

namespace km {

// The calculations of the calculation menu; with a case file, each writes
// the forms' values to it when it completes.
Calculations program_calculations(const CaseKeeper* case_file);

// Runs the shell; returns the exit status. With a case file, Esc in a field
// first writes the forms' values to it. Lines for standard error go to
// `report_error` as they arise.
int run_shell(App& app, const CaseKeeper* case_file, const std::function<void(const std::string&)>& report_error);

}  // namespace km
