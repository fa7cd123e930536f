/*
 * Keeps the signal that asked to stop in one static atomic, which the handler writes and signal()
 * polls; the constructor clears it before installing the handlers, and the destructor puts the
 * former signal dispositions back.
 */
#include "app/batch_stop.h"

#include <atomic>

namespace km {
namespace {

// A signal handler can reach only a static object; it is written only there.
std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void ask_to_stop(int signal) {
  // Stores only the first signal: a SIGINT after SIGTERM finds a nonzero value and changes
  // nothing.
  int none = 0;
  stop_signal.compare_exchange_strong(none, signal);
}

}  // namespace

StopSignals::StopSignals() {
  stop_signal = 0;
  struct sigaction stop {};
  stop.sa_handler = ask_to_stop;
  sigemptyset(&stop.sa_mask);
  // Without SA_RESTART a signal could make a blocking read or write fail with EINTR.
  stop.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &stop, &term_);
  ::sigaction(SIGINT, &stop, &int_);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &pipe_);
}

StopSignals::~StopSignals() {
  ::sigaction(SIGTERM, &term_, nullptr);
  ::sigaction(SIGINT, &int_, nullptr);
  ::sigaction(SIGPIPE, &pipe_, nullptr);
}

int StopSignals::signal() const { return stop_signal.load(std::memory_order_relaxed); }

}  // namespace km
