#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_run.h"
#include "app/case_keeper.h"
#include "app/command_line.h"
#include "app/form_documents.h"
#include "app/key_script_file.h"
#include "app/own_case_file.h"
#include "app/shell_run.h"
#include "app/site_map_program.h"
#include "app/site_parts.h"
#include "cases/case_writer.h"
#include "cases/site_reader.h"
#include "documents/docx_document.h"
#include "documents/pdf_document.h"
#include "platform/headless_machine.h"
#include "platform/painter.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"
#include "platform/shot_writer.h"
#include "platform/surface.h"
#include "platform/text_console.h"
#include "platform/window_loader.h"
#include "shell/app.h"
#include "shell/case_file_error_window.h"
#include "shell/program_state.h"

namespace km {
namespace {

void print_error(const std::string& text) { std::fprintf(stderr, "karmitas: %s\n", text.c_str()); }

std::string picture_library_missing(const PictureLibraryPlace& library) {
  std::string places;
  for (const std::string& place : library.searched) places += (places.empty() ? "" : ", ") + place;
  return "no picture library pelmar.lib in " + places + "; the screens go on without pictures";
}

// --help and --version print their text (a failed write is an error then:
// the text is the whole point), a wrong command line its message.
int answer_command_line(const CommandLineOutcome& parsed) {
  std::fputs(parsed.err_text.c_str(), stderr);
  if (parsed.out_text.empty()) return parsed.status;
  std::fputs(parsed.out_text.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    print_error(std::string("cannot write to standard output: ") + std::strerror(errno));
    return kExitUsage;
  }
  return parsed.status;
}

// The commands without screens: the batch run, the merge of site parts, the templates.
std::optional<int> run_without_screens(const CommandLine& options, const char* program) {
  if (options.batch) return run_batch(*options.batch, program);
  if (options.merge) return merge_site_parts(*options.merge);
  if (!options.case_template) return std::nullopt;
  const std::string text = options.site_template ? site_template() : case_template();
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    print_error("standard output: cannot write the template");
    return kExitUsage;
  }
  return kExitNormal;
}

Result<std::vector<int>> script_codes(const CommandLine& options) {
  if (!options.keys_file) return std::vector<int>{};
  return load_key_script(*options.keys_file);
}

// The site of `karmitas map`, when that is the command.
Result<std::optional<SiteMap>> site_map_to_show(const CommandLine& options) {
  if (!options.site_map) return std::optional<SiteMap>{};
  KM_TRY_ASSIGN(loaded, load_site_map(*options.site_map, options.site_name, print_error));
  return std::optional<SiteMap>(std::move(loaded));
}

// The case file given, or the user's own one (--own-case).
Result<std::optional<std::string>> case_path_of(const CommandLine& options) {
  if (!options.own_case) return options.case_file;
  KM_TRY_ASSIGN(own, own_case_file(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  return std::optional<std::string>(std::move(own));
}

// The case file the forms keep. One that cannot be read stops the start; in
// a window the window says why first (someone who started the program from
// the desktop sees no standard error): its reason is kept in `error`.
struct OpenedCase {
  std::optional<CaseKeeper> keeper;
  std::optional<std::string> error;
};

Result<OpenedCase> open_case(const std::optional<std::string>& path, bool headless, ProgramState& state) {
  OpenedCase opened;
  if (!path) return opened;
  Result<CaseKeeper> keeper = CaseKeeper::open(*path, state);
  if (keeper) {
    opened.keeper.emplace(std::move(*keeper));
    return opened;
  }
  if (headless) return Failure{keeper.error()};
  print_error(keeper.error());
  opened.error = keeper.error();
  return opened;
}

Result<std::unique_ptr<Machine>> open_machine(const CommandLine& options, Surface& surface, ShotWriter* shots,
                                              std::vector<int> codes) {
  if (options.headless) {
    HeadlessSettings settings;
    settings.clock = options.clock;
    settings.console = std::make_unique<StreamTextConsole>(stdout, stdout_is_terminal());
    settings.echo_stdout = true;
    settings.shots = shots;
    return std::unique_ptr<Machine>(std::make_unique<HeadlessMachine>(std::move(codes), std::move(settings)));
  }
  WindowSettings settings;
  settings.scale = options.scale;
  settings.clock = options.clock;
  settings.shots = shots;
  settings.script_codes = std::move(codes);
  settings.console = std::make_unique<StreamTextConsole>(stdout, stdout_is_terminal());
  return open_window_machine(surface, std::move(settings));
}

// The screens until they end: the case file's error window, the map screen
// or the shell.
int run_screens(App& app, const CommandLine& options, const OpenedCase& opened,
                const std::optional<std::string>& case_path, const std::optional<SiteMap>& site_map) {
  if (opened.error) {
    try {
      case_file_error_window(app, *opened.error);
    } catch (const ProgramExit& exit) {  // the window closed or lost: the status stays 2
      if (!exit.message.empty()) print_error(exit.message);
    }
    return kExitUsage;
  }
  if (options.documents) app.after_report = case_file_documents(case_path, pdf_document, docx_document);
  const CaseKeeper* kept = opened.keeper ? &*opened.keeper : nullptr;
  return site_map ? run_site_map_program(app, *site_map, print_error) : run_shell(app, kept, print_error);
}

// The screen the program leaves, as the last shot.
int write_last_shot(ShotWriter* shots, int status) {
  if (!shots || shots->failed()) return status;
  try {
    shots->write_next();
  } catch (const ProgramExit& exit) {
    print_error(exit.message);
    return exit.status;
  }
  return status;
}

// Everything from the key script to the last shot; a step that cannot be
// taken is the failure (exit status 2).
Result<int> run_program(const CommandLine& options, const char* program) {
  KM_TRY_ASSIGN(codes, script_codes(options));
  KM_TRY_ASSIGN(site_map, site_map_to_show(options));
  ProgramState state;
  KM_TRY_ASSIGN(case_path, case_path_of(options));
  KM_TRY_ASSIGN(opened, open_case(case_path, options.headless, state));

  Surface surface;
  Painter painter(surface);
  std::optional<ShotWriter> shots;
  if (options.shots_dir) {
    KM_TRY(create_shot_directory(*options.shots_dir));
    shots.emplace(surface, *options.shots_dir);
  }
  ShotWriter* shot_writer = shots ? &*shots : nullptr;
  KM_TRY_ASSIGN(machine, open_machine(options, surface, shot_writer, std::move(codes)));

  const PictureLibraryPlace library = find_picture_library(program);
  if (!library.found) print_error(picture_library_missing(library));
  PictureLibrary pictures(library.path);
  App app{painter, *machine, pictures, state, program_calculations(opened.keeper ? &*opened.keeper : nullptr)};
  return write_last_shot(shot_writer, run_screens(app, options, opened, case_path, site_map));
}

}  // namespace

int program_main(int argc, char** argv) {
  const CommandLineOutcome parsed = parse_command_line(argc, argv);
  if (!parsed.options) return answer_command_line(parsed);
  const char* program = argc > 0 ? argv[0] : "karmitas";
  if (const std::optional<int> status = run_without_screens(*parsed.options, program)) return *status;
  const Result<int> status = run_program(*parsed.options, program);
  if (!status) {
    print_error(status.error());
    return kExitUsage;
  }
  return *status;
}

}  // namespace km
