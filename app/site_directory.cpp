#include "app/site_directory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

namespace km {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStagingMark = ".karmitas-new-";

// ".NAME.karmitas-new-PID" beside `target`.
fs::path staging_for(const fs::path& target, long pid) {
  return target.parent_path() / ("." + target.filename().string() + kStagingMark + std::to_string(pid));
}

// A staging directory of a run that is no longer alive (its pid gone, or ours).
bool abandoned(const fs::path& target, const fs::directory_entry& entry) {
  const std::string prefix = "." + target.filename().string() + kStagingMark;
  const std::string name = entry.path().filename().string();
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const long pid = std::stol(digits);
  return pid == static_cast<long>(::getpid()) || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

Failure cannot(const fs::path& path, const std::string& what, int error) {
  return Failure{path.string() + ": cannot " + what + ": " + std::strerror(error)};
}

// The entries of `dir` by name; an unreadable directory gives none.
std::vector<fs::directory_entry> entries(const fs::path& dir) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  return out;
}

// A directory the swap may replace whole: missing, empty or holding only
// plain files a site run writes.
bool holds_only_site_files(const fs::path& dir) {
  for (const fs::directory_entry& e : entries(dir)) {
    std::error_code ec;
    if (!e.is_regular_file(ec) || e.is_symlink(ec) || !is_site_output_name(e.path().filename().string())) return false;
  }
  return true;
}

// Whether the process works in `dir` or below it: swapped away, the shell
// that started the run would be left in a removed directory.
bool holds_working_directory(const fs::path& dir) {
  std::error_code ec;
  const fs::path here = fs::canonical(fs::current_path(ec), ec), there = fs::canonical(dir, ec);
  if (ec) return true;
  const auto [end, _] = std::mismatch(there.begin(), there.end(), here.begin(), here.end());
  return end == there.end();
}

}  // namespace

bool is_site_output_name(const std::string& name) {
  static const std::regex kNames(
      "(field|points|zones)\\.csv|site\\.(txt|html|pdf|docx|gpkg|xlsx)|results\\.xlsx|"
      "(sources|points|zones|boundary)\\.geojson|"
      "(map-[A-Za-z0-9_-]{1,16}\\.(svg|png|pdf))|(field-[A-Za-z0-9_-]{1,16}\\.(asc|prj))|"
      "(isolines-[A-Za-z0-9_-]{1,16}\\.geojson)");
  return std::regex_match(name, kNames);
}

Result<SiteDirectory> SiteDirectory::begin(const fs::path& given) {
  // "out/", "." and "a/../b" name their directory by its last component.
  std::error_code ec;
  fs::path target = fs::absolute(given, ec).lexically_normal();
  if (ec) return cannot(given, "make the directory", ec.value());
  if (!target.has_filename()) target = target.parent_path();
  const fs::path parent = target.parent_path();
  for (const fs::directory_entry& e : entries(parent))
    if (abandoned(target, e)) fs::remove_all(e.path(), ec);
  const fs::path staging = staging_for(target, static_cast<long>(::getpid()));
  if (::mkdir(staging.c_str(), 0777) != 0) return cannot(target, "make a new directory beside it", errno);
  return SiteDirectory(target, staging);
}

SiteDirectory::SiteDirectory(SiteDirectory&& other) noexcept
    : target_(std::move(other.target_)), staging_(std::move(other.staging_)), done_(other.done_) {
  other.done_ = true;
}

SiteDirectory::~SiteDirectory() {
  if (done_) return;
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

Result<void> SiteDirectory::swap_in() {
  done_ = true;
  struct stat st {};
  const bool exists = ::lstat(target_.c_str(), &st) == 0;
  std::error_code ec;
  if (exists && S_ISLNK(st.st_mode)) {
    fs::remove_all(staging_, ec);
    return Failure{target_.string() + ": cannot make the directory: it is a symbolic link"};
  }
  if (exists && !S_ISDIR(st.st_mode)) {
    fs::remove_all(staging_, ec);
    return cannot(target_, "make the directory", ENOTDIR);
  }
  if (!exists) {
    if (::rename(staging_.c_str(), target_.c_str()) == 0) return {};
    const int error = errno;
    fs::remove_all(staging_, ec);
    return cannot(target_, "put the new files in place", error);
  }
  if (holds_only_site_files(target_) && !holds_working_directory(target_)) {
    // Both directories exist: one exchange puts the new one in place, the
    // old one then lies at the staging name and goes.
    if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
      fs::remove_all(staging_, ec);
      return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
      const int error = errno;
      fs::remove_all(staging_, ec);
      return cannot(target_, "put the new files in place", error);
    }
    // A file system without the exchange: file by file, as below.
  }
  // A directory holding more than a site run's files: each new file moved
  // in, then the earlier run's files this one did not write removed.
  Result<void> outcome;
  std::vector<std::string> written;
  for (const fs::directory_entry& e : entries(staging_)) {
    const std::string name = e.path().filename().string();
    written.push_back(name);
    if (::rename(e.path().c_str(), (target_ / name).c_str()) != 0 && outcome)
      outcome = cannot(target_ / name, "write", errno);
  }
  for (const fs::directory_entry& e : entries(target_)) {
    const std::string name = e.path().filename().string();
    if (is_site_output_name(name) && e.is_regular_file(ec) && !e.is_symlink(ec) &&
        std::find(written.begin(), written.end(), name) == written.end())
      fs::remove(e.path(), ec);
  }
  fs::remove_all(staging_, ec);
  return outcome;
}

}  // namespace km
