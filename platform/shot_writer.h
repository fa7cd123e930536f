// Numbered screen shots DIR/0001.png, 0002.png, ... of one surface.
#pragma once

#include <string>

#include "platform/surface.h"

namespace km {

class ShotWriter {
 public:
  // `directory` must exist (see create_shot_directory).
  ShotWriter(const Surface& surface, std::string directory)
      : surface_(surface), directory_(std::move(directory)) {}

  // Writes the next shot; returns false when the file cannot be written.
  bool write_next();
  int count() const { return count_; }
  const std::string& directory() const { return directory_; }

 private:
  const Surface& surface_;
  std::string directory_;
  int count_ = 0;
};

// The path of shot number `n` (from 1) in `directory`.
std::string shot_path(const std::string& directory, int n);

// Creates the directory (and its parents) when missing; returns an error text
// or nothing.
std::string create_shot_directory(const std::string& directory);

}  // namespace km
