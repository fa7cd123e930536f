// The context every screen procedure receives: the painter, the machine
// services, the picture library and the run's program state.
#pragma once

#include <functional>

#include "platform/machine.h"
#include "platform/painter.h"
#include "platform/picture_library.h"
#include "shell/program_state.h"

namespace km {

struct App;
using Screen = std::function<void(App&)>;

// The two calculations the calculation menu opens. Empty until wired by the
// program's entry; an empty entry draws nothing and returns.
struct Calculations {
  Screen emission;
  Screen dispersion;
};

// What the results screens call once their report is written; empty: nothing
// (the program's --documents writes the calculation's documents here).
struct ReportFollowUps {
  std::function<void(App&, const EmissionInputs&, const EmissionResults&)> emission;
  std::function<void(App&, const DispersionInputs&, const DispersionResults&)> dispersion;
};

struct App {
  Painter& g;
  Machine& io;
  const PictureLibrary& pictures;
  ProgramState& state;
  Calculations calc;
  ReportFollowUps after_report{};

  // Draws a picture of the library at (x, y); a missing one leaves the area as it was.
  void picture(const char* name, int x, int y) { pictures.draw(g.surface(), name, x, y); }
};

}  // namespace km
