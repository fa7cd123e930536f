// A site's output directory replaced whole. A site run writes its files into
// a new directory beside the site's (".NAME.karmitas-new-PID"), then swaps it
// in at once: the site's directory holds the files of one run, the last one
// that finished, never some of one run and some of another, whenever the run
// is stopped. A directory that holds more than a site run's files (the
// current directory with the site file in it) cannot be swapped: there each
// file is moved in, the files of an earlier run this one did not write are
// removed, and the stop signals wait until that is done.
#pragma once

#include <filesystem>
#include <optional>

#include "core/result.h"

namespace km {

class SiteDirectory {
 public:
  // Makes the new directory beside `target` (whose parent must exist),
  // removing those that runs no longer alive left beside it.
  static Result<SiteDirectory> begin(const std::filesystem::path& target);

  SiteDirectory(SiteDirectory&& other) noexcept;
  SiteDirectory& operator=(SiteDirectory&&) = delete;
  // Without swap_in(): the new directory and what it holds are removed.
  ~SiteDirectory();

  // Where the run writes the site's files.
  const std::filesystem::path& path() const { return staging_; }

  // Puts the files written into path() in the target's place, and removes
  // what they replaced.
  Result<void> swap_in();

 private:
  SiteDirectory(std::filesystem::path target, std::filesystem::path staging)
      : target_(std::move(target)), staging_(std::move(staging)) {}

  std::filesystem::path target_, staging_;
  bool done_ = false;
};

// Whether `name` is one a site run writes (field.csv, map-0301.svg, ...).
bool is_site_output_name(const std::string& name);

}  // namespace km
