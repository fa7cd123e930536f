#include "platform/report_file.h"

#include <dirent.h>
#include <climits>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "core/text/utf8_cut.h"

namespace km {
namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::size_t kMaxFileName = NAME_MAX;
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

// Why a step failed: the text strerror gives for `error`.
Failure failure(int error) { return Failure{std::strerror(error)}; }

// What the old report was: the new one takes its mode and, where the process
// may, its owner. Nothing when there is no old report.
struct OldReport {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// A report the user made read-only stays as it is, even for a user whom the
// system would let write it anyway; so does anything that is not a plain
// file, and a symbolic link is never followed.
Result<std::optional<OldReport>> inspect_old_report(int dir, const std::string& name) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::optional<OldReport>{};
    return failure(errno);
  }
  if (S_ISLNK(st.st_mode)) return Failure{"it is a symbolic link"};
  if (S_ISDIR(st.st_mode)) return Failure{"it is a directory"};
  if (!S_ISREG(st.st_mode)) return Failure{"it is not a plain file"};
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Failure{"it is read-only"};
  if (::faccessat(dir, name.c_str(), W_OK, AT_EACCESS) != 0) return failure(errno);
  return std::optional<OldReport>{OldReport{static_cast<mode_t>(st.st_mode & 0777), st.st_uid, st.st_gid}};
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

Result<void> write_all(int fd, std::string_view bytes, ReportSync sync) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (sync == ReportSync::kEachFile && ::fsync(fd) != 0) return failure(errno);
  return {};
}

// A temporary name of the report `name`: "NAME.tmp-PID-XXXXXX", the process
// that made it and six random characters, with NAME cut (between UTF-8
// characters) so that the whole always fits the file-name limit.
std::string temporary_prefix(const std::string& name, pid_t pid) {
  const std::string mark = std::string(kTempMark) + std::to_string(pid) + "-";
  const std::size_t room = kMaxFileName - mark.size() - kTempSuffixLength;
  return std::string(utf8_prefix(name, room)) + mark;
}

std::string temporary_name(const std::string& name) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kSuffixAlphabet.size() - 1);
  std::string temp = temporary_prefix(name, ::getpid());
  for (std::size_t k = 0; k < kTempSuffixLength; ++k) temp += kSuffixAlphabet[pick(random)];
  return temp;
}

// The process that made `entry` when it is a temporary name of the report
// `name`; nothing when it is not one.
std::optional<pid_t> temporary_maker(std::string_view entry, const std::string& name) {
  const std::size_t mark = entry.rfind(kTempMark);
  if (mark == std::string_view::npos || entry.size() < mark + kTempMark.size() + kTempSuffixLength + 2) return std::nullopt;
  const std::string_view digits =
      entry.substr(mark + kTempMark.size(), entry.size() - mark - kTempMark.size() - kTempSuffixLength - 1);
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0 || digits[0] == '0') return std::nullopt;
  if (entry.substr(0, entry.size() - kTempSuffixLength) != temporary_prefix(name, pid)) return std::nullopt;
  for (char c : entry.substr(entry.size() - kTempSuffixLength))
    if (kSuffixAlphabet.find(c) == std::string_view::npos) return std::nullopt;
  return pid;
}

// When this process started, on the wall clock; nothing when it is not known.
std::optional<timespec> process_start() {
  FILE* stat = std::fopen("/proc/self/stat", "re");
  if (stat == nullptr) return std::nullopt;
  char line[1024];
  const bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  const char* fields = read ? std::strrchr(line, ')') : nullptr;
  if (fields == nullptr) return std::nullopt;
  // After the name: the state (field 3) ... the start in clock ticks since boot (field 22).
  unsigned long long ticks = 0;
  std::istringstream rest(fields + 1);
  std::string skipped;
  for (int field = 3; field < 22; ++field) rest >> skipped;
  if (!(rest >> ticks)) return std::nullopt;
  timespec boot_now {}, wall_now {};
  ::clock_gettime(CLOCK_BOOTTIME, &boot_now);
  ::clock_gettime(CLOCK_REALTIME, &wall_now);
  const long hz = ::sysconf(_SC_CLK_TCK);
  const long double age = boot_now.tv_sec + boot_now.tv_nsec / 1e9L - static_cast<long double>(ticks) / hz;
  const long double start = wall_now.tv_sec + wall_now.tv_nsec / 1e9L - age;
  timespec at {};
  at.tv_sec = static_cast<time_t>(start);
  at.tv_nsec = static_cast<long>((start - at.tv_sec) * 1e9L);
  return at;
}

