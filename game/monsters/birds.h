// The creatures of the scenery, which affect nothing else: the birds that cross the sky and the
// wandering insect. Neither joins a group, enters the grid, counts toward a limit, takes hits or
// answers a press.
//
// Index
//   1. 飞鸟   flies level from one side of the map 5000 units on, then fades out and is gone
//   2. 小虫   crawls from one random point of its box to the next, sliding along what blocks it
#pragma once
#include "engine/animation.h"
#include "engine/archive.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/timer.h"

namespace game {

// ---- 1. the bird -----------------------------------------------------------------------------------
inline constexpr const char* k飞鸟预制体 = "已完成人物/杂项单位/飞鸟";

class 飞鸟 : public eng::Node2D {
 public:
  飞鸟();
  int 移动方向 = 1;            // saved: +1 flies right, -1 left; read at start-up, so set before it enters
  float 移动速度 = 25.f;       // drawn anew at every start-up, k最慢 to k最快 units per second
  static constexpr float k最慢 = 23.f, k最快 = 28.f;
  static constexpr float k淡出时长 = 1.f;  // seconds of each fade, in and out (it flies on meanwhile)
  static constexpr float 目标距离 = 5000.f;
  static constexpr float k最大移动距离 = 10 * 目标距离;  // a saved travel kept as it is, past its way too
  float 已移动距离 = 0.f;      // saved
  static constexpr double 步长 = 0.032;  // seconds between two steps
  eng::Timer* 移动计时器 = nullptr;      // made at start-up

  eng::AnimationPlayer* 淡入淡出动画 = nullptr;  // "淡入", "淡出"
  eng::AnimationPlayer* 飞鸟动画 = nullptr;      // "右飞行", "左飞行"

  void saved_fields(eng::FieldArchive& ar) override;
  void shown_fields(eng::FieldArchive& ar) override;
  void ready() override;
  void _初始化移动();
  void _更新移动();
  void _消失();
  void _on_淡入淡出动画_animation_finished(const std::string& anim_name);
};

// ---- 2. the insect ----------------------------------------------------------------------------------
inline constexpr const char* k小虫预制体 = "已完成人物/杂项单位/小虫";

class 小虫 : public eng::Node2D {
 public:
  小虫();
  static constexpr float 移动速度 = 7.f;
  eng::Vec2 目标位置;
  bool 正在移动 = false;
  eng::Vec2 左下角{-650, 1046};
  eng::Vec2 右上角{3134, -1046};
  eng::Color 选择颜色{0.5f, 0.7f, 0.4f, 1};
  eng::Vec2 velocity;
  static constexpr double 新目标周期 = 12, 存在时长 = 240;

  eng::Sprite2D* 小虫图包 = nullptr;
  eng::Timer* 随机移动定时 = nullptr;
  eng::Timer* 自动消失 = nullptr;

  void shown_fields(eng::FieldArchive& ar) override;
  void ready() override;
  void process(double dt) override;
  void 随机颜色();
  void 设置新目标位置();
  void _on_随机移动定时_timeout() { 设置新目标位置(); }
  void _on_自动消失_timeout() { queue_free(); }
};

// Registers the bird and the insect.
void 注册飞鸟小虫预制体();

}  // namespace game
