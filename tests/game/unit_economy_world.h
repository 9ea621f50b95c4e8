// The cultivator's economy under test: the unit world with the pickups registered and the area
// school's stand-in blasts in place (so that a kill is reported the same way whatever other tests of
// this run registered), plus a few helpers: a born unit standing still, a gift marker, the log as text.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/combat/pickups.h"
#include "game/units/market.h"
#include "tests/game/stand_in_blast.h"
#include "tests/game/unit_world.h"

namespace unit_test {

// A stand-in for a gift: a marker in an item group, as a cast's 攻击目标.
class 礼物标记 : public eng::Node2D {
 public:
  explicit 礼物标记(std::string_view group) : Node2D("礼物") { add_to_group(group); }
};

class EconomyWorld : public UnitWorld {
 protected:
  void SetUp() override {
    UnitWorld::SetUp();
    game::注册拾取物预制体();
    auto& reg = eng::PrefabRegistry::instance();
    for (int i = 1; i <= 13; ++i)
      reg.add("一次性伤害场景/远程伤害2/范围" + std::to_string(i), [] { return std::make_unique<game::替身爆炸>(); });
  }

  // A unit that has finished its start-up, standing still where it was placed, with its routine
  // timers stopped so that nothing but the test changes it.
  game::Unit* 修士(Vec2 at = {0, 0}, std::string_view key = game::k01号范围法修预制,
                   std::vector<std::string> groups = {"全局好人", "全局单位"}) {
    return 站定的修士(at, std::move(groups), key, 计时器::停下);
  }

  // A gift of an item group as the unit's most recent target.
  礼物标记* 礼物(game::Unit* u, std::string_view group) {
    auto* g = spawner->add_child(std::make_unique<礼物标记>(group));
    u->攻击目标 = g;
    return g;
  }
  // The fortune of one destroyed gift of that group.
  void 机缘(game::Unit* u, std::string_view group) {
    礼物(u, group);
    u->获得机缘();
  }
};

}  // namespace unit_test
