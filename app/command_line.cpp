/*
 * Turns the program's arguments into either a set of options or a text and an exit status for the
 * caller to use. CLI11 stores most restricted values as text, and validators test them with the
 * same small parsers that convert them after the parse, so an accepted value converts without a
 * second error path. The local variables bound to the options must therefore outlive the parse.
 * After it, given options are copied into the result, subcommand settings are attached if their
 * subcommand was used, and combinations that contradict each other are refused.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>

#include "core/text/utf8_cut.h"

namespace km {

// Takes one or two digits on each side of the first colon: "9:05" and "9:5" both give 9 hours 5
// minutes, while "24:00", "12:" and "1:2:3" are refused.
std::optional<TimeOfDay> parse_clock(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  // The length and digit checks come first, so signs and spaces are refused and from_chars has at
  // most 99 to read, which cannot overflow.
  auto number = [](std::string_view digits, int limit) -> std::optional<int> {
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    for (char c : digits)
      if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value > limit) return std::nullopt;
    return value;
  };
  const auto hour = number(text.substr(0, colon), 23);
  const auto minute = number(text.substr(colon + 1), 59);
  if (!hour || !minute) return std::nullopt;
  return TimeOfDay{*hour, *minute};
}

namespace {

constexpr int kMinScale = 1;
constexpr int kMaxScale = 64;
// Values longer than this are cut in messages.
constexpr std::size_t kShownValueLength = 20;

// A value of 20 bytes is shown whole; a longer one is cut by utf8_prefix and gets the three dots.
std::string shown(const std::string& value) {
  return value.size() <= kShownValueLength ? value : std::string(utf8_prefix(value, kShownValueLength)) + "...";
}

std::optional<int> parse_scale(const std::string& text) {
  // At most two digits reach stoi, so it cannot throw. "08" passes as 8; "0" and "65" fail the
  // range below.
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int value = std::stoi(text);
  if (value < kMinScale || value > kMaxScale) return std::nullopt;
  return value;
}

// A whole number from `low` to `high`, digits only.
std::optional<std::size_t> parse_whole(std::string_view text, std::size_t low, std::size_t high) {
  // Nine digits at most, leading zeros included, keep the value within 999999999, which fits a
  // 32-bit size_t.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::size_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < low || value > high) return std::nullopt;
  return value;
}

constexpr std::size_t kMaxJobs = 4096;
constexpr std::size_t kMaxParts = 1000000;

// "K/N", 1 <= K <= N.
std::optional<BatchPart> parse_part(std::string_view text) {
  // N is read first because it is the upper bound for K: "3/8" gives 3 and 8, while "9/8", "0/8"
  // and "3/" give nothing.
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto n = parse_whole(text.substr(slash + 1), 1, kMaxParts);
  if (!n) return std::nullopt;
  const auto k = parse_whole(text.substr(0, slash), 1, *n);
  if (!k) return std::nullopt;
  return BatchPart{*k, *n};
}

// A check of an option's value whose failure says what the option takes.
// No name of its own: the help shows only the option's value name.
CLI::Validator takes(const std::string& what, std::function<bool(const std::string&)> ok) {
  // CLI11 takes an empty returned string as acceptance and any other as the error text. That text
  // starts with "takes" so that failure_line can put the option's name straight before it.
  return CLI::Validator(
      [what, ok](std::string& value) {
        return ok(value) ? std::string() : "takes " + what + ", not '" + shown(value) + "'";
      },
      "");
}

// The usage lines read as the README gives them: every option of the
// program with its value name, then each subcommand.
constexpr int kUsageOptionsShown = 2;
// Only the usage part is replaced; the option lists and footers stay CLI11's own.
class UsageFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    // A subcommand has a parent, so its own --help keeps the standard usage line.
    if (app->get_parent() != nullptr) return CLI::Formatter::make_usage(app, std::move(name));
    std::string line = "Usage: " + name;
    for (const CLI::Option* option : app->get_options()) {
      // Help and version are left out here because the last usage line names them.
      if (option == app->get_help_ptr() || option->get_name() == "--version") continue;
      const std::string value = option->get_type_name();
      // An option with a value becomes " [--keys FILE]", a flag just " [--headless]".
      line += " [" + option->get_name() + (value.empty() ? "" : " " + value) + "]";
    }
    std::string out = line + "\n";
    // The filter that accepts everything is needed: without an argument, get_subcommands gives
    // only those already parsed, which would leave the help without its subcommand lines.
    for (const CLI::App* sub : app->get_subcommands([](const CLI::App*) { return true; })) {
      // Seven spaces are the width of "Usage: ", so the program names line up.
      std::string sub_line = std::string(7, ' ') + name + " " + sub->get_name();
      std::string options;
      int named = 0;
      for (const CLI::Option* option : sub->get_options()) {
        if (option == sub->get_help_ptr()) continue;
        // Positional words go straight onto the line and do not count as named options: a required
        // one by its name, with "..." if it takes several, as in "CASES.toml...".
        if (option->get_positional()) {
          // An optional word shows the one value it takes, in brackets.
          sub_line += option->get_required() ? " " + option->get_name() + (option->get_expected_max() > 1 ? "..." : "")
                                             : " [" + option->get_type_name() + "]";
        } else {
          const std::string value = option->get_type_name();
          options += " [" + option->get_name() + (value.empty() ? "" : " " + value) + "]";
          // The count decides the form of the line: map has one named option and shows "[--site
          // NAME]", while run has more than two and shows "[OPTIONS]". With none, nothing is
          // added.
          ++named;
        }
      }
      // A few options are shown by name, more as [OPTIONS] (its --help lists them).
      out += sub_line + (named > kUsageOptionsShown ? std::string(" [OPTIONS]") : options) + "\n";
    }
    out += std::string(7, ' ') + name + " --help | --version\n";
    return out;
  }
};

// One line for standard error: the option and what it takes.
std::string failure_line(const CLI::App* app, const CLI::Error& e) {
  // CLI11 puts the option's name or an introduction before the first ": ", and each rewrite below
  // cuts there. Errors of another kind, or without a colon, keep their own wording.
  std::string what = e.what();
  const std::size_t colon = what.find(": ");
  // Dropping the colon joins the name to the validator's text: "--scale takes a whole number from
  // 1 to 64, not '99'".
  if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr && colon != std::string::npos) {
    what.replace(colon, 2, " ");  // "--scale takes ..."
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && colon != std::string::npos) {
    // The part before the colon is looked up as an option to find its value name; if the app does
    // not know it, the message says "a value".
    const std::string name = what.substr(0, colon);
    const CLI::Option* option = app->get_option_no_throw(name);
    what = name + " takes " + (option ? option->get_type_name() : std::string("a value")) + ", and none was given";
  } else if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && colon != std::string::npos) {
    // Only the unexpected words after the colon are kept, shortened by shown().
    what = "unknown option or argument " + shown(what.substr(colon + 2)) + " (karmitas --help lists them)";
  }
  return "karmitas: " + what + "\n";
}

}  // namespace

// The first element must be the program's name, as in argv; it is dropped before parsing.
// `options` in the outcome is set only on success; otherwise the outcome carries the status and
// the text to print.
CommandLineOutcome parse_command_line(const std::vector<std::string>& args) {
  CLI::App cli{
      "КАРМИТАС: emissions of steam boilers and their dispersion from the stack, and the ground-level field "
      "of a whole site",
      "karmitas"};
  cli.footer(
      "Sites: 'karmitas run SITE.toml' computes a site of many sources and substances (field, control points, maps, "
      "the site document); 'karmitas map SITE.toml' opens its map screen; 'karmitas template site' prints a site "
      "file; 'run SITE.toml --part K/N' computes a slice of a site's grid and 'karmitas merge' joins the "
      "parts.\nDocuments: --documents writes each calculation's documents (HTML, PDF, Word), from the forms or with "
      "'run'.\nThe workbook: 'run --xlsx' writes every case's inputs and results as DIR/results.xlsx (a site's as "
      "site.xlsx).\n'karmitas run --help' and 'karmitas map --help' list their options.");
  // The formatter, the failure text and the help flag are set before any subcommand is added,
  // because CLI11 subcommands take them from their parent when they are created.
  cli.formatter(std::make_shared<UsageFormatter>());
  cli.failure_message(failure_line);
  cli.set_help_flag("-h,--help", "print this help and exit");
  cli.set_version_flag("--version", "karmitas " KARMITAS_VERSION, "print the version and exit");

  // CLI11 writes into these variables during the parse, so they have to stay alive and in place
  // until then.
  CommandLine options;
  std::string keys, shots, clock, scale;
  cli.add_flag("--headless", options.headless, "no window: keys only from --keys, waits take no real time");
  cli.add_option("--keys", keys, "key codes from a key script ('-' reads standard input)")->type_name("FILE");
  cli.add_option("--shots", shots, "a PNG of the screen before each key code is read, and at exit")->type_name("DIR");
  // One check serves both the screen's --clock and the one of run.
  const auto clock_check = takes("a time of day HH:MM from 0:00 to 23:59",
                                 [](const std::string& value) { return parse_clock(value).has_value(); });
  cli.add_option("--clock", clock, "the time of day the program shows (otherwise the local time)")
      ->type_name("HH:MM")
      ->check(clock_check);
  // Left unset when the option is absent, which is how the default stays with the code that opens
  // the window.
  cli.add_option("--scale", scale,
                 "integer window scale, " + std::to_string(kMinScale) + " to " + std::to_string(kMaxScale) +
                     " (default: the largest that fits the desktop)")
      ->type_name("N")
      ->check(takes("a whole number from " + std::to_string(kMinScale) + " to " + std::to_string(kMaxScale),
                    [](const std::string& value) { return parse_scale(value).has_value(); }));

  std::string case_file;
  cli.add_option("--case", case_file, "open the forms filled from a case file and keep their values in it")
      ->type_name("FILE.toml");
  cli.add_flag("--own-case", options.own_case,
               "as --case with the user's own case file, $XDG_DATA_HOME/karmitas/last.toml (made when missing)");

  cli.add_flag("--documents", options.documents,
               "after each calculation also write its document (vybros.html/.pdf/.docx, rasseiv.html/.pdf/.docx)");

  // Bound directly to the options of run, but it reaches the result only if that subcommand was
  // used.
  BatchOptions batch;
  std::string encoding = "cp866";
  CLI::App* run = cli.add_subcommand("run", "run the cases of a case file: reports, and JSON, CSV or PNG on request");
  run->add_option("CASES.toml", batch.cases_files, "the case files, run one after the other")
      ->required()
      ->type_name("");
  run->add_option("--out", batch.out_dir, "directory of the reports (default: the current one)")->type_name("DIR");
  run->add_flag("--json", batch.json, "one JSON object per case on standard output (JSON Lines)");
  // The flag is the reverse of the setting: batch.reports is derived from it after the parse.
  bool no_reports = false;
  run->add_flag("--no-reports", no_reports, "write no report files (only what --json, --csv, --png ask for)");
  run->add_flag("--csv", batch.csv, "the concentration profiles of each case as profiles.csv");
  run->add_flag("--png", batch.png, "each case's results screens as PNG pictures");
  run->add_flag("--documents", batch.documents, "each case's documents vybros and rasseiv .html, .pdf and .docx");
  run->add_flag("--xlsx", batch.xlsx,
                "every case's inputs and results, and the profiles, as DIR/results.xlsx (a site: site.xlsx)");
  // Kept apart from the screen's clock: a --clock before run sets options.clock, one after it sets
  // batch.clock.
  std::string run_clock;
  run->add_option("--clock", run_clock, "the time of day the pictures' status bar shows (otherwise the local time)")
      ->type_name("HH:MM")
      ->check(clock_check);
  run->add_option("--encoding", encoding, "encoding of the reports")
      ->type_name("cp866|utf-8")
      ->check(takes("cp866 or utf-8", [](const std::string& value) { return value == "cp866" || value == "utf-8"; }));
  std::string jobs, part, memory_limit;
  run->add_option("--jobs", jobs, "threads computing the cases (default: one per core)")
      ->type_name("N")
      ->check(takes("a whole number from 1 to " + std::to_string(kMaxJobs),
                    [](const std::string& value) { return parse_whole(value, 1, kMaxJobs).has_value(); }));
  run->add_option("--part", part,
                  "only the K-th of N equal slices of the cases (or sites), by position; of a file of one site, the "
                  "K-th slice of its grid as DIR/site.part-K-of-N for 'karmitas merge'")
      ->type_name("K/N")
      ->check(takes("K/N, whole numbers with 1 <= K <= N",
                    [](const std::string& value) { return parse_part(value).has_value(); }));
  // The text is in MiB and is turned into bytes after the parse.
  run->add_option("--memory-limit", memory_limit,
                  "the memory a site may ask for, in MiB (default 4096); a site needing more is refused")
      ->type_name("MIB")
      ->check(takes("a whole number of MiB from 1 to 1048576",
                    [](const std::string& value) { return parse_whole(value, 1, 1 << 20).has_value(); }));
  // merge uses the same option type as run but an object of its own, so the two subcommands never
  // write to the same settings.
  BatchOptions merge;
  CLI::App* merge_command =
      cli.add_subcommand("merge", "join the part files of a site (run SITE.toml --part K/N) into one run's outputs");
  merge_command->add_option("PART", merge.cases_files, "the site's part files, site.part-K-of-N, all N of them")
      ->required()
      ->type_name("");
  merge_command->add_option("--out", merge.out_dir, "directory of the site's files (default: the current one)")
      ->type_name("DIR");
  merge_command->add_flag("--json", merge.json, "the site's JSON object on standard output");
  merge_command->add_flag("--xlsx", merge.xlsx, "the site's workbook site.xlsx");
  bool merge_no_reports = false;
  merge_command->add_flag("--no-reports", merge_no_reports, "write no files (only what --json asks for)");
  std::string merge_jobs, merge_memory_limit;
  merge_command->add_option("--jobs", merge_jobs, "threads (default: one per core)")
      ->type_name("N")
      ->check(takes("a whole number from 1 to " + std::to_string(kMaxJobs),
                    [](const std::string& value) { return parse_whole(value, 1, kMaxJobs).has_value(); }));
  merge_command
      ->add_option("--memory-limit", merge_memory_limit, "the memory the site may ask for, in MiB (default 4096)")
      ->type_name("MIB")
      ->check(takes("a whole number of MiB from 1 to 1048576",
                    [](const std::string& value) { return parse_whole(value, 1, 1 << 20).has_value(); }));
  CLI::App* case_template = cli.add_subcommand("template", "print a case file with every key, its meaning and unit");
  // The word is optional: "template" alone prints a case file, "template site" a site file.
  std::string template_kind;
  case_template->add_option("KIND", template_kind, "'site': a site file (several sources and substances)")
      ->type_name("site")
      ->check(takes("site", [](const std::string& value) { return value == "site"; }));
  std::string site_file;
  CLI::App* map = cli.add_subcommand("map", "open the map screen of a site file's ground-level field");
  map->add_option("SITE.toml", site_file, "the site file")->required()->type_name("");
  std::string site_name;
  map->add_option("--site", site_name, "which site of a file of [[case]] entries (by its name; default the first)")
      ->type_name("NAME");
  // The screen's options (--headless, --keys ...) may follow the file; its help lists them.
  map->fallthrough();
  std::string screen_options = "The screen's options, before or after the file:\n";
  // Must come after the last option added to the program, since it lists what is registered by
  // now. The forms' own options are left out because the checks at the end refuse them together
  // with map.
  for (const CLI::Option* option : cli.get_options()) {
    const std::string name = option->get_name();
    if (option == cli.get_help_ptr() || name == "--version" || name == "--case" || name == "--own-case" ||
        name == "--documents")
      continue;
    const std::string value = option->get_type_name();
    std::string shown_name = "  " + name + (value.empty() ? "" : " " + value);
    // Pads to 30 characters so the descriptions line up: "  --keys FILE" has 13 and gets 17
    // spaces. A longer name still gets one space.
    shown_name.resize(std::max<std::size_t>(shown_name.size() + 1, 30), ' ');
    screen_options += shown_name + option->get_description() + "\n";
  }
  map->footer(screen_options);
  // No subcommand means the forms; two at once are an error.
  cli.require_subcommand(0, 1);

  CommandLineOutcome outcome;
  // CLI11 expects a vector in reverse order and takes words from its back. Stopping one short of
  // rend() drops the program's name: {"karmitas", "run", "a.toml"} becomes {"a.toml", "run"}. With
  // no arguments nothing is subtracted, since the range is already empty.
  std::vector<std::string> reversed(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // Help and version also arrive as a ParseError. exit() writes their text to `out` and returns
    // 0, while real errors go to `err` with CLI11's own codes, which are reduced to one usage
    // status.
    const int code = cli.exit(e, out, err);
    outcome.out_text = out.str();
    outcome.err_text = err.str();
    outcome.status = code == 0 ? kExitNormal : kExitUsage;
    return outcome;
  }
  // count() tells an option that was given from one left out, so the optional members stay empty
  // for the latter.
  if (cli.count("--keys")) options.keys_file = keys;
  if (cli.count("--shots")) options.shots_dir = shots;
  if (cli.count("--clock")) options.clock = parse_clock(clock);
  // Dereferenced without a test because the option's check has already run parse_scale on this
  // text. The jobs, part and memory values below rest on the same rule.
  if (cli.count("--scale")) options.scale = *parse_scale(scale);
  if (cli.count("--case")) options.case_file = case_file;
  if (run->parsed()) {
    // The check admits just two spellings, so anything but "utf-8" is cp866, the default included.
    batch.encoding = encoding == "utf-8" ? ReportEncoding::Utf8 : ReportEncoding::Cp866;
    batch.reports = !no_reports;
    if (run->count("--clock")) batch.clock = parse_clock(run_clock);
    // kMaxJobs keeps the value well within an unsigned int.
    if (run->count("--jobs")) batch.jobs = static_cast<unsigned>(*parse_whole(jobs, 1, kMaxJobs));
    if (run->count("--part")) batch.part = *parse_part(part);
    // Records the names of the options that were really typed, which the values alone cannot show
    // once defaults are filled in. The case files are positional and stay out.
    for (const CLI::Option* option : run->get_options())
      if (option->count() > 0 && !option->get_positional()) batch.given.push_back(option->get_name());
    // Widened to 64 bits before the shift from MiB to bytes: 4096 becomes 4294967296, and the
    // largest value, 1048576, becomes 2 to the power 40. Either would overflow 32 bits.
    if (run->count("--memory-limit"))
      batch.memory_limit = static_cast<std::uint64_t>(*parse_whole(memory_limit, 1, 1 << 20)) << 20;
    // Attached only here, so its presence tells the caller that run was asked for.
    options.batch = batch;
  }
  // Same conversions as for run, on merge's own variables; the default memory limit stays if none
  // is given.
  if (merge_command->parsed()) {
    merge.reports = !merge_no_reports;
    if (merge_command->count("--jobs")) merge.jobs = static_cast<unsigned>(*parse_whole(merge_jobs, 1, kMaxJobs));
    if (merge_command->count("--memory-limit"))
      merge.memory_limit = static_cast<std::uint64_t>(*parse_whole(merge_memory_limit, 1, 1 << 20)) << 20;
    options.merge = merge;
  }
  options.case_template = case_template->parsed();
  // A site template sets case_template as well, so the caller has to look at site_template to tell
  // the two apart.
  options.site_template = case_template->parsed() && template_kind == "site";
  if (map->parsed()) options.site_map = site_file;
  // The count is 0 when map was not used, so no further test is needed.
  if (map->count("--site")) options.site_name = site_name;
  // True for each of the four subcommands; the two checks that follow refuse options that only
  // make sense with the forms.
  const bool no_forms = run->parsed() || merge_command->parsed() || options.case_template || map->parsed();
  // This is the flag placed before the subcommand. "run CASES.toml --documents" sets
  // batch.documents instead and passes.
  if (no_forms && options.documents) {
    outcome.status = kExitUsage;
    outcome.err_text = "karmitas: --documents before 'run' is for the forms; write 'run CASES.toml --documents'\n";
    return outcome;
  }
  // The message names --case when both options were given.
  if (no_forms && (options.case_file || options.own_case)) {
    outcome.status = kExitUsage;
    outcome.err_text = std::string("karmitas: ") + (options.case_file ? "--case" : "--own-case") +
                       " opens the forms; it does not go with 'run', 'template' or 'map'\n";
    return outcome;
  }
  // Reached only for the forms, as the check above has returned for the subcommands. Both options
  // name the file to keep, and there can be just one.
  if (options.case_file && options.own_case) {
    outcome.status = kExitUsage;
    outcome.err_text = "karmitas: --own-case is a case file of its own; it does not go with --case\n";
    return outcome;
  }
  outcome.options = options;
  return outcome;
}

// Copies the arguments, the program's name included, since the other overload expects it in first
// place.
CommandLineOutcome parse_command_line(int argc, const char* const* argv) {
  return parse_command_line(std::vector<std::string>(argv, argv + argc));
}

}  // namespace km
