// The sounds of the world frame: a sound player node, the background music, and the click feedback
// (a tick and a ripple on every left or right mouse press, from program start to exit).
#pragma once
#include <future>
#include <string_view>

#include "engine/audio.h"
#include "engine/node.h"

namespace game {

// Plays one clip on one bus. A looping clip plays until stopped; leaving the tree stops it.
class 音频播放器 : public eng::Node {
 public:
  explicit 音频播放器(eng::NodeName name = "音频播放器", eng::SoundRef clip = nullptr, eng::Bus bus = eng::Bus::Effects);
  eng::SoundRef 音频;
  eng::Bus 总线 = eng::Bus::Effects;
  float 音量分贝 = 0;

  void play();
  void stop();
  bool playing() const;
  int 播放次数() const { return plays_; }

  void exit_tree() override;

 private:
  eng::VoiceId voice_ = 0;
  int plays_ = 0;
};

// `背景音乐`: a global node that starts the music once the main scene exists (group "主场景" has a
// member) and lets it run on through loads, which replace the scene but not the music.
class 背景音乐 : public 音频播放器 {
 public:
  背景音乐();
  void ready() override;
  void process(double dt) override;

 private:
  std::shared_future<eng::SoundRef> 音乐_;  // the music while it is being made
};

// `鼠标点击时音效`: every press of the left or right mouse button, wherever it lands, ticks and
// leaves a ripple where it was pressed. The middle button and the wheel's notches do neither.
class 鼠标点击时音效 : public eng::Node {
 public:
  鼠标点击时音效();
  void ready() override;
  void input(eng::InputEvent& ev) override;
  int 涟漪数量() const;  // ripples on show now

 private:
  音频播放器* 鼠标点击_ = nullptr;
  eng::Node* 涟漪层_ = nullptr;
};

// Prefab key of the click ripple.
inline constexpr std::string_view k点击动效预制体 = "自动加载/鼠标点击动效";

// Registers the click ripple's prefab.
void 注册点击动效预制体();

}  // namespace game
