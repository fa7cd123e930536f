/*
 * Makes the directories a batch run writes into and flushes its files at the end. Failures come
 * back as text naming the path.
 */
#include "app/batch_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace km {

Result<void> make_output_directory(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Judged by what is there, not by `ec`: an existing directory passes, and a path taken by
  // something else fails even without an error code.
  if (std::filesystem::is_directory(dir)) return {};
  return Failure{dir.string() + ": cannot make the directory: " +
                 (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message()};
}

Result<void> make_case_directory(const std::filesystem::path& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) return {};
  const int error = errno;
  struct stat st {};
  // A symbolic link in a case directory's place is not followed, as one in a report's place.
  if (error == EEXIST && ::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return Failure{dir.string() + ": cannot make the directory: it is a symbolic link"};
  // `st` was filled by lstat() above, or is still zero if that failed, so a plain file ends as
  // ENOTDIR below.
  if (error == EEXIST && S_ISDIR(st.st_mode)) return {};
  return Failure{dir.string() + ": cannot make the directory: " + std::strerror(error == EEXIST ? ENOTDIR : error)};
}

Result<void> sync_output(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{dir.string() + ": cannot sync: " + std::strerror(errno)};
  const bool synced = ::syncfs(fd) == 0;
  // Saved before close(), which may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (!synced) return Failure{dir.string() + ": cannot sync: " + std::strerror(error)};
  return {};
}

}  // namespace km
