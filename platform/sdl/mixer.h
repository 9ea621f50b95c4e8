// The sound mixer behind the SDL audio device: voices of mono clips on three buses, mixed on the
// audio thread. Knows nothing of SDL, so it is tested by calling mix() directly.
//
// Hand-off: the world's thread and the audio thread share the voice list and the bus settings under
// one mutex, held only for a list edit or one mixing block. The audio thread never allocates nor
// frees: a finished voice is only marked, and its clip is let go on the world's thread at the next
// play() or reap().
#pragma once
#include <mutex>
#include <vector>

#include "engine/audio.h"

namespace plat {

class Mixer final : public eng::AudioDevice {
 public:
  static constexpr int kMaxVoices = 64;

  Mixer();

  eng::VoiceId play(const eng::SoundRef& clip, eng::Bus bus, float volume_db = 0) override;
  void stop(eng::VoiceId v) override;
  bool is_playing(eng::VoiceId v) const override;
  void set_bus_volume_db(eng::Bus bus, float db) override;
  float bus_volume_db(eng::Bus bus) const override;
  void set_bus_mute(eng::Bus bus, bool mute) override;
  bool bus_muted(eng::Bus bus) const override;

  // Audio thread: fills frames x channels interleaved samples (every channel the same mono mix),
  // each clamped to [-1, 1].
  void mix(float* out, int frames, int channels);

  // World thread: drops finished voices (their clips are released here, not on the audio thread).
  void reap();
  int active_voices() const;

 private:
  struct Voice {
    eng::SoundRef clip;
    size_t pos = 0;
    eng::Bus bus = eng::Bus::Effects;
    float gain = 1;
    eng::VoiceId id = 0;
    bool done = false;
  };
  // Gain of a voice's bus, master included; under the lock.
  float bus_gain_locked(eng::Bus bus) const;
  void reap_locked(std::vector<eng::SoundRef>& released);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float db_[3] = {0, 0, 0};
  bool mute_[3] = {false, false, false};
  eng::VoiceId next_id_ = 0;
};

}  // namespace plat
