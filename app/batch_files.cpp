#include "app/batch_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace km {
namespace {

Failure failed(const std::filesystem::path& path, int error) {
  return Failure{path.string() + ": cannot write: " + std::strerror(error)};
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

// Six characters for a temporary name, different for every call of the run
// (the same pattern as the reports' other writer, TARGET.XXXXXX).
std::string unique_suffix() {
  static std::atomic<unsigned long> counter{0};
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long n = counter.fetch_add(1) * 2654435761ul + static_cast<unsigned long>(::getpid()) * 40503ul;
  std::string suffix(6, 'A');
  for (char& c : suffix) {
    c = kChars[n % 62];
    n /= 62;
  }
  return suffix;
}

}  // namespace

BatchFiles::BatchFiles() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  new_file_mode_ = 0666 & ~mask;
}

int BatchFiles::open_temporary(const std::filesystem::path& target, std::string& temp_path) const {
  struct stat st {};
  mode_t mode = new_file_mode_;
  if (::lstat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      errno = EACCES;
      return -1;
    }
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = target.string() + "." + unique_suffix();
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && mode != new_file_mode_ && ::fchmod(fd, mode) != 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temp_path.c_str());
      errno = error;
      return -1;
    }
    return fd;
  }
  return -1;
}

Result<Written> BatchFiles::write(const std::filesystem::path& target, std::string_view bytes) const {
  std::string temp;
  const int fd = open_temporary(target, temp);
  if (fd < 0) return failed(target, errno);
  const bool written = write_all(fd, bytes);
  int error = errno;
  const bool closed = ::close(fd) == 0;
  if (written && !closed) error = errno;
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    if (written && closed) error = errno;
    ::unlink(temp.c_str());
    return failed(target, error);
  }
  return Written{};
}

Result<Written> BatchFiles::write_by(const std::filesystem::path& target,
                                     const std::function<bool(const std::string&)>& write_to) const {
  std::string temp;
  const int fd = open_temporary(target, temp);
  if (fd < 0) return failed(target, errno);
  ::close(fd);
  if (!write_to(temp) || std::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return failed(target, error);
  }
  return Written{};
}

Result<Written> BatchFiles::make_directory(const std::filesystem::path& dir) const {
  if (::mkdir(dir.c_str(), 0777) == 0) return Written{};
  const int error = errno;
  struct stat st {};
  if (error == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Written{};
  return Failure{dir.string() + ": cannot make the directory: " + std::strerror(error == EEXIST ? ENOTDIR : error)};
}

Result<Written> BatchFiles::sync(const std::filesystem::path& dir) const {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{dir.string() + ": cannot sync: " + std::strerror(errno)};
  const bool synced = ::syncfs(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) return Failure{dir.string() + ": cannot sync: " + std::strerror(error)};
  return Written{};
}

}  // namespace km
