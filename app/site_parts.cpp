/*
 * Splits a site's calculation over several runs and joins the results. run_site_part() computes
 * the rows, control points and zone samples of slice K of N and writes them to one file;
 * merge_site_parts() reads the files in the order given, checks each against the model rebuilt
 * from the first one's text, and copies its values into one result. Grid maxima and zone results
 * depend on more than one slice, so they are worked out only after the last part is in. Both sides
 * rely on part_slice() and on the same order of zone samples.
 */
#include "app/site_parts.h"

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <tuple>
#include <vector>

#include "app/batch_files.h"
#include "app/site_part_file.h"
#include "app/site_run.h"
#include "core/site/site_finish.h"
#include "platform/program_exit.h"
#include "platform/report_file.h"

namespace km {
namespace {

namespace fs = std::filesystem;

void print_error(const std::string& text) { std::fprintf(stderr, "karmitas: %s\n", text.c_str()); }

// The zones' boundary samples in order, over all zones.
std::vector<std::array<double, 2>> all_zone_samples(const site::SiteModel& model) {
  std::vector<std::array<double, 2>> out;
  for (const site::Zone& z : model.inputs.zones) {
    const std::vector<std::array<double, 2>> samples = site::zone_samples(model, z);
    out.insert(out.end(), samples.begin(), samples.end());
  }
  return out;
}

// The options whose outputs a part leaves to the merge.
std::optional<std::string> part_refusal(const BatchOptions& options) {
  // Gathers the refused options that were given, joined by commas. The message below looks for a
  // comma to choose between "it" and "them", which works because no option name contains one.
  std::string named;
  for (const char* option : {"--json", "--xlsx", "--no-reports"})
    if (std::find(options.given.begin(), options.given.end(), option) != options.given.end())
      named += (named.empty() ? "" : ", ") + std::string(option);
  if (named.empty()) return std::nullopt;
  return named + " with --part of a file of one site: a part writes only DIR/site.part-K-of-N; give " +
         (named.find(',') == std::string::npos ? "it" : "them") + " to 'karmitas merge'";
}

Result<std::string> read_part_bytes(const std::string& file) {
  std::error_code error;
  // A path that cannot be examined counts as no directory here and goes on to the open below,
  // whose errno then gives the reason.
  if (fs::is_directory(file, error)) return Failure{file + ": cannot read: it is a directory"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failure{file + ": cannot read: " + std::strerror(errno)};
  // A file too large for memory is reported like any other read failure instead of ending the
  // program with an exception.
  try {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Failure{file + ": cannot read: " + std::strerror(errno)};
    return bytes;
  } catch (const std::bad_alloc&) {
    return Failure{file + ": cannot read: " + std::strerror(ENOMEM)};
  }
}

// The site being merged: its inputs from the first part's text, the result
// filled part by part.
struct Merge {
  std::string first_file;
  SitePart first;  // its header; the values are dropped once copied
  SiteSet set;
  // Empty until the first part has been read; merge_parts() takes that as the sign that
  // begin_merge() is still to run.
  std::optional<site::SiteModel> model;
  site::SiteResult result;
  std::vector<std::array<double, 2>> samples;
  // By sample over all zones, then by layer; each part fills its own stretch.
  std::vector<std::vector<site::WindValue>> sample_values;
  std::vector<std::string> given;  // by K - 1: the file of that part
};

// Sets up the merge from whichever part is given first, not necessarily K = 1. The part itself is
// left whole, since take_part() still has to check it and copy its values.
Result<void> begin_merge(Merge& m, const SitePart& part, const std::string& file, std::uint64_t memory_limit) {
  m.first_file = file;
  m.first = part;  // its header only
  m.first.text.clear();
  m.first.layers.clear();
  m.first.points.clear();
  m.first.samples.clear();
  KM_TRY_ASSIGN(set, parse_site_text(part.text, part.file_name, memory_limit));
  // The text must parse to exactly one site with the recorded name, because the model and the
  // outputs are built from the front site alone.
  if (set.sites.size() != 1 || set.sites.front().inputs.name != part.site_name)
    return Failure{file + ": a damaged site part file (its text is not of one site named as it says)"};
  m.set = std::move(set);
  m.model.emplace(site::make_site_model(m.set.sites.front().inputs));
  m.result = site::start_result(*m.model);
  // Points, samples and file names get their full size now, so parts can be stored by position in
  // whatever order they come.
  m.result.points.resize(m.model->inputs.points.size());
  m.samples = all_zone_samples(*m.model);
  m.sample_values.resize(m.samples.size());
  m.given.resize(part.n);
  return {};
}

// Checks a part against the site being merged, then moves its values into place. The checks all
// come before the first write to `m`, so a refused part leaves the result as it was. The first
// part goes through here as well and is compared with its own header.
Result<void> take_part(Merge& m, SitePart& part, const std::string& file) {
  if (part.site_hash != m.first.site_hash)
    return Failure{file + ": a part of another site than " + m.first_file + " (site '" + m.first.site_name + "' of " +
                   m.first.file_name + ")"};
  if (part.n != m.first.n)
    return Failure{file + ": a part of " + std::to_string(part.n) + ", " + m.first_file + " of " +
                   std::to_string(m.first.n) + ": the parts of one split have one N"};
  // K - 1 is within the vector: decoding made sure that 1 <= K <= N, and N has just been found
  // equal to the first part's.
  std::string& earlier = m.given[part.k - 1];
  if (!earlier.empty())
    return Failure{file + ": part " + std::to_string(part.k) + " of " + std::to_string(part.n) +
                   " is given twice (also as " + earlier + ")"};
  const site::SiteModel& model = *m.model;
  const site::GridGeometry& g = model.grid;
  const auto damaged = [&](const char* why) { return Failure{file + ": a damaged site part file (" + why + ")"}; };
  if (part.nx != static_cast<std::uint64_t>(g.nx) || part.ny != static_cast<std::uint64_t>(g.ny) ||
      part.layers.size() != model.layers.size())
    return damaged("its grid is not its site's");
  // The expected slice is computed anew instead of taken from the file. Since each K is accepted
  // once, a full set of parts then fills each row exactly once; the points and samples below
  // follow the same rule.
  if (std::make_pair(part.first_row, part.end_row) != part_slice(part.ny, part.k, part.n))
    return damaged("its rows are not its part's");
  const auto [first_point, end_point] = part_slice(model.inputs.points.size(), part.k, part.n);
  if (part.first_point != first_point || part.points.size() != end_point - first_point)
    return damaged("its control points are not its part's");
  const auto [first_sample, end_sample] = part_slice(m.samples.size(), part.k, part.n);
  if (part.first_sample != first_sample || part.samples.size() != end_sample - first_sample)
    return damaged("its zones' samples are not its part's");
  for (const site::PointResult& p : part.points)
    if (p.values.size() != model.layers.size()) return damaged("a control point's values are not its layers'");
  for (const std::vector<site::WindValue>& s : part.samples)
    if (s.size() != model.layers.size()) return damaged("a zone sample's values are not its layers'");
  // A contribution names its source by index into the inputs' sources, counted from 0, so an index
  // equal to their number is already out of range.
  for (const site::PointResult& p : part.points)
    for (const site::PointValue& v : p.values)
      for (const site::Contribution& c : v.contributions)
        if (c.source >= model.inputs.sources.size()) return damaged("a contribution names no source");
  earlier = file;

  // Nodes lie row by row, so a part's block starts at its first row times nx. With nx = 100, ny =
  // 10 and part 2 of 3, the rows are [3,6) and the 300 values go in from index 300.
  const std::size_t from = static_cast<std::size_t>(part.first_row) * g.nx;
  for (std::size_t l = 0; l < part.layers.size(); ++l) {
    SitePartRows& rows = part.layers[l];
    site::Layer& layer = m.result.layers[l];
    std::copy(rows.c.begin(), rows.c.end(), layer.c.begin() + from);
    std::copy(rows.c_sources.begin(), rows.c_sources.end(), layer.c_sources.begin() + from);
    std::copy(rows.c_pdk.begin(), rows.c_pdk.end(), layer.c_pdk.begin() + from);
    std::copy(rows.wind_from.begin(), rows.wind_from.end(), layer.wind_from.begin() + from);
    std::copy(rows.wind_speed.begin(), rows.wind_speed.end(), layer.wind_speed.begin() + from);
  }
  // The file holds only the points' values, so name, position and layer codes are filled in from
  // the inputs and the result. The point is then moved out, which leaves `part` used up.
  for (std::size_t k = 0; k < part.points.size(); ++k) {
    const site::Point& p = model.inputs.points[first_point + k];
    site::PointResult& pr = part.points[k];
    pr.name = p.name;
    pr.x = p.x;
    pr.y = p.y;
    for (std::size_t l = 0; l < pr.values.size(); ++l) pr.values[l].code = m.result.layers[l].code;
    m.result.points[first_point + k] = std::move(pr);
  }
  for (std::size_t k = 0; k < part.samples.size(); ++k) m.sample_values[first_sample + k] = std::move(part.samples[k]);
  return {};
}

Result<void> merge_parts(Merge& m, const BatchOptions& options) {
  const std::uint64_t limit = options.memory_limit > 0 ? options.memory_limit : kDefaultSiteMemoryLimit;
  for (const std::string& file : options.cases_files) {
    KM_TRY_ASSIGN(bytes, read_part_bytes(file));
    KM_TRY_ASSIGN(part, decode_site_part(bytes, file));
    // Frees the file's raw bytes before the merge goes on, so they are not held beside the decoded
    // part.
    bytes = std::string();
    if (!m.model) KM_TRY(begin_merge(m, part, file, limit));
    KM_TRY(take_part(m, part, file));
  }
  // Slots still empty are parts that did not come, listed by K. With parts 1 and 3 of 4 given, the
  // message names "2, 4".
  std::string missing;
  std::size_t count = 0;
  for (std::size_t k = 0; k < m.given.size(); ++k)
    if (m.given[k].empty()) {
      missing += (missing.empty() ? "" : ", ") + std::to_string(k + 1);
      ++count;
    }
  if (count > 0)
    return Failure{(count == 1 ? "part " : "parts ") + missing + " of " + std::to_string(m.first.n) + " of site '" +
                   m.first.site_name + "' " + (count == 1 ? "is" : "are") + " missing: the merge takes all " +
                   std::to_string(m.first.n)};
  return {};
}

}  // namespace

int run_site_part(const BatchOptions& options, const std::string& file, const std::string& text, const SiteCase& sc,
                  const StopSignals& signals) {
  if (const std::optional<std::string> refused = part_refusal(options)) {
    print_error(*refused);
    return kExitUsage;
  }
  // Passed to the row calculation, which can then be cut short, and asked again between the later
  // steps.
  const auto stopped = [&] { return signals.signal() != 0; };
  const auto stopped_status = [&] {
    const int signal = signals.signal();
    std::fprintf(stderr, "karmitas: stopped by %s after 0 of 1 sites\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    // The shell's convention for an end by signal: 130 for SIGINT (2), 143 for SIGTERM (15).
    return 128 + signal;
  };
  const std::uint64_t k = options.part.k, n = options.part.n;
  const site::SiteModel model = site::make_site_model(sc.inputs);
  site::SiteResult result = site::start_result(model);
  SitePart part;
  part.k = k;
  part.n = n;
  part.file_name = file;
  part.text = text;
  part.site_name = sc.inputs.name;
  part.site_hash = site_part_hash(part.text, part.site_name);
  part.nx = static_cast<std::uint64_t>(model.grid.nx);
  part.ny = static_cast<std::uint64_t>(model.grid.ny);
  std::tie(part.first_row, part.end_row) = part_slice(part.ny, k, n);
  const std::optional<std::size_t> evaluations =
      compute_rows_until(model, result, static_cast<int>(part.first_row), static_cast<int>(part.end_row), stopped);
  // The second test catches a signal that came after the last row was done, before the points and
  // samples are begun.
  if (!evaluations || stopped()) return stopped_status();
  part.evaluations = *evaluations;
  const std::size_t from = static_cast<std::size_t>(part.first_row) * model.grid.nx;
  const std::size_t to = static_cast<std::size_t>(part.end_row) * model.grid.nx;
  for (const site::Layer& layer : result.layers) {
    // Copies this part's rows out of an array indexed over the whole grid. The element type
    // follows from the iterators, so one lambda serves the double and the float arrays.
    const auto slice = [&](const auto& values) {
      return std::vector(values.begin() + static_cast<long>(from), values.begin() + static_cast<long>(to));
    };
    part.layers.push_back(SitePartRows{slice(layer.c), slice(layer.c_sources), slice(layer.c_pdk),
                                       slice(layer.wind_from), slice(layer.wind_speed)});
  }
  // The control points' and the zones' samples of this part, each a worst-wind search of every layer.
  const auto [first_point, end_point] = part_slice(model.inputs.points.size(), k, n);
  part.first_point = first_point;
  part.points.resize(end_point - first_point);
  // The vector has its final size beforehand and each task writes only its own element, so the
  // tasks need no lock. The samples below are done the same way.
  tbb::parallel_for(std::size_t{0}, part.points.size(),
                    [&](std::size_t p) { part.points[p] = site::point_result(model, result, first_point + p); });
  const std::vector<std::array<double, 2>> samples = all_zone_samples(model);
  const auto [first_sample, end_sample] = part_slice(samples.size(), k, n);
  part.first_sample = first_sample;
  part.samples.resize(end_sample - first_sample);
  tbb::parallel_for(std::size_t{0}, part.samples.size(), [&](std::size_t s) {
    const std::array<double, 2>& at = samples[first_sample + s];
    part.samples[s] = site::values_at(model, at[0], at[1]);
  });
  // The two parallel loops do not look at the signal. This is the last test before the output
  // directory is made, so a run stopped up to here leaves no part file.
  if (stopped()) return stopped_status();

  if (const Result<void> made = make_output_directory(options.out_dir); !made) {
    print_error(made.error());
    return kExitUsage;
  }
  int status = kExitNormal;
  const fs::path target = fs::path(options.out_dir) / site_part_file_name(k, n);
  if (const Result<void> written = replace_report_file(target, encode_site_part(part), ReportSync::kLater); !written) {
    print_error(written.error());
    status = kExitOutputFailed;
  }
  // Runs even when the write above failed; either failure gives the same exit status, and each
  // prints its own line.
  if (const Result<void> synced = sync_output(options.out_dir); !synced) {
    print_error(synced.error());
    status = kExitOutputFailed;
  }
  return status;
}

int merge_site_parts(const BatchOptions& options) {
  const int threads = options.jobs > 0 ? static_cast<int>(options.jobs) : tbb::task_arena::automatic;
  // The whole merge runs inside this arena, so parallel work started by the functions it calls
  // keeps to the number of jobs; 0 jobs leaves the number to TBB.
  tbb::task_arena arena(threads);
  return arena.execute([&] {
    Merge m;
    if (const Result<void> merged = merge_parts(m, options); !merged) {
      print_error(merged.error());
      // The lambda's return type is deduced, so this must be an int like `status` at the end.
      return static_cast<int>(kExitUsage);
    }
    const site::SiteModel& model = *m.model;
    site::find_grid_maxima(model, m.result);
    std::size_t at = 0;
    // Cuts the samples back into zones, walking them in the order all_zone_samples() joined them.
    // Zones of 5 and 3 samples take [0,5) and [5,8).
    for (const site::Zone& z : model.inputs.zones) {
      const std::size_t count = site::zone_samples(model, z).size();
      const std::vector<std::vector<site::WindValue>> values(m.sample_values.begin() + static_cast<long>(at),
                                                             m.sample_values.begin() + static_cast<long>(at + count));
      at += count;
      m.result.zones.push_back(site::zone_result_from(model, m.result, z, values));
    }
    // The directory is made only once the merge has succeeded, so refused parts do not leave an
    // empty one behind.
    if (options.reports)
      if (const Result<void> made = make_output_directory(options.out_dir); !made) {
        print_error(made.error());
        return static_cast<int>(kExitUsage);
      }
    int status = kExitNormal;
    if (!write_site_outputs(options, m.set.listed, m.set.sites.front(), m.result)) status = kExitOutputFailed;
    // Called even if writing the outputs failed, so what was written is still finished off; the
    // failure stays in `status`.
    if (!finish_site_outputs(options)) status = kExitOutputFailed;
    return status;
  });
}

}  // namespace km
