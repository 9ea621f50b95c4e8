// 怪物01 (紫翼蝠妖), the first monster kind, as far as the world frame needs it: it joins its groups,
// stands in the shared grid, takes its detail mode from Lod, can be hit and can die. Its hunting comes
// with the monster family; until then it hovers where it was put and moves only when struck.
#pragma once
#include <string>
#include <string_view>

#include "engine/archive.h"
#include "engine/node.h"
#include "engine/task.h"
#include "game/units/contracts.h"

namespace game {

class 怪物01 : public eng::Node2D, public Damageable, public LOD接收者 {
 public:
  怪物01();
  ~怪物01() override;

  // ---- record (saved unless said otherwise)
  std::string 当前境界 = "练气";
  bool 已初始化 = false;
  std::string LOD模式 = "近处";  // plain: set again at every start-up
  bool 已阵亡 = false;            // plain: the death has begun

  static constexpr const char* kSpecies = "紫色飞行怪物";
  static constexpr double kDeathClip = 0.6;  // seconds of the death clip

  void saved_fields(eng::FieldArchive& ar) override;
  void ready() override;
  // Keeps the collision rectangle and the grid listing on the monster's position after it moved.
  void 站位已变();

  eng::Task<bool> take_damage(double value, eng::Node* attacker) override;
  void 设置LOD模式(std::string_view 模式) override;
  void 金丹自爆();
  // A friend: an invalid unit or one of the same species.
  bool is_in_same_group(eng::Node* unit) const;

 private:
  eng::Task<> 被击退(eng::Vec2 away);
  eng::Task<> 受击变色();
};

}  // namespace game
