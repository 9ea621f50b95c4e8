// The audio settings: "设置.cfg", Yin's setters, and the settings panel's sliders in decibels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/config_file.h"
#include "engine/files.h"
#include "engine/services.h"
#include "ui_fixture.h"

namespace {

std::filesystem::path settings_path() { return *eng::user_data_file(game::Yin::kSettingsFile); }

// Loads the file afresh on each call, so a check against it proves what reached the disk.
eng::ConfigFile read_settings() {
  eng::ConfigFile f;
  f.load(settings_path());
  return f;
}

}  // namespace

// Numbers outside 0 to 1 are clamped, so 1.5 gives 1.0 and -0.3 gives 0.0. NaN, infinity and
// values of another type give the defaults, 0.5 and 0.7, as does a missing key or section. A whole
// number such as 1 is accepted.
TEST_F(UiTest, SettingsFileValuesAreClampedAndBadOnesGiveTheDefaults) {
  struct Case {
    const char* file;
    float music, effects;
  } cases[] = {
      {"[\"音频\"]\n\"音乐音量\" = 0.25\n\"音效音量\" = 1.0\n", 0.25f, 1.0f},
      {"[\"音频\"]\n\"音乐音量\" = 1.5\n\"音效音量\" = -0.3\n", 1.0f, 0.0f},
      {"[\"音频\"]\n\"音乐音量\" = nan\n\"音效音量\" = inf\n", 0.5f, 0.7f},
      {"[\"音频\"]\n\"音乐音量\" = \"响\"\n\"音效音量\" = true\n", 0.5f, 0.7f},
      {"[\"音频\"]\n\"音乐音量\" = 1\n", 1.0f, 0.7f},
      {"[\"别的\"]\n\"音乐音量\" = 0.1\n", 0.5f, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::create_directories(settings_path().parent_path());
    DataFolder::put(settings_path(), c.file);
    // A new Yin for each case, so that a default is really a default and not the volume of the
    // case before.
    game::Yin y;
    y.加载设置();
    EXPECT_FLOAT_EQ(y.获取音乐音量(), c.music);
    EXPECT_FLOAT_EQ(y.获取音效音量(), c.effects);
  }
}

TEST_F(UiTest, AMissingOrBrokenSettingsFileKeepsTheStartVolumes) {
  game::Yin y;
  y.加载设置();
  EXPECT_FLOAT_EQ(y.获取音乐音量(), 0.5f);
  EXPECT_FLOAT_EQ(y.获取音效音量(), 0.7f);
  std::filesystem::create_directories(settings_path().parent_path());
  DataFolder::put(settings_path(), "[音频\n音乐音量 = 0.1");
  y.加载设置();
  EXPECT_FLOAT_EQ(y.获取音乐音量(), 0.5f);
}

// Writes are counted after clamping: 1.5 becomes 1.0 and is written once, then 2.0 becomes the
// same 1.0 and is not. NaN is ignored and the old value stays.
TEST_F(UiTest, SettersClampAndWriteOnlyWhenTheValueChanges) {
  game::Yin y;
  y.设置音乐音量(0.5f);
  y.设置音效音量(0.7f);
  EXPECT_EQ(y.写入次数(), 0);
  EXPECT_FALSE(std::filesystem::exists(settings_path()));
  y.设置音乐音量(1.5f);
  EXPECT_FLOAT_EQ(y.获取音乐音量(), 1.0f);
  EXPECT_EQ(y.写入次数(), 1);
  y.设置音乐音量(2.0f);  // clamps to the same 1.0
  EXPECT_EQ(y.写入次数(), 1);
  y.设置音效音量(std::nanf(""));
  EXPECT_FLOAT_EQ(y.获取音效音量(), 0.7f);
  EXPECT_EQ(y.写入次数(), 1);
  EXPECT_DOUBLE_EQ(read_settings().get_value<double>("音频", "音乐音量", -1), 1.0);
  // The effects volume never changed, yet it is in the file, so one write stores both. The
  // comparison is in doubles: 0.7f merely widened, about 0.69999999, would fail it.
  EXPECT_DOUBLE_EQ(read_settings().get_value<double>("音频", "音效音量", -1), 0.7);
}

// Sliders run in percent, so 0.25 stands at 25, and the music bus gets 20·log10(0.25), about
// -12.04 dB. Placing the sliders must not count as a change by the player, hence no write.
TEST_F(UiTest, SlidersStartFromTheStoredVolumesWithoutWritingAnything) {
  std::filesystem::create_directories(settings_path().parent_path());
  DataFolder::put(settings_path(), "[\"音频\"]\n\"音乐音量\" = 0.25\n\"音效音量\" = 1.0\n");
  start_ui();
  auto& music = static_cast<eng::HSlider&>(control("音乐滑块"));
  auto& effects = static_cast<eng::HSlider&>(control("音效滑块"));
  EXPECT_DOUBLE_EQ(music.value(), 25);
  EXPECT_DOUBLE_EQ(effects.value(), 100);
  EXPECT_NEAR(eng::silent_audio().bus_volume_db(eng::Bus::Music), 20 * std::log10(0.25), 1e-4);
  EXPECT_FLOAT_EQ(eng::silent_audio().bus_volume_db(eng::Bus::Effects), 0.f);
  EXPECT_EQ(yin().写入次数(), 0);
}

// Half volume is 20·log10(0.5), about -6.02 dB. Zero has no finite decibel value, so the bus is
// muted instead, and a later move to 100 must lift the mute as well as set 0 dB.
TEST_F(UiTest, ASliderAtFiftyGivesMinusSixDecibelsAndZeroMutes) {
  start_ui();
  auto& music = static_cast<eng::HSlider&>(control("音乐滑块"));
  auto& effects = static_cast<eng::HSlider&>(control("音效滑块"));
  music.set_value(50);
  EXPECT_NEAR(eng::silent_audio().bus_volume_db(eng::Bus::Music), -6.0206, 1e-3);
  EXPECT_FALSE(eng::silent_audio().bus_muted(eng::Bus::Music));
  EXPECT_FLOAT_EQ(yin().获取音乐音量(), 0.5f);
  EXPECT_EQ(yin().写入次数(), 0);  // 0.5 was already stored
  effects.set_value(0);
  EXPECT_TRUE(eng::silent_audio().bus_muted(eng::Bus::Effects));
  EXPECT_FLOAT_EQ(yin().获取音效音量(), 0.f);
  EXPECT_EQ(yin().写入次数(), 1);
  EXPECT_DOUBLE_EQ(read_settings().get_value<double>("音频", "音效音量", -1), 0.0);
  effects.set_value(100);
  EXPECT_FALSE(eng::silent_audio().bus_muted(eng::Bus::Effects));
  EXPECT_FLOAT_EQ(eng::silent_audio().bus_volume_db(eng::Bus::Effects), 0.f);
}
