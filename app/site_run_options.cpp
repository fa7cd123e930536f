/*
 * Builds refusal lines and prints nothing itself; the caller decides on output and exit status.
 * One function checks the given options against a fixed table, the other words the clash of two
 * file lists.
 */
#include "app/site_run_options.h"

#include <algorithm>
#include <string_view>

namespace km {
namespace {

// The options a site run does not apply, with what it writes instead.
struct NotForSites {
  std::string_view option;
  std::string_view why;
};
constexpr NotForSites kNotForSites[] = {
    {"--csv", "field.csv and points.csv are always written"},
    {"--png", "the map PNGs are always written"},
    {"--documents", "site.html, site.pdf and site.docx are always written"},
    {"--encoding", "a site's files are UTF-8"},
    {"--clock", "a site has no screen pictures"},
};

}  // namespace

// Collects all matches in table order, not command-line order. Given --png and --csv, the line
// starts "--csv, --png do not apply to site files".
std::optional<std::string> site_run_refusal(const BatchOptions& options) {
  std::string named, why;
  for (const NotForSites& row : kNotForSites) {
    if (std::find(options.given.begin(), options.given.end(), row.option) == options.given.end()) continue;
    named += (named.empty() ? "" : ", ") + std::string(row.option);
    why += (why.empty() ? "" : "; ") + std::string(row.why);
  }
  if (named.empty()) return std::nullopt;
  // A comma in the joined names marks more than one option, so no name in the table may contain
  // one.
  return named + (named.find(',') == std::string::npos ? " does" : " do") + " not apply to site files (" + why +
         "): run the site without " + (named.find(',') == std::string::npos ? "it" : "them");
}

std::string mixed_files_refusal(const std::vector<std::string>& site_files,
                                const std::vector<std::string>& case_files) {
  // Both lists must be non-empty, since front() is taken of each.
  return site_files.front() + " is a site file and " + case_files.front() +
         " a case file: one run takes files of one kind (a site's files and a case's reports would meet in the same "
         "directories): run them apart";
}

}  // namespace km
