#include "platform/report_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>

#include "core/text/utf8_cut.h"

namespace km {
namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::size_t kMaxFileName = NAME_MAX;
constexpr std::string_view kSuffixAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A temporary name of the report `name` made by `pid`, without its random
// characters: NAME cut so that the whole always fits the file-name limit.
std::string temporary_prefix(const std::string& name, pid_t pid) {
  const std::string mark = std::string(kTempMark) + std::to_string(pid) + "-";
  const std::size_t room = kMaxFileName - mark.size() - kTempSuffixLength;
  return std::string(utf8_prefix(name, room)) + mark;
}

// The process that made `entry` when it is a temporary name of the report
// `name`; nothing when it is not one.
std::optional<pid_t> temporary_maker(std::string_view entry, const std::string& name) {
  const std::size_t mark = entry.rfind(kTempMark);
  if (mark == std::string_view::npos || entry.size() < mark + kTempMark.size() + kTempSuffixLength + 2)
    return std::nullopt;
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
  timespec boot_now{}, wall_now{};
  ::clock_gettime(CLOCK_BOOTTIME, &boot_now);
  ::clock_gettime(CLOCK_REALTIME, &wall_now);
  const long hz = ::sysconf(_SC_CLK_TCK);
  const long double age = boot_now.tv_sec + boot_now.tv_nsec / 1e9L - static_cast<long double>(ticks) / hz;
  const long double start = wall_now.tv_sec + wall_now.tv_nsec / 1e9L - age;
  timespec at{};
  at.tv_sec = static_cast<time_t>(start);
  at.tv_nsec = static_cast<long>((start - at.tv_sec) * 1e9L);
  return at;
}

}  // namespace

std::string temporary_name(const std::string& name) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kSuffixAlphabet.size() - 1);
  std::string temp = temporary_prefix(name, ::getpid());
  for (std::size_t k = 0; k < kTempSuffixLength; ++k) temp += kSuffixAlphabet[pick(random)];
  return temp;
}

// Temporary files of this report that a killed run left behind. Only what is
// provably stale goes: a name of a process that no longer runs and a file
// older than this process, so that another writer's temporary name, which
// lives between its creation and its rename, is never taken away.
void remove_stale_temporaries(int dir, const std::string& name) {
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

}  // namespace km
