// The editors' tone: 100 ms of a square wave through SDL audio. Without an
// audio device it stays silent.
#pragma once

#include <SDL.h>

namespace km {

class SdlBeeper {
 public:
  SdlBeeper() = default;
  ~SdlBeeper();
  SdlBeeper(const SdlBeeper&) = delete;
  SdlBeeper& operator=(const SdlBeeper&) = delete;

  // Queues the tone and returns at once; the first call opens the device.
  void beep();
  // Closes the device (before SDL itself is shut down).
  void close();

 private:
  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
};

}  // namespace km
