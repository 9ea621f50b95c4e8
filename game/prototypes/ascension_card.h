// `渡劫成功`: the full-screen card of a successful tribulation. It fits its background to the screen,
// plays an opening, shows its text in three stages that the player steps through by clicking, plays a
// closing and removes itself. A click is heard only once a stage has ended: clicks during the opening
// or while a stage plays ask for nothing new.
//
// `设定`: a node holding a spare copy of the realm star thresholds; nothing reads it.
#pragma once
#include <array>
#include <string>

#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/task.h"
#include "engine/ui/button.h"
#include "game/prototypes/common.h"
#include "game/ui/unit_panel.h"

namespace game::原型 {

// One line of the card's text, centred on its place, at a size in the background's own pixels (so it
// grows with the background as it is fitted to the screen).
class 卡片文字 : public eng::Node2D {
 public:
  卡片文字(eng::NodeName name, std::string 文本, float 字号, eng::Color 颜色)
      : eng::Node2D(std::move(name)), 文本(std::move(文本)), 字号(字号), 颜色(颜色) {}
  std::string 文本;
  float 字号;
  eng::Color 颜色;
  void draw(eng::DrawContext& dc) override;
};

class 渡劫成功 : public eng::CanvasLayer {
 public:
  渡劫成功();
  static constexpr double k片段时长 = 1.0;

  // ---- scene parts
  eng::AnimationPlayer* 开场动画 = nullptr;  // "开场"
  eng::AnimationPlayer* 渡劫动画 = nullptr;  // "一阶段", "二阶段", "三阶段"
  eng::AnimationPlayer* 结尾动画 = nullptr;  // "结尾"
  eng::Sprite2D* 背景 = nullptr;
  eng::Node2D* 文案总节点 = nullptr;         // under 背景; the first stage shows it
  eng::Button* 点击框 = nullptr;
  eng::Vec2 背景图片尺寸{1, 1};              // a background without a picture counts as 1 x 1
  eng::Vec2 屏幕尺寸{1280, 720};             // taken from the current camera at start-up when there is one

  // ---- record (plain)
  bool 一完成 = false, 二完成 = false, 三完成 = false;

  void ready() override;
  void shown_fields(eng::FieldArchive& ar) override;
  void 铺满屏幕();
  void _on_开场动画_animation_finished();
  void _on_结尾动画_animation_finished() { queue_free(); }
  void _on_点击框_pressed();

 private:
  eng::Task<> 播放阶段(std::string 片段, int 阶段);
};

class 设定 : public eng::Node {
 public:
  设定() : eng::Node("设定") {}
  // The realm star thresholds: the unit panel's, but 100 for the first star of 练气 (80 there); no row
  // for 渡劫.
  static constexpr std::array<星级阈值行, 5> 境界星级阈值 = [] {
    std::array<星级阈值行, 5> t = game::境界星级阈值;
    t[0].阈值[0] = 100;
    return t;
  }();
};

}  // namespace game::原型
