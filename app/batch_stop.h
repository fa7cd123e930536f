// Stopping a batch run cleanly. While a StopSignals lives, SIGTERM and SIGINT
// only ask the run to stop (it finishes the file it is replacing and the JSON
// line it is writing, then starts nothing new), and SIGPIPE is ignored, so a
// closed standard output is a failed write rather than death.
#pragma once

#include <csignal>

namespace km {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop; 0 while none has.
  int signal() const;

 private:
  struct sigaction term_ {
  }, int_{}, pipe_{};
};

}  // namespace km
