#include "platform/sdl/sdl_audio.h"

namespace plat {

bool SdlAudioOutput::open(Mixer& mixer, std::string* error) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  mixer_ = &mixer;
  SDL_AudioSpec want{}, have{};
  want.freq = eng::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // ~23 ms: short enough for a click to feel immediate
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  // No allowed changes: SDL converts to whatever the hardware wants, so the mixer always sees
  // float stereo at the clips' own rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }
  channels_ = have.channels;
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  mixer_ = nullptr;
}

void SDLCALL SdlAudioOutput::callback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<SdlAudioOutput*>(user);
  int frames = len / int(sizeof(float) * self->channels_);
  self->mixer_->mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

}  // namespace plat
