#include "platform/report_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace km {
namespace {

// A report the user made read-only stays as it is, even for a user whom
// the system would let write it anyway.
bool existing_report_is_protected(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno != ENOENT;
  if (!S_ISREG(st.st_mode)) return true;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

bool write_all(std::FILE* file, std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
  if (std::fflush(file) != 0) return false;
  return ::fsync(::fileno(file)) == 0;
}

}  // namespace

bool replace_report_file(const std::filesystem::path& target_path, std::string_view bytes) {
  const std::string target = target_path.string();
  if (existing_report_is_protected(target)) return false;

  const std::filesystem::path directory = target_path.has_parent_path() ? target_path.parent_path() : ".";
  std::string temp = (directory / (target_path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; a report is an ordinary file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);

  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  const bool written = write_all(file, bytes);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace km
