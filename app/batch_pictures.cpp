/*
 * Draws a case's results as the program's screens on a surface in memory and encodes them as PNG.
 * One Screen holds the surface, the painter, the encoder and the program's state for all pictures
 * of a ResultPictures. The bytes returned stay in the encoder, so they must be used before the
 * next picture is drawn.
 */
#include "app/batch_pictures.h"

#include "dispersion/dispersion_form.h"
#include "dispersion/results_screen.h"
#include "emission/emission_form.h"
#include "emission/results_screen.h"
#include "platform/headless_machine.h"
#include "platform/painter.h"
#include "platform/picture_library.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "shell/app.h"
#include "shell/desktop.h"
#include "shell/palette_setup.h"
#include "shell/program_state.h"

namespace km {

// The screens draw through an App; nothing here reads a key, so the machine
// is a headless one without codes.
namespace {

HeadlessSettings showing(std::optional<TimeOfDay> clock) {
  HeadlessSettings settings;
  settings.clock = clock;
  return settings;
}

}  // namespace

struct ResultPictures::Screen {
  Screen(const std::string& library, std::optional<TimeOfDay> clock)
      : machine({}, showing(clock)), pictures(library), app{painter, machine, pictures, state, {}} {}

  // Clearing first keeps the previous case's picture out of this one.
  void start() {
    painter.cleardevice();
    set_run_palette(painter);
    draw_desktop(app);
    press_start_button(painter);
  }

  const std::vector<std::uint8_t>& png() {
    encoder.encode(surface);
    return encoder.bytes();
  }

  // Members are built in this order: `painter` needs `surface`, and `app` needs `painter`,
  // `machine`, `pictures` and `state`.
  Surface surface;
  Painter painter{surface};
  PngEncoder encoder;
  HeadlessMachine machine;
  PictureLibrary pictures;
  ProgramState state;
  App app;
};

ResultPictures::ResultPictures(const std::string& picture_library, std::optional<TimeOfDay> clock)
    : screen_(std::make_unique<Screen>(picture_library, clock)) {}

// Defined here, where Screen is complete, because the unique_ptr needs the full type to delete it.
ResultPictures::~ResultPictures() = default;

const std::vector<std::uint8_t>& ResultPictures::emission(const EmissionResults& res) {
  screen_->start();
  draw_emission_screen(screen_->app);
  draw_results_screen(screen_->app, res);
  return screen_->png();
}

const std::vector<std::uint8_t>& ResultPictures::dispersion(const DispersionResults& res) {
  screen_->start();
  draw_dispersion_screen(screen_->app);
  draw_results_panel(screen_->painter, res);
  draw_dispersion_charts(screen_->painter, res);
  return screen_->png();
}

}  // namespace km
