// Sound as the world sees it: synthesized clips (there are no sound files), two buses with volume
// in decibels, and a device that mixes them. Headless: a silent device that counts plays.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

constexpr int kSampleRate = 44100;

struct SoundClip {
  std::string name;
  std::vector<float> samples;  // mono, [-1, 1], at kSampleRate
  bool loop = false;
};
using SoundRef = std::shared_ptr<const SoundClip>;

enum class Bus : uint8_t { Master = 0, Music = 1, Effects = 2 };
// The buses as the game names them.
inline constexpr const char* kMusicBus = "yin_yue";
inline constexpr const char* kEffectsBus = "yin_xiao";

inline float linear_to_db(float v) { return v <= 0 ? -80.f : 20.f * std::log10(v); }
inline float db_to_linear(float db) { return db <= -80.f ? 0.f : std::pow(10.f, db / 20.f); }

using VoiceId = int64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual VoiceId play(const SoundRef& clip, Bus bus, float volume_db = 0) = 0;
  virtual void stop(VoiceId v) = 0;
  virtual bool is_playing(VoiceId v) const = 0;
  virtual void set_bus_volume_db(Bus bus, float db) = 0;
  virtual float bus_volume_db(Bus bus) const = 0;
  virtual void set_bus_mute(Bus bus, bool mute) = 0;
  virtual bool bus_muted(Bus bus) const = 0;
  // Whether anything played is heard: false for a device that plays nothing, for which sounds need
  // not even be made.
  virtual bool audible() const { return true; }
};

// Plays nothing; counts plays per bus so tests can check that a sound was started.
class SilentAudio final : public AudioDevice {
 public:
  VoiceId play(const SoundRef& clip, Bus bus, float) override {
    ++plays[static_cast<int>(bus)];
    if (clip) last_clip = clip->name;
    return ++next_;
  }
  void stop(VoiceId) override {}
  bool is_playing(VoiceId) const override { return false; }
  void set_bus_volume_db(Bus b, float db) override { db_[static_cast<int>(b)] = db; }
  float bus_volume_db(Bus b) const override { return db_[static_cast<int>(b)]; }
  void set_bus_mute(Bus b, bool m) override { mute_[static_cast<int>(b)] = m; }
  bool bus_muted(Bus b) const override { return mute_[static_cast<int>(b)]; }
  bool audible() const override { return false; }

  int64_t plays[3] = {0, 0, 0};
  std::string last_clip;

 private:
  VoiceId next_ = 0;
  float db_[3] = {0, 0, 0};
  bool mute_[3] = {false, false, false};
};

}  // namespace eng
