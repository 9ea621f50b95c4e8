// `猫动效`: the cat of the tool bag. It walks to a spot near the marker `中心位置`, idles there with
// one of its four idle clips, and walks again.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/animation.h"
#include "engine/control.h"
#include "engine/timer.h"

namespace game {

class 猫动效 : public eng::Control {
 public:
  猫动效();

  float 移动速度 = 20.0f;
  float 到达容差 = 5.0f;
  bool 是否正在移动 = false;
  float 目标位置 = 0.0f;  // the x walked to, in the bag's coordinates
  static constexpr std::array<std::string_view, 4> 空闲动画列表 = {"舔毛1", "喵叫", "睡眠", "躺卧1"};
  std::string 随机动画 = "舔毛1";
  float 速度x = 0;  // horizontal velocity
  static constexpr float 绘制倍数 = 2.0f;

  // The marker the walks centre on (a sibling control); its x in the bag's coordinates.
  eng::Control* 中心位置 = nullptr;

  void ready() override;
  void process(double dt) override;
  void draw(eng::DrawContext& dc) override;

  void 开始移动();
  void _on_移动定时_timeout();
  void _on_动效定时_timeout();
  // The clip on show ("移动右", "舔毛1", ...).
  const std::string& 当前动画() const { return shown_; }
  float x() const { return rect.position.x + rect.size.x * 0.5f; }  // the cat's own x: its middle

 private:
  void show(std::string_view clip);
  float centre_x() const;
  std::string shown_;
  int frame_ = 0;
  double frame_time_ = 0;
};

}  // namespace game
