/*
 * Turns each call into one numbered file, sharing storage between equal screens. The surface goes
 * through the encoder on every shot, which keeps its picture numbers in step with the shot count;
 * only when no hard link can be made are the PNG bytes requested and written.
 */
#include "platform/shot_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/program_exit.h"

namespace km {

std::string shot_path(const std::string& directory, int n) {
  char name[32];
  // Four digits is a minimum width: 7 gives 0007.png and 12345 gives 12345.png.
  std::snprintf(name, sizeof name, "%04d.png", n);
  return (std::filesystem::path(directory) / name).string();
}

void ShotWriter::write_next() {
  if (failed_) return;
  ++count_;
  const std::string path = shot_path(directory_, count_);
  const PngEncoder::Picture png = encoder_.encode(surface_);
  if (png.same_as < png.number) {
    // Shot k is picture k of the encoder: the same screen as that earlier shot.
    const std::string earlier = shot_path(directory_, png.same_as);
    if (::link(earlier.c_str(), path.c_str()) == 0) return;
    // A file already under this name is removed and the link tried once more; any other failure
    // falls through to writing the bytes.
    if (errno == EEXIST && ::unlink(path.c_str()) == 0 && ::link(earlier.c_str(), path.c_str()) == 0) return;
  }
  if (const Result<void> written = write_new_file(path, encoder_.bytes()); !written) {
    // Set before the throw, so a later call returns at once without counting or encoding.
    failed_ = true;
    throw ProgramExit{kExitUsage, false, "cannot write shot " + written.error()};
  }
}

Result<void> create_shot_directory(const std::string& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return Failure{"cannot create shot directory " + directory + ": " + ec.message()};
  if (!std::filesystem::is_directory(directory, ec)) return Failure{"shot path " + directory + " is not a directory"};
  if (::access(directory.c_str(), W_OK | X_OK) != 0)
    return Failure{"cannot write shots in " + directory + ": " + std::strerror(errno)};
  return {};
}

}  // namespace km
