// A small world for the monster tests: the cultivators' test world with the monsters, their bolts and
// area attacks and the self-destruct core registered, and helpers to place a monster as a creator does
// and to choose the next behaviour roll.
#pragma once
#include "game/combat/hazards.h"
#include "game/combat/monster_bolt.h"
#include "game/combat/prefabs.h"
#include "game/monsters/kinds.h"
#include "game/monsters/monster.h"
#include "game/sects/main_building.h"
#include "game/ui/damage_number.h"
#include "tests/game/unit_world.h"

namespace unit_test {

class MonsterWorld : public UnitWorld {
 protected:
  void SetUp() override {
    UnitWorld::SetUp();
    game::注册战斗物件预制体();
    game::注册怪物预制体();
  }

  // Into the world first (its start-up runs), marked for the save and counted, as the spawner does.
  game::怪物单位* 放怪物(std::string_view key, Vec2 at) {
    auto m = eng::instantiate_as<game::怪物单位>(key);
    EXPECT_TRUE(m);
    m->position = at;
    game::怪物单位* raw = spawner->add_child(std::move(m));
    raw->set_mark(eng::kDynamicMark);
    lan->当前全局单位数量 += 1;
    return raw;
  }
  // A monster placed and past its placement clip, standing still with no path.
  game::怪物单位* 站定的怪物(std::string_view key = game::k紫翼蝠妖预制, Vec2 at = {0, 0}) {
    game::怪物单位* m = 放怪物(key, at);
    等待出生(m);
    站定(m, at);
    m->下次更新时间 = 0;  // the next frame searches the world as it is now
    return m;
  }
  // Seeds the world's chance so that its next whole number from 0 to 100 is `r`.
  void 下一掷为(int r) {
    for (uint64_t s = 1;; ++s) {
      eng::Random peek(s);
      if (peek.randi_range(0, 100) == r) {
        tree->rng().seed(s);
        return;
      }
    }
  }
  std::vector<game::怪物单位*> 怪物们() const {
    std::vector<game::怪物单位*> out;
    for (auto& c : spawner->children())
      if (auto* m = dynamic_cast<game::怪物单位*>(c.get())) out.push_back(m);
    return out;
  }
  template <class T>
  size_t 数(const eng::Node& under) const {
    size_t n = 0;
    for (auto& c : under.children())
      if (dynamic_cast<T*>(c.get()) && !c->is_queued_for_deletion()) ++n;
    return n;
  }
  // The self-destruct cores left under the scene's root.
  std::vector<game::爆发危险*> 自爆们() const {
    std::vector<game::爆发危险*> out;
    for (auto& c : scene->children())
      if (auto* b = dynamic_cast<game::爆发危险*>(c.get()); b && b->种类 == game::爆发种类::自爆金丹) out.push_back(b);
    return out;
  }
};

}  // namespace unit_test
