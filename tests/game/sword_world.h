// The sword cultivators' small world: the life world (news banner, stand-in main buildings) with the
// sword school and the pickups registered, and a few helpers: a sword cultivator born and standing
// still, a target that answers its killing blow only after a clip of its own, the log as text.
#pragma once
#include <string>
#include <vector>

#include "game/combat/pickups.h"
#include "game/units/market.h"
#include "game/units/schools/melee.h"
#include "game/units/schools/sword.h"
#include "tests/game/unit_life_world.h"

namespace unit_test {

class SwordWorld : public LifeWorld {
 protected:
  void SetUp() override {
    LifeWorld::SetUp();
    game::注册剑修预制体();
    game::注册拾取物预制体();
  }

  // A sword cultivator placed as a creator places it, not yet born.
  game::Unit* 放剑修(Vec2 at = {0, 0}, std::vector<std::string> groups = {"全局好人", "全局单位"},
                    std::string_view key = game::k剑修预制) {
    return 放置(at, std::move(groups), key);
  }
  // Born, standing still where it was placed, its routine timers stopped.
  game::Unit* 剑修(Vec2 at = {0, 0}, std::vector<std::string> groups = {"全局好人", "全局单位"},
                  std::string_view key = game::k剑修预制) {
    return 站定的修士(at, std::move(groups), key, 计时器::停下);
  }
  // A target whose killing blow is answered after a clip of its own.
  木人* 放靶子(Vec2 at, double hp = 1000, int64_t stones = 0, std::string name = "木人", double 死亡时长 = 0.5) {
    return 放木人(at, hp, stones, std::move(name), 死亡时长);
  }
  // The unit aims at `t` as its search would have left it.
  static void 瞄准(game::Unit* u, eng::Node2D* t) {
    u->目标单位 = t;
    u->附近敌人存在 = true;
  }
};

}  // namespace unit_test
