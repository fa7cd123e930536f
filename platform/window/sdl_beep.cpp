#include "platform/window/sdl_beep.h"

#include <cstdint>
#include <vector>

#if defined(KARMITAS_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace km {
namespace {

#if defined(KARMITAS_HAVE_ALSA)
// Without a sound card ALSA writes its configuration errors to standard
// error; a missing speaker is silent here.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// The PC speaker's usual tone: the timer's 1193182 Hz divided by 1331.
constexpr int kToneHz = 896;
constexpr int kToneMs = 100;
constexpr std::int16_t kAmplitude = 3000;

}  // namespace

SdlBeeper::~SdlBeeper() { close(); }

void SdlBeeper::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  tried_ = false;
}

void SdlBeeper::beep() {
  if (!tried_) {
    tried_ = true;
#if defined(KARMITAS_HAVE_ALSA)
    snd_lib_error_set_handler(quiet_alsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    rate_ = want.freq;
    SDL_PauseAudioDevice(device_, 0);
  }
  if (device_ == 0) return;
  const int samples = rate_ * kToneMs / 1000;
  const int half_period = rate_ / (2 * kToneHz);
  std::vector<std::int16_t> wave(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) wave[i] = (i / half_period) % 2 == 0 ? kAmplitude : -kAmplitude;
  SDL_QueueAudio(device_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(std::int16_t)));
}

}  // namespace km
