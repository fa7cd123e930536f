/*
 * Computes a site's fields with compute_site_on_all_cores and shows them on the map screen, which
 * ends either by returning or by a ProgramExit that carries the status and message.
 */
#include "app/site_map_program.h"

#include "app/site_run.h"
#include "cases/site_reader.h"
#include "core/field_map/from_site.h"
#include "platform/program_exit.h"
#include "site_map/site_map_screen.h"

namespace km {

Result<SiteMap> load_site_map(const std::string& path) {
  Result<SiteSet> read = read_site_file(path);
  if (!read) return Failure{read.error()};
  // front() below needs at least one site; further sites in the file are ignored.
  if (read->sites.empty()) return Failure{path + ": no site to map"};
  return site_map_from(compute_site_on_all_cores(read->sites.front().inputs).result);
}

int run_site_map_program(App& app, const SiteMap& site, const std::function<void(const std::string&)>& report_error) {
  try {
    run_site_map(app, site);
    return kExitNormal;
  } catch (const ProgramExit& exit) {
    if (!exit.message.empty()) report_error(exit.message);
    return exit.status;
  }
}

}  // namespace km
