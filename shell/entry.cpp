#include "shell/entry.h"

#include "platform/colours.h"
#include "shell/closing_screen.h"
#include "shell/desktop.h"
#include "shell/main_menu_loop.h"
#include "shell/picture_names.h"
#include "shell/startup.h"

namespace km {

void run_program(App& app) {
  show_splash(app);
  draw_desktop(app);

  // The logo stays until any key code; an arrow's second code then acts in the menu.
  app.picture(kLogoPicture, 80, 65);
  app.io.read_key();
  app.g.setfillstyle(SOLID_FILL, colours::kDesktop);
  app.g.bar(80, 65, 600, 430);
  press_start_button(app.g);

  run_main_menu(app);

  app.g.cleardevice();
  draw_closing_screen(app);
}

}  // namespace km
