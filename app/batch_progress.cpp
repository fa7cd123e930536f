/*
 * Redraws one line in place by returning to its start and erasing it. `visible_` remembers whether
 * a line is there, so clear() may be called at any time.
 */
#include "app/batch_progress.h"

#include <unistd.h>

#include <cstdio>

namespace km {

// A single case, or standard error that is not a terminal, gets no line and so no control codes.
BatchProgress::BatchProgress(std::size_t total)
    : total_(total), shown_(total > 1 && ::isatty(STDERR_FILENO)), start_(std::chrono::steady_clock::now()) {}

void BatchProgress::update(std::size_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // The final count is shown even within the interval.
  if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  std::fprintf(stderr, "\r\033[Kkarmitas: %zu of %zu cases, %.0f cases/s", done, total_, rate);
  if (rate > 0 && done < total_) {
    // Rounded to the nearest second: 300 cases left at 40 a second are 7.5 s, shown as 0:00:08.
    const auto left = static_cast<long>(static_cast<double>(total_ - done) / rate + 0.5);
    std::fprintf(stderr, ", %ld:%02ld:%02ld left", left / 3600, left / 60 % 60, left % 60);
  }
  std::fflush(stderr);
  visible_ = true;
}

void BatchProgress::clear() {
  if (!visible_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  visible_ = false;
}

}  // namespace km
