// Numbered screen shots DIR/0001.png, 0002.png, ... of one surface.
#pragma once

#include <string>

#include "core/result.h"
#include "platform/png_writer.h"
#include "platform/surface.h"

namespace km {

class ShotWriter {
 public:
  // `directory` must exist (see create_shot_directory).
  ShotWriter(const Surface& surface, std::string directory) : surface_(surface), directory_(std::move(directory)) {}

  // Writes the next shot. A shot of the same pixels and palette as the one
  // before, or as an earlier one, is a hard link to that file (or a copy of
  // its bytes where the file system has no hard links). A shot that cannot be written leaves no file
  // and ends the run: throws ProgramExit with status 2 and a line naming the
  // file; after that no further shot is taken.
  void write_next();
  int count() const { return count_; }
  bool failed() const { return failed_; }
  const std::string& directory() const { return directory_; }

 private:
  const Surface& surface_;
  std::string directory_;
  PngEncoder encoder_;
  int count_ = 0;
  bool failed_ = false;
};

// The path of shot number `n` (from 1) in `directory`.
std::string shot_path(const std::string& directory, int n);

// Creates the directory (and its parents) when missing; fails when it cannot,
// or when shots cannot be written in it.
Result<void> create_shot_directory(const std::string& directory);

}  // namespace km
