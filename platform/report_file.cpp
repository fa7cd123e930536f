#include "platform/report_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

namespace km {
namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kSuffixAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The catchable signals whose default action ends the process are held back
// while a report is replaced and delivered right after: the process then
// ends with the report either old or complete and no temporary file left.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ}) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
  }
  ~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now; false when the close reports a failed write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// What the old report was: the new one takes its mode and, where the process
// may, its owner. Nothing when there is no old report.
struct OldReport {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// A report the user made read-only stays as it is, even for a user whom the
// system would let write it anyway; so does anything that is not a plain file.
bool inspect_old_report(int dir, const std::string& name, std::optional<OldReport>& old) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  if (::faccessat(dir, name.c_str(), W_OK, AT_EACCESS) != 0) return false;
  old = OldReport{static_cast<mode_t>(st.st_mode & 0777), st.st_uid, st.st_gid};
  return true;
}

void take_over(int fd, const std::optional<OldReport>& old) {
  if (!old) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_uid != old->owner || st.st_gid != old->group)) {
    // Only the superuser gives a file away; a member of the old group may keep that.
    if (::fchown(fd, old->owner, old->group) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old->group);
  }
  ::fchmod(fd, old->mode);
}

bool write_all(int fd, std::string_view bytes, ReportSync sync) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return sync == ReportSync::kLater || ::fsync(fd) == 0;
}

std::string temporary_name(const std::string& name) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kSuffixAlphabet.size() - 1);
  std::string temp = name + std::string(kTempMark);
  for (std::size_t k = 0; k < kTempSuffixLength; ++k) temp += kSuffixAlphabet[pick(random)];
  return temp;
}

bool is_leftover_of(std::string_view entry, const std::string& name) {
  if (entry.size() != name.size() + kTempMark.size() + kTempSuffixLength) return false;
  if (!entry.starts_with(name) || entry.substr(name.size(), kTempMark.size()) != kTempMark) return false;
  for (char c : entry.substr(name.size() + kTempMark.size()))
    if (kSuffixAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}

// Temporary files of this report that a killed run left behind.
void remove_leftovers(int dir, const std::string& name) {
  const int scan_fd = ::dup(dir);
  if (scan_fd < 0) return;
  DIR* scan = ::fdopendir(scan_fd);
  if (scan == nullptr) {
    ::close(scan_fd);
    return;
  }
  while (const dirent* entry = ::readdir(scan)) {
    if (is_leftover_of(entry->d_name, name)) ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(scan);
}

// Gives the written file `fd` the report's name: straight when there was no
// report, else through a temporary name renamed over it.
bool place_unnamed(int dir, int fd, const std::string& name, bool replacing) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (!replacing) {
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temporary_name(name);
    if (::linkat(AT_FDCWD, self.c_str(), dir, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) == 0) return true;
    ::unlinkat(dir, temp.c_str(), 0);
    return false;
  }
  return false;
}

// An unnamed file in the directory: nothing of it stays when the process
// dies before it is linked. Not every file system has them.
bool replace_through_unnamed_file(int dir, const std::string& name, std::string_view bytes,
                                  const std::optional<OldReport>& old, ReportSync sync) {
  FileDescriptor file(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!file) return false;
  take_over(file.get(), old);
  return write_all(file.get(), bytes, sync) && place_unnamed(dir, file.get(), name, old.has_value());
}

bool replace_through_named_file(int dir, const std::string& name, std::string_view bytes,
                                const std::optional<OldReport>& old, ReportSync sync) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temporary_name(name);
    FileDescriptor file(::openat(dir, temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
    if (!file) {
      if (errno == EEXIST) continue;
      return false;
    }
    take_over(file.get(), old);
    const bool written = write_all(file.get(), bytes, sync);
    if (!file.close() || !written || ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
      ::unlinkat(dir, temp.c_str(), 0);
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace

Result<void> replace_report_file(const std::filesystem::path& target_path, std::string_view bytes, ReportSync sync) {
  const TerminationSignalsHeld held;
  const Failure failed{target_path.string() + ": cannot write"};
  const std::filesystem::path directory = target_path.has_parent_path() ? target_path.parent_path() : ".";
  const std::string name = target_path.filename().string();
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir || name.empty()) return failed;

  std::optional<OldReport> old;
  if (!inspect_old_report(dir.get(), name, old)) return failed;
  if (!replace_through_unnamed_file(dir.get(), name, bytes, old, sync) &&
      !replace_through_named_file(dir.get(), name, bytes, old, sync)) {
    return failed;
  }
  if (sync == ReportSync::kEachFile) ::fsync(dir.get());  // the new name is on the disk too
  remove_leftovers(dir.get(), name);
  return {};
}

}  // namespace km
