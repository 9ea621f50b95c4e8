/*
 * Holds the two audio volumes in memory and mirrors them to a settings file. A setter that really
 * changes a value saves both at once, while loading assigns the fields directly and so triggers no
 * save.
 */
#include "game/world/yin.h"

#include <algorithm>
#include <cmath>

#include "engine/archive.h"
#include "engine/config_file.h"
#include "engine/files.h"
#include "game/world/file_notice.h"

namespace game {

namespace {
Yin*& current_yin() {
  static Yin* y = nullptr;
  return y;
}
}  // namespace

Yin::Yin() : eng::Node("Yin") { current_yin() = this; }

Yin::~Yin() {
  // Clears the pointer only if it is still this object, so destroying an older instance leaves a
  // newer one registered.
  if (current_yin() == this) current_yin() = nullptr;
}

Yin* Yin::instance() { return current_yin(); }

void Yin::设置音乐音量(float 音量) {
  // Has to come before the equality test: a NaN equals nothing, so it would otherwise be stored
  // and saved.
  if (std::isnan(音量)) return;
  音量 = std::clamp(音量, 0.f, 1.f);
  // Compares after clamping, so 1.3 at full volume becomes 1.0 and writes nothing.
  if (音量 == 音乐音量) return;
  音乐音量 = 音量;
  保存设置();
}

void Yin::设置音效音量(float 音量) {
  if (std::isnan(音量)) return;
  音量 = std::clamp(音量, 0.f, 1.f);
  if (音量 == 音效音量) return;
  音效音量 = 音量;
  保存设置();
}

void Yin::shown_fields(eng::FieldArchive& ar) {
  ar.field("音乐音量", 音乐音量);
  ar.field("音效音量", 音效音量);
  ar.field("写入次数", writes_);
}

bool Yin::保存设置() {
  auto path = eng::user_data_file(kSettingsFile);
  if (!path) return false;
  eng::ConfigFile cfg;
  cfg.set_value(kSection, kMusicKey, 音乐音量);
  cfg.set_value(kSection, kEffectsKey, 音效音量);
  ++writes_;
  return cfg.save(*path).ok;
}

void Yin::加载设置() {
  auto path = eng::user_data_file(kSettingsFile);
  if (!path) return;
  eng::ConfigFile cfg;
  const eng::ConfigFile::LoadResult r = cfg.load(*path);
  if (r.status == eng::ConfigFile::LoadResult::Unreadable || r.status == eng::ConfigFile::LoadResult::ParseError)
    告知文件无法读取(*path, k设置无法读取, r.message);  // the volumes keep their defaults
  if (!r.ok()) return;
  // The reader turns a missing key, a text or a bool, a NaN and an infinity into the default.
  音乐音量 = std::clamp(cfg.get_value<float>(kSection, kMusicKey, kDefaultMusic), 0.f, 1.f);
  音效音量 = std::clamp(cfg.get_value<float>(kSection, kEffectsKey, kDefaultEffects), 0.f, 1.f);
}

}  // namespace game
