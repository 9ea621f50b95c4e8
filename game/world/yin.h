// Yin: the audio settings. A global node from program start to exit (beside Lan), it keeps the music
// and effect volumes (0 to 1) and the settings file "设置.cfg" (section "音频") that holds them
// between runs. Yin only keeps the numbers; the settings panel turns them into the buses' decibels.
#pragma once
#include "engine/node.h"

namespace game {

class Yin : public eng::Node {
 public:
  Yin();
  ~Yin() override;
  // The running Yin, or nullptr before it exists.
  static Yin* instance();

  static constexpr const char* kSettingsFile = "设置.cfg";
  static constexpr const char* kSection = "音频";
  static constexpr const char* kMusicKey = "音乐音量";
  static constexpr const char* kEffectsKey = "音效音量";
  static constexpr float kDefaultMusic = 0.5f;
  static constexpr float kDefaultEffects = 0.7f;

  float 音乐音量 = kDefaultMusic;    // 0 to 1
  float 音效音量 = kDefaultEffects;  // 0 to 1

  void ready() override { 加载设置(); }
  void shown_fields(eng::FieldArchive& ar) override;

  float 获取音乐音量() const { return 音乐音量; }
  float 获取音效音量() const { return 音效音量; }
  // Each clamps to [0, 1], keeps the value and writes the settings file, but only when the volume
  // really changes: the sliders set up from the stored values, or dragged back onto the same step,
  // write nothing. A NaN is no volume at all and changes nothing.
  void 设置音乐音量(float 音量);
  void 设置音效音量(float 音量);
  // Writes both volumes under "音频", replacing the file; false when the write failed.
  bool 保存设置();
  // Reads them: a missing key, a value that is no number, a NaN or an infinity gives that key's
  // default; a number is clamped to [0, 1]. A missing or unreadable file leaves both as they are.
  void 加载设置();

  // How often the settings file was written this run.
  int 写入次数() const { return writes_; }

 private:
  int writes_ = 0;
};

inline Yin& yin() { return *Yin::instance(); }

}  // namespace game
