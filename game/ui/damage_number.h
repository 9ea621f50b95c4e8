// `float`: the floating damage number every hit leaves above its victim: "-" and the damage, in one
// of six warm colours and a random size, thrown up and pulled by its gravity until its fade ends.
// It carries no dynamic mark and is never saved.
#pragma once
#include <string>
#include <string_view>

#include "engine/animation.h"
#include "engine/node.h"
#include "game/world/contracts.h"

namespace game {

inline constexpr std::string_view k伤害飘字预制体 = "一次性伤害场景/伤害飘字/float";

class 飘字 : public eng::Node2D, public 伤害飘字字段 {
 public:
  飘字();

  static constexpr double 显示时长 = 0.9;  // the fade of `飘字动画`
  // The six colours a number may take.
  static constexpr eng::Color 颜色表[6] = {
      {1.0f, 0.2f, 0.2f, 1}, {1.0f, 0.3f, 0.3f, 1}, {1.0f, 0.4f, 0.4f, 1},
      {1.0f, 1.0f, 1.0f, 1}, {1.0f, 0.8f, 0.3f, 1}, {1.0f, 1.0f, 0.5f, 1},
  };

  // Set at start-up.
  std::string 文本;       // "-" and the damage
  int 字号 = 16;          // 10 to 25
  eng::Color 颜色{1, 1, 1, 1};

  void ready() override;
  void process(double dt) override;
  void draw(eng::DrawContext& dc) override;

  // "-12" for 12, "-2.5" for 2.5: whole damage without a fraction, other damage with one decimal.
  static std::string 伤害文本(double 伤害);
};

// Registers the prefab.
void 注册伤害飘字预制体();

// Makes a number for a hit (not yet in the world): the creator adds it as its own child.
std::unique_ptr<飘字> 创建伤害飘字(double 伤害数值, eng::Vec2 速度, eng::Vec2 重力, float 质量);

}  // namespace game
