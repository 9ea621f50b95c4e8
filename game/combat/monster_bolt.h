// The attacks monsters make: the bolt that flies straight at 200 units per second and strikes up to
// three bodies on its way, and the keys of the monsters' bolt and area-attack prefabs.
//
// Index
//   1. 怪物飞弹   the bolt
//   2. Prefabs    the keys, and their registration
//
// A monster fills 攻击力, 排除分组 (its species group), 发射单位 and `direction`, connects the kill report
// 敌人被击败 (the victim's 角色名 and 修为) and adds the bolt under its own parent. Bolts are never saved.
#pragma once
#include <string_view>

#include "game/combat/combat_object.h"

namespace game {

// ---- 1. the bolt ------------------------------------------------------------------------------------
class 怪物飞弹 : public 战斗物件 {
 public:
  static constexpr int 最多伤害次数 = 3;
  // The bolt's longest life. Longer than its hit clip and the longest death or vanishing clip of a
  // victim, so a bolt freed by its timer has seen the answers of the hits it made.
  static constexpr double 存在时长 = 4.0;

  怪物飞弹(const art::SpriteSheet& 飞行图, const art::SpriteSheet& 爆炸图);

  int 伤害上限 = 0;  // damage calls made so far

  void ready() override;
  // The hit test of one body entering the bolt's reach.
  void 处理碰撞(eng::Node* body);

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override { 处理碰撞(body); }
  void 答复已到(bool) override { 试消失(); }

 private:
  // Goes once the hit clip has ended and no hit waits for its answer.
  void 试消失();
  eng::Task<> 等待爆炸结束();
  bool 爆炸已结束_ = false;
};

// ---- 2. prefabs -------------------------------------------------------------------------------------
inline constexpr std::string_view k怪物01远程01 = "一次性伤害场景/怪物伤害/怪物01远程01";  // the bat's bolt
inline constexpr std::string_view k怪物01远程02 = "一次性伤害场景/怪物伤害/怪物01远程02";  // after its breakthrough
inline constexpr std::string_view k怪物03范围01 = "一次性伤害场景/怪物伤害/怪物03范围01";  // 海渊之主's area attack
inline constexpr std::string_view k怪物03范围02 = "一次性伤害场景/怪物伤害/怪物03范围02";  // after its breakthrough
inline constexpr std::string_view k怪物04远程01 = "一次性伤害场景/怪物伤害/怪物04远程01";  // 三昧妖神's bolt

void 注册怪物攻击预制体();

}  // namespace game
