// Temporary entry until the shell lands: waits for one key.
#include "shell/closing_screen.h"
#include "shell/entry.h"

namespace km {
void run_program(App& app) {
  app.io.read_key();
  titul(app);
}
void titul(App& app) { app.io.console().clear(); }
}  // namespace km
