/*
 * Reads a whole key script into memory, from a file or standard input, and then parses it into key
 * codes. Both sources go through the same capped loop, and a failure at any step comes back as a
 * message naming the source.
 */
#include "app/key_script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/key_script.h"

namespace km {
namespace {

// Reads all of `fd`, refusing a directory and anything above the size cap.
Result<std::string> read_capped(int fd, const std::string& shown) {
  const auto failed = [&](int error) {
    return Failure{"cannot read key script " + shown + ": " + std::strerror(error)};
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(errno);
  // Opening a directory read-only succeeds, so it has to be caught here.
  if (S_ISDIR(st.st_mode)) return failed(EISDIR);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data arrived; trying again loses nothing.
      if (errno == EINTR) continue;
      return failed(errno);
    }
    // Checked before appending, so `text` never exceeds the cap; exactly 4194304 bytes still pass.
    if (text.size() + static_cast<std::size_t>(n) > kMaxKeyScriptBytes) {
      return Failure{"key script " + shown + " is larger than " + std::to_string(kMaxKeyScriptBytes >> 20) + " MiB"};
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

Result<std::string> read_script(const std::string& path, const std::string& shown) {
  if (path == "-") return read_capped(STDIN_FILENO, shown);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure{"cannot read key script " + shown + ": " + std::strerror(errno)};
  // Kept in a variable so that the descriptor is closed on success and failure alike.
  Result<std::string> outcome = read_capped(fd, shown);
  ::close(fd);
  return outcome;
}

}  // namespace

Result<std::vector<int>> load_key_script(const std::string& path) {
  const std::string shown = path == "-" ? std::string("standard input") : path;
  KM_TRY_ASSIGN(read, read_script(path, shown));
  return prefixed(shown + ":", parse_key_script(read));
}

}  // namespace km
