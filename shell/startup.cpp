#include "shell/startup.h"

#include "shell/palette_setup.h"
#include "shell/picture_names.h"

namespace km {

void show_splash(App& app) {
  Painter& g = app.g;
  g.cleardevice();
  // The splash's colours 2, 3 and 5 start black and come up with the fade.
  g.setrgbpalette(5, 0, 0, 0);
  g.setrgbpalette(2, 0, 0, 0);
  g.setrgbpalette(3, 0, 0, 0);
  app.picture(kSplashPicture, 80, 120);
  for (int i = 0; i <= 63; ++i) {
    set_fade_level(g, i);
    app.io.wait_ms(3);
  }
  app.io.wait_s(1);
  for (int i = 63; i >= 0; --i) {
    set_fade_level(g, i);
    app.io.wait_ms(5);
  }
  g.cleardevice();
  set_run_palette(g);
}

}  // namespace km
