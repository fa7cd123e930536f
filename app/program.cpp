#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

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

}  // namespace

int program_main(int argc, char** argv) {
  const CommandLineOutcome parsed = parse_command_line(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.err_text.c_str(), stderr);
    // --help and --version: their text is the whole point, so a failed write is an error.
    if (!parsed.out_text.empty()) {
      std::fputs(parsed.out_text.c_str(), stdout);
      if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        print_error(std::string("cannot write to standard output: ") + std::strerror(errno));
        return kExitUsage;
      }
    }
    return parsed.status;
  }
  const CommandLine& options = *parsed.options;
  if (options.batch) return run_batch(*options.batch, argc > 0 ? argv[0] : "karmitas");
  if (options.merge) return merge_site_parts(*options.merge);
  if (options.case_template) {
    const std::string text = options.site_template ? site_template() : case_template();
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      print_error("standard output: cannot write the template");
      return kExitUsage;
    }
    return kExitNormal;
  }

  std::vector<int> codes;
  if (options.keys_file) {
    Result<std::vector<int>> keys = load_key_script(*options.keys_file);
    if (!keys) {
      print_error(keys.error());
      return kExitUsage;
    }
    codes = std::move(*keys);
  }

  std::optional<SiteMap> site_map;
  if (options.site_map) {
    Result<SiteMap> loaded = load_site_map(*options.site_map, options.site_name, print_error);
    if (!loaded) {
      print_error(loaded.error());
      return kExitUsage;
    }
    site_map.emplace(std::move(*loaded));
  }

  ProgramState state;
  std::optional<CaseKeeper> case_file;
  // A case file that cannot be read stops the start; in a window the window
  // says why first (someone who started the program from the desktop sees
  // no standard error).
  std::optional<std::string> case_file_error;
  std::optional<std::string> case_path = options.case_file;
  if (options.own_case) {
    Result<std::string> own = own_case_file(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!own) {
      print_error(own.error());
      return kExitUsage;
    }
    case_path = *own;
  }
  if (case_path) {
    Result<CaseKeeper> opened = CaseKeeper::open(*case_path, state);
    if (!opened) {
      print_error(opened.error());
      if (options.headless) return kExitUsage;
      case_file_error = opened.error();
    } else {
      case_file.emplace(std::move(*opened));
    }
  }

  Surface surface;
  Painter painter(surface);
  std::optional<ShotWriter> shots;
  if (options.shots_dir) {
    if (const Result<void> made = create_shot_directory(*options.shots_dir); !made) {
      print_error(made.error());
      return kExitUsage;
    }
    shots.emplace(surface, *options.shots_dir);
  }
  ShotWriter* shot_writer = shots ? &*shots : nullptr;

  std::unique_ptr<Machine> machine;
  if (options.headless) {
    HeadlessSettings settings;
    settings.clock = options.clock;
    settings.console = std::make_unique<StreamTextConsole>(stdout, stdout_is_terminal());
    settings.echo_stdout = true;
    settings.shots = shot_writer;
    machine = std::make_unique<HeadlessMachine>(std::move(codes), std::move(settings));
  } else {
    WindowSettings settings;
    settings.scale = options.scale;
    settings.clock = options.clock;
    settings.shots = shot_writer;
    settings.script_codes = std::move(codes);
    settings.console = std::make_unique<StreamTextConsole>(stdout, stdout_is_terminal());
    Result<std::unique_ptr<Machine>> window = open_window_machine(surface, std::move(settings));
    if (!window) {
      print_error(window.error());
      return kExitUsage;
    }
    machine = std::move(*window);
  }

  const PictureLibraryPlace library = find_picture_library(argc > 0 ? argv[0] : "karmitas");
  if (!library.found) print_error(picture_library_missing(library));
  PictureLibrary pictures(library.path);
  const CaseKeeper* kept = case_file ? &*case_file : nullptr;
  App app{painter, *machine, pictures, state, program_calculations(kept)};
  int status = kExitUsage;
  if (case_file_error) {
    try {
      case_file_error_window(app, *case_file_error);
    } catch (const ProgramExit& exit) {  // the window closed or lost: the status stays 2
      if (!exit.message.empty()) print_error(exit.message);
    }
  } else {
    if (options.documents) app.after_report = case_file_documents(case_path, pdf_document, docx_document);
    status = site_map ? run_site_map_program(app, *site_map, print_error) : run_shell(app, kept, print_error);
  }
  if (shot_writer && !shot_writer->failed()) {
    try {
      shot_writer->write_next();  // the screen the program leaves
    } catch (const ProgramExit& exit) {
      print_error(exit.message);
      status = exit.status;
    }
  }
  return status;
}

}  // namespace km
