// An earlier scene beside live objects: it finds them through their collision bodies and hurts them
// through the live damage contract.
#include <gtest/gtest.h>

#include "game/prototypes/chase.h"
#include "game/prototypes/console.h"
#include "game/prototypes/earlier_gale.h"
#include "game/prototypes/evil_prototype.h"
#include "game/prototypes/prototypes.h"
#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

namespace 原型 = game::原型;

struct PrototypeBesideLive : UnitWorld {
  void SetUp() override {
    UnitWorld::SetUp();
    // The prefab keys must be registered before add can instantiate from them.
    原型::注册原型预制体();
    原型::设置控制台写标准错误(false);
  }
  void TearDown() override {
    原型::设置控制台写标准错误(true);
    UnitWorld::TearDown();
  }
  // The position is set before the node joins the tree. The spawner then owns it, and the returned
  // pointer is only borrowed.
  template <class T>
  T* add(std::string_view key, Vec2 at) {
    auto n = eng::instantiate_as<T>(key);
    n->position = at;
    return spawner->add_child(std::move(n));
  }
};

TEST_F(PrototypeBesideLive, TheGaleHurtsALiveCultivatorThroughItsBody) {
  game::Unit* u = 站定的修士({0, 0});
  const double before = u->血量;
  ASSERT_GT(before, 0);
  auto* gale = add<原型::罡风>(原型::k罡风预制, {5, 0});
  gale->正在随机移动 = false;
  gale->找到随机位置 = false;
  // Far below the usual 500, so a single blow stays small. It lands although no frame has run
  // since the gale was added.
  gale->攻击力 = 20;
  gale->罡风伤害();
  EXPECT_EQ(u->血量, before - 20);
}

TEST_F(PrototypeBesideLive, TheEvilCultivatorReadsALiveVictimsHealthAndCultivation) {
  game::Unit* u = 站定的修士({60, 0});
  // 5 health falls to the first blow of 12, and the 400 cultivation must then pass over whole.
  u->血量 = 5;
  u->修为 = 400;
  auto* evil = add<原型::邪修>(原型::k邪修预制, {0, 0});
  evil->正在随机移动 = false;
  走(1.05);
  EXPECT_LE(u->血量, 0);
  EXPECT_EQ(evil->修为, 400);
}

}  // namespace
}  // namespace unit_test
