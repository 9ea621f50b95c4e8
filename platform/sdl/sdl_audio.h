// The SDL audio device that pulls from the mixer. Opening can fail (no sound card, no server): the
// platform then plays silently.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/sdl/mixer.h"

namespace plat {

class SdlAudioOutput {
 public:
  // Opens the default output device and starts it; false (with a reason) when there is none.
  bool open(Mixer& mixer, std::string* error);
  void close();
  ~SdlAudioOutput() { close(); }
  bool is_open() const { return device_ != 0; }
  int sample_rate() const { return rate_; }

 private:
  static void SDLCALL callback(void* user, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  Mixer* mixer_ = nullptr;
  int channels_ = 2, rate_ = 0;
  bool subsystem_ = false;
};

}  // namespace plat