// Temporary files of this report that a killed run left behind. Only what is
// provably stale goes: a name of a process that no longer runs and a file
// older than this process, so that another writer's temporary name, which
// lives between its creation and its rename, is never taken away.
void remove_leftovers(int dir, const std::string& name) {
  const int scan_fd = ::dup(dir);
  if (scan_fd < 0) return;
  DIR* scan = ::fdopendir(scan_fd);
  if (scan == nullptr) {
    ::close(scan_fd);
    return;
  }
  std::optional<std::optional<timespec>> started;
  while (const dirent* entry = ::readdir(scan)) {
    const std::optional<pid_t> maker = temporary_maker(entry->d_name, name);
    if (!maker || *maker == ::getpid() || ::kill(*maker, 0) == 0 || errno != ESRCH) continue;
    if (!started) started = process_start();
    struct stat st {};
    if (!*started || ::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const timespec& begun = **started;
    if (st.st_mtim.tv_sec > begun.tv_sec || (st.st_mtim.tv_sec == begun.tv_sec && st.st_mtim.tv_nsec >= begun.tv_nsec))
      continue;
    ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(scan);
}

// Gives the written file `fd` the report's name: straight when there was no
// report, else through a temporary name renamed over it.
Result<void> place_unnamed(int dir, int fd, const std::string& name, bool replacing) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (!replacing) {
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
    if (errno != EEXIST) return failure(errno);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temporary_name(name);
    if (::linkat(AT_FDCWD, self.c_str(), dir, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return failure(errno);
    }
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) == 0) return {};
    const int error = errno;
    ::unlinkat(dir, temp.c_str(), 0);
    return failure(error);
  }
  return failure(EEXIST);
}

// An unnamed file in the directory: nothing of it stays when the process
// dies before it is linked. Not every file system has them: nothing then.
std::optional<Result<void>> replace_through_unnamed_file(int dir, const std::string& name, std::string_view bytes,
                                                         const std::optional<OldReport>& old, ReportSync sync) {
  FileDescriptor file(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!file) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return failure(errno);
  }
  take_over(file.get(), old);
  if (Result<void> written = write_all(file.get(), bytes, sync); !written) return written;
  return place_unnamed(dir, file.get(), name, old.has_value());
}

Result<void> replace_through_named_file(int dir, const std::string& name, std::string_view bytes,
                                        const std::optional<OldReport>& old, ReportSync sync) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temporary_name(name);
    FileDescriptor file(::openat(dir, temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
    if (!file) {
      if (errno == EEXIST) continue;
      return failure(errno);
    }
    take_over(file.get(), old);
    Result<void> written = write_all(file.get(), bytes, sync);
    if (written && !file.close()) written = failure(errno);
    if (written && ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) written = failure(errno);
    if (!written) ::unlinkat(dir, temp.c_str(), 0);
    return written;
  }
  return failure(EEXIST);
}

Result<void> replace(const std::filesystem::path& target_path, std::string_view bytes, ReportSync sync) {
  const std::filesystem::path directory = target_path.has_parent_path() ? target_path.parent_path() : ".";
  const std::string name = target_path.filename().string();
  if (name.empty()) return Failure{"it is a directory"};
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return failure(errno);

  const Result<std::optional<OldReport>> old = inspect_old_report(dir.get(), name);
  if (!old) return Failure{old.error()};
  std::optional<Result<void>> placed = replace_through_unnamed_file(dir.get(), name, bytes, *old, sync);
  if (!placed) placed = replace_through_named_file(dir.get(), name, bytes, *old, sync);
  if (!*placed) return *placed;
  if (sync == ReportSync::kEachFile) ::fsync(dir.get());  // the new name is on the disk too
  remove_leftovers(dir.get(), name);
  return {};
}

}  // namespace

Result<void> replace_report_file(const std::filesystem::path& target_path, std::string_view bytes, ReportSync sync) {
  const TerminationSignalsHeld held;
  const Result<void> replaced = replace(target_path, bytes, sync);
  if (!replaced) return Failure{target_path.string() + ": cannot write: " + replaced.error()};
  return {};
}

}  // namespace km
