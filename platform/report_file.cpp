#include "platform/report_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/report_temporaries.h"

namespace km {
namespace {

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

Result<void> write_piece(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Result<void> write_all(int fd, const ByteWriter& write, ReportSync sync) {
  KM_TRY(write([fd](std::string_view piece) { return write_piece(fd, piece); }));
  if (sync == ReportSync::kEachFile && ::fsync(fd) != 0) return failure(errno);
  return {};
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
std::optional<Result<void>> replace_through_unnamed_file(int dir, const std::string& name, const ByteWriter& write,
                                                         const std::optional<OldReport>& old, ReportSync sync) {
  FileDescriptor file(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!file) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return failure(errno);
  }
  take_over(file.get(), old);
  if (Result<void> written = write_all(file.get(), write, sync); !written) return written;
  return place_unnamed(dir, file.get(), name, old.has_value());
}

Result<void> replace_through_named_file(int dir, const std::string& name, const ByteWriter& write,
                                        const std::optional<OldReport>& old, ReportSync sync) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temporary_name(name);
    FileDescriptor file(::openat(dir, temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
    if (!file) {
      if (errno == EEXIST) continue;
      return failure(errno);
    }
    take_over(file.get(), old);
    Result<void> written = write_all(file.get(), write, sync);
    if (written && !file.close()) written = failure(errno);
    if (written && ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) written = failure(errno);
    if (!written) ::unlinkat(dir, temp.c_str(), 0);
    return written;
  }
  return failure(EEXIST);
}

Result<void> replace(const std::filesystem::path& target_path, const ByteWriter& write, ReportSync sync) {
  const std::filesystem::path directory = target_path.has_parent_path() ? target_path.parent_path() : ".";
  const std::string name = target_path.filename().string();
  if (name.empty()) return Failure{"it is a directory"};
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return failure(errno);

  KM_TRY_ASSIGN(old, inspect_old_report(dir.get(), name));
  std::optional<Result<void>> placed = replace_through_unnamed_file(dir.get(), name, write, old, sync);
  if (!placed) placed = replace_through_named_file(dir.get(), name, write, old, sync);
  KM_TRY(*placed);
  if (sync == ReportSync::kEachFile) ::fsync(dir.get());  // the new name is on the disk too
  remove_stale_temporaries(dir.get(), name);
  return {};
}

}  // namespace

Result<void> replace_report_file(const std::filesystem::path& target_path, const ByteWriter& write, ReportSync sync) {
  const TerminationSignalsHeld held;
  return prefixed(target_path.string() + ": cannot write: ", replace(target_path, write, sync));
}

Result<void> replace_report_file(const std::filesystem::path& target_path, std::string_view bytes, ReportSync sync) {
  return replace_report_file(
      target_path, [bytes](const ByteSink& sink) { return sink(bytes); }, sync);
}

}  // namespace km
