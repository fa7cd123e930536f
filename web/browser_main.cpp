// The program's entry in a web browser. The page calls karmitas_run once per
// run (again after "start again" or "open case"): the same shell as the
// native program, on the browser machine, with the reports and the forms'
// case file (as with --case FILE) in the in-memory file system.
#include <emscripten.h>

#include <optional>
#include <string>

#include "app/case_keeper.h"
#include "app/form_documents.h"
#include "app/shell_run.h"
#include "cases/site_reader.h"
#include "core/field_map/from_site.h"
#include "core/field_map/gis_text.h"
#include "core/field_map/svg_text.h"
#include "core/site/site_field.h"
#include "platform/browser/browser_keys.h"
#include "platform/browser/browser_machine.h"
#include "platform/browser/page_bridge.h"
#include "platform/output_file.h"
#include "platform/painter.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"
#include "platform/surface.h"
#include "platform/today.h"
#include "shell/app.h"
#include "shell/program_state.h"
#include "site_map/site_map_screen.h"

namespace {

// Bits of the page's modifier mask.
constexpr int kCtrl = 1, kAlt = 2, kMeta = 4, kAltGraph = 8, kKeypadDecimal = 16, kShift = 32;

}  // namespace

extern "C" {

// Runs the program to its end; returns the exit status. A clock hour below
// 0 means the browser's local time. `case_path`: the forms' case file (a
// missing one is created at the first write).
EMSCRIPTEN_KEEPALIVE int karmitas_run(int clock_hour, int clock_minute, const char* case_path) {
  using namespace km;
  std::optional<TimeOfDay> clock;
  if (clock_hour >= 0) clock = TimeOfDay{clock_hour, clock_minute};
  ProgramState state;
  Result<CaseKeeper> case_file = CaseKeeper::open(case_path, state);
  if (!case_file) {
    karmitas_page_show_text(("karmitas: " + case_file.error() + "\n").c_str());
    return kExitUsage;
  }
  Surface surface;
  Painter painter(surface);
  BrowserMachine machine(surface, clock);
  PictureLibrary pictures(locate_picture_library("karmitas"));
  App app{painter, machine, pictures, state, program_calculations(&*case_file)};
  app.after_report = case_file_documents(std::string(case_path), nullptr);  // the HTML documents only
  return run_shell(app, &*case_file,
                   [](const std::string& line) { karmitas_page_stderr(line.data(), static_cast<int>(line.size())); });
}

// The map screen of the site file `site_path` (as karmitas map SITE.toml),
// after its downloadable files are written into `files_dir`: per substance
// and group field-CODE.asc and map-CODE.svg, with a background also
// map-CODE-sources.svg of the site's own sources (the GIS files need PROJ and
// GDAL, which only the native program has). Returns
// the exit status; a faulty site file shows its error line as text (status 2),
// and so does a file that cannot be written (status 5).
EMSCRIPTEN_KEEPALIVE int karmitas_map(int clock_hour, int clock_minute, const char* site_path, const char* files_dir) {
  using namespace km;
  std::optional<TimeOfDay> clock;
  if (clock_hour >= 0) clock = TimeOfDay{clock_hour, clock_minute};
  const Result<SiteSet> read = read_site_file(site_path);
  if (!read || read->sites.empty()) {
    const std::string reason = read ? std::string(site_path) + ": no site to map" : read.error();
    karmitas_page_show_text(("karmitas: " + reason + "\n").c_str());
    return kExitUsage;
  }
  const site::SiteInputs& inputs = read->sites.front().inputs;
  const SiteMap site = site_map_from(site::compute_site(inputs), inputs);
  const SvgTitle title{today_text(), KARMITAS_VERSION};
  for (const MapLayer& layer : site.layers) {
    std::vector<OutputFile> files{
        {"field-" + layer.code + ".asc", ascii_grid(site, layer)},
        {"map-" + layer.code + ".svg", map_svg_text(site, layer, layer_isolines(site, layer), title)}};
    if (const std::optional<MapLayer> own = sources_only_layer(layer))
      files.push_back(
          {"map-" + own->file_code() + ".svg", map_svg_text(site, *own, layer_isolines(site, *own), title)});
    for (const OutputFile& file : files)
      if (const Result<void> written = write_output_file(files_dir, file); !written) {
        karmitas_page_show_text(("karmitas: " + written.error() + "\n").c_str());
        return kExitOutputFailed;
      }
  }
  Surface surface;
  Painter painter(surface);
  BrowserMachine machine(surface, clock);
  PictureLibrary pictures(locate_picture_library("karmitas"));
  ProgramState state;
  App app{painter, machine, pictures, state, Calculations{}};
  try {
    run_site_map(app, site);
    return kExitNormal;
  } catch (const ProgramExit& exit) {
    if (!exit.message.empty()) karmitas_page_stderr(exit.message.data(), static_cast<int>(exit.message.size()));
    return exit.status;
  }
}

// The codes of a key event (its `key` value and modifier mask) into
// codes[0..1]; returns how many, 0 for a key the page leaves to the browser.
EMSCRIPTEN_KEEPALIVE int karmitas_codes_for_key(const char* key, int modifiers, int* codes) {
  const km::ShortcutModifiers mods{(modifiers & kCtrl) != 0, (modifiers & kAlt) != 0, (modifiers & kMeta) != 0,
                                   (modifiers & kAltGraph) != 0, (modifiers & kShift) != 0};
  const std::vector<int> found = km::codes_for_browser_key(key, mods, (modifiers & kKeypadDecimal) != 0);
  for (std::size_t i = 0; i < found.size() && i < 2; ++i) codes[i] = found[i];
  return static_cast<int>(found.size() < 2 ? found.size() : 2);
}

}  // extern "C"
