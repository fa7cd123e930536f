#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace km {

std::optional<TimeOfDay> parse_clock(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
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

CommandLineOutcome parse_command_line(const std::vector<std::string>& args) {
  CLI::App cli{"КАРМИТАС: emissions of steam boilers and their dispersion from the stack", "karmitas"};
  cli.set_version_flag("--version", "karmitas " KARMITAS_VERSION);

  CommandLine options;
  std::string keys, shots, clock;
  cli.add_flag("--headless", options.headless, "run without a window (keys from --keys, no real waits)");
  cli.add_option("--keys", keys, "read key codes from a key script ('-' for standard input)")->type_name("FILE");
  cli.add_option("--shots", shots, "write a PNG of the screen at each key read and at exit")->type_name("DIR");
  cli.add_option("--clock", clock, "time of day the program shows")
      ->type_name("HH:MM")
      ->check(CLI::Validator(
          [](std::string& value) {
            return parse_clock(value) ? std::string() : "'" + value + "' is not a time HH:MM";
          },
          "HH:MM"));
  cli.add_option("--scale", options.scale, "integer window scale (default: the largest that fits)")
      ->type_name("N")
      ->check(CLI::Range(1, 64));

  std::string case_file;
  cli.add_option("--case", case_file, "open the forms filled from a case file and keep their values in it")
      ->type_name("FILE.toml");

  BatchOptions batch;
  std::string encoding = "cp866";
  CLI::App* run = cli.add_subcommand("run", "run the cases of a case file: reports, and JSON, CSV or PNG on request");
  run->add_option("CASES.toml", batch.cases_file, "the case file")->required()->type_name("");
  run->add_option("--out", batch.out_dir, "directory of the reports (default: the current one)")->type_name("DIR");
  run->add_flag("--json", batch.json, "one JSON object per case on standard output (JSON Lines)");
  bool no_reports = false;
  run->add_flag("--no-reports", no_reports, "write no report files (only what --json, --csv, --png ask for)");
  run->add_flag("--csv", batch.csv, "the concentration profiles of each case as profiles.csv");
  run->add_flag("--png", batch.png, "each case's results screens as PNG pictures");
  run->add_option("--encoding", encoding, "encoding of the reports")
      ->type_name("cp866|utf-8")
      ->check(CLI::IsMember({"cp866", "utf-8"}));
  CLI::App* case_template = cli.add_subcommand("template", "print a case file with every key, its meaning and unit");
  cli.require_subcommand(0, 1);

  CommandLineOutcome outcome;
  std::vector<std::string> reversed(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    const int code = cli.exit(e, out, err);
    outcome.out_text = out.str();
    outcome.err_text = err.str();
    outcome.status = code == 0 ? 0 : 2;
    return outcome;
  }
  if (cli.count("--keys")) options.keys_file = keys;
  if (cli.count("--shots")) options.shots_dir = shots;
  if (cli.count("--clock")) options.clock = parse_clock(clock);
  if (cli.count("--case")) options.case_file = case_file;
  if (run->parsed()) {
    batch.encoding = encoding == "utf-8" ? ReportEncoding::Utf8 : ReportEncoding::Cp866;
    batch.reports = !no_reports;
    options.batch = batch;
  }
  options.case_template = case_template->parsed();
  if ((run->parsed() || options.case_template) && options.case_file) {
    outcome.status = 2;
    outcome.err_text = "--case opens the forms; it does not go with 'run' or 'template'\n";
    return outcome;
  }
  outcome.options = options;
  return outcome;
}

CommandLineOutcome parse_command_line(int argc, const char* const* argv) {
  return parse_command_line(std::vector<std::string>(argv, argv + argc));
}

}  // namespace km
