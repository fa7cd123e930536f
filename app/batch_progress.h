// The progress line of a batch run on a terminal (standard error): cases
// done of all, cases per second, the time left. Rewritten at most ten times
// a second; taken off before any other text goes to standard error.
#pragma once

#include <chrono>
#include <cstddef>

namespace km {

class BatchProgress {
 public:
  explicit BatchProgress(std::size_t total);

  void update(std::size_t done);
  void clear();

 private:
  std::size_t total_;
  bool shown_;
  bool visible_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace km
