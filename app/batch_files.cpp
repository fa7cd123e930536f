#include "app/batch_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace km {
namespace {

Failure failed(const std::filesystem::path& path, int error) {
  return Failure{path.string() + ": cannot write: " + std::strerror(error)};
}

// The mode the new file gets: the old file's, else the usual one for new
// files; a read-only old file (or one that is not a plain file) stops the write.
Result<mode_t> target_mode(const std::filesystem::path& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return failed(target, errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }
  if (!S_ISREG(st.st_mode)) return Failure{target.string() + ": cannot write: not a plain file"};
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Failure{target.string() + ": cannot write: read-only"};
  return static_cast<mode_t>(st.st_mode & 07777);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::filesystem::path directory_of(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

Result<Written> write_batch_file(const std::filesystem::path& target, std::string_view bytes) {
  const Result<mode_t> mode = target_mode(target);
  if (!mode) return Failure{mode.error()};
  std::string temp = (directory_of(target) / (target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed(target, errno);
  const bool written = ::fchmod(fd, *mode) == 0 && write_all(fd, bytes);
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = !written ? write_error : errno;
    ::unlink(temp.c_str());
    return failed(target, error);
  }
  return Written{};
}

Result<Written> write_batch_file_by(const std::filesystem::path& target,
                                    const std::function<bool(const std::string&)>& write) {
  const Result<mode_t> mode = target_mode(target);
  if (!mode) return Failure{mode.error()};
  std::string temp = (directory_of(target) / (target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed(target, errno);
  ::fchmod(fd, *mode);
  ::close(fd);
  if (!write(temp) || std::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return failed(target, error);
  }
  return Written{};
}

Result<Written> make_output_directory(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec))
    return Failure{dir.string() + ": cannot make the directory: " + (ec ? ec.message() : "not a directory")};
  return Written{};
}

Result<Written> sync_output(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{dir.string() + ": cannot sync: " + std::strerror(errno)};
  const bool synced = ::syncfs(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) return Failure{dir.string() + ": cannot sync: " + std::strerror(error)};
  return Written{};
}

}  // namespace km
