#include "platform/sdl/mixer.h"

#include <algorithm>

namespace plat {

using eng::Bus;
using eng::SoundRef;
using eng::VoiceId;

namespace {
int bus_index(Bus b) {
  int i = static_cast<int>(b);
  return i >= 0 && i < 3 ? i : 0;
}
}  // namespace

Mixer::Mixer() { voices_.reserve(kMaxVoices + 1); }

VoiceId Mixer::play(const SoundRef& clip, Bus bus, float volume_db) {
  if (!clip || clip->samples.empty()) return 0;
  std::vector<SoundRef> released;
  VoiceId id;
  {
    std::lock_guard lock(mutex_);
    reap_locked(released);
    if (voices_.size() >= size_t(kMaxVoices)) {
      // Full: the oldest one-shot gives way (a looping voice is music or an ambience that the
      // world expects to keep); only when every voice loops does the oldest loop go.
      auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.clip->loop; });
      if (victim == voices_.end()) victim = voices_.begin();
      released.push_back(std::move(victim->clip));
      voices_.erase(victim);
    }
    id = ++next_id_;
    voices_.push_back({clip, 0, bus, eng::db_to_linear(volume_db), id, false});
  }
  return id;  // `released` lets go of old clips here, outside the lock
}

void Mixer::stop(VoiceId v) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_)
    if (voice.id == v) voice.done = true;
}

bool Mixer::is_playing(VoiceId v) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) { return voice.id == v && !voice.done; });
}

void Mixer::set_bus_volume_db(Bus bus, float db) {
  std::lock_guard lock(mutex_);
  db_[bus_index(bus)] = db;
}

float Mixer::bus_volume_db(Bus bus) const {
  std::lock_guard lock(mutex_);
  return db_[bus_index(bus)];
}

void Mixer::set_bus_mute(Bus bus, bool mute) {
  std::lock_guard lock(mutex_);
  mute_[bus_index(bus)] = mute;
}

bool Mixer::bus_muted(Bus bus) const {
  std::lock_guard lock(mutex_);
  return mute_[bus_index(bus)];
}

float Mixer::bus_gain_locked(Bus bus) const {
  auto gain = [&](int i) { return mute_[i] ? 0.f : eng::db_to_linear(db_[i]); };
  int i = bus_index(bus);
  float master = gain(0);
  return i == 0 ? master : master * gain(i);
}

void Mixer::reap_locked(std::vector<SoundRef>& released) {
  for (Voice& v : voices_)
    if (v.done) released.push_back(std::move(v.clip));
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

void Mixer::reap() {
  std::vector<SoundRef> released;
  std::lock_guard lock(mutex_);
  reap_locked(released);
}

int Mixer::active_voices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

void Mixer::mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  // The mono sum goes into the first channel's slots, then is clamped and copied across.
  for (int f = 0; f < frames; ++f) out[size_t(f) * channels] = 0.f;
  {
    std::lock_guard lock(mutex_);
    float bus_gain[3] = {bus_gain_locked(Bus::Master), bus_gain_locked(Bus::Music), bus_gain_locked(Bus::Effects)};
    for (Voice& v : voices_) {
      if (v.done) continue;
      const std::vector<float>& s = v.clip->samples;
      const size_t n = s.size();
      const float g = v.gain * bus_gain[bus_index(v.bus)];
      size_t pos = v.pos;
      for (int f = 0; f < frames; ++f) {
        if (pos >= n) {
          if (!v.clip->loop) {
            v.done = true;
            break;
          }
          pos = 0;
        }
        out[size_t(f) * channels] += s[pos++] * g;
      }
      v.pos = pos;
      // A one-shot that ended exactly at the block's end is over too.
      if (!v.clip->loop && v.pos >= n) v.done = true;
    }
  }
  for (int f = 0; f < frames; ++f) {
    float* frame = out + size_t(f) * channels;
    float x = std::clamp(frame[0], -1.f, 1.f);
    for (int c = 0; c < channels; ++c) frame[c] = x;
  }
}

}  // namespace plat
