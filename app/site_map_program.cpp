/*
 * Picks one site of a file, computes its field and turns both into the map that the interactive
 * screen shows. load_site_map() hands back its errors before a screen exists;
 * run_site_map_program() then turns the way the screen ends into an exit status. Lines meant for
 * the user go through the caller's functions.
 */
#include "app/site_map_program.h"

#include <algorithm>

#include "app/site_run.h"
#include "cases/site_reader.h"
#include "core/field_map/from_site.h"
#include "platform/program_exit.h"
#include "site_map/site_map_screen.h"

namespace km {

Result<SiteMap> load_site_map(const std::string& path, const std::optional<std::string>& name,
                              const std::function<void(const std::string&)>& report) {
  KM_TRY_ASSIGN(read, read_site_file(path));
  if (read.sites.empty()) return Failure{path + ": no site to map"};
  const std::vector<SiteCase>& sites = read.sites;
  // Quotes and joins the sites' names, leaving out the one at index `skip`; passing sites.size()
  // leaves out none.
  const auto names = [&](std::size_t skip) {
    std::string text;
    for (std::size_t k = 0; k < sites.size(); ++k)
      if (k != skip) text += (text.empty() ? "'" : ", '") + sites[k].name + "'";
    return text;
  };
  std::size_t shown = 0;
  // A name is refused when the file does not list its sites, even if its single site bears that
  // very name.
  if (name) {
    const auto at = std::find_if(sites.begin(), sites.end(), [&](const SiteCase& s) { return s.name == *name; });
    if (!read.listed || at == sites.end())
      return Failure{path + ": --site: no site named '" + *name + "'" +
                     (read.listed ? " (its sites: " + names(sites.size()) + ")" : " (the file holds one site)")};
    shown = static_cast<std::size_t>(at - sites.begin());
  } else if (sites.size() > 1) {
    report(path + ": showing the site '" + sites[0].name + "'; the others: " + names(0) + " (--site NAME chooses)");
  }
  return site_map_from(compute_site_on_all_cores(sites[shown].inputs).result, sites[shown].inputs);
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
