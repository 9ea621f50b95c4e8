// A test blast that keeps the blast contract, for fixtures that want a cast without the real blast
// prefabs: it stands where it was placed, hits the first acceptable body that its area meets (the parent of the
// body is the victim), waits for the answer and reports a kill to its caster, then goes with its clip
// or, at the latest, with its disappearance timer.
#pragma once
#include "engine/animation.h"
#include "engine/area.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/timer.h"
#include "game/world/contracts.h"

namespace game {

class 替身爆炸 : public eng::Node2D, public CombatObject {
 public:
  explicit 替身爆炸(float reach = 20);
  bool 已命中 = false;
  eng::Area2D* 碰撞区域 = nullptr;
  eng::AnimationPlayer* 动画 = nullptr;
  eng::Timer* 爆炸后消失 = nullptr;

  void ready() override;

 private:
  void 有物进入(eng::Node* body);
  eng::Task<> 命中(eng::Ref<eng::Node> victim);
  std::vector<eng::GroupId> 排除_;  // 排除分组 as ids, taken when the blast enters the world
};

// Registers the stand-in under each blast key of the area school that nothing else has registered.
void 注册替身爆炸();

}  // namespace game
