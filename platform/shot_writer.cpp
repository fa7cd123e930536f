#include "platform/shot_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/png_writer.h"

namespace km {

std::string shot_path(const std::string& directory, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.png", n);
  return (std::filesystem::path(directory) / name).string();
}

bool ShotWriter::write_next() {
  ++count_;
  return write_png(shot_path(directory_, count_), surface_);
}

std::string create_shot_directory(const std::string& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return "cannot create shot directory " + directory + ": " + ec.message();
  if (!std::filesystem::is_directory(directory, ec)) return "shot path " + directory + " is not a directory";
  return {};
}

}  // namespace km
