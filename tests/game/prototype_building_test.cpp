// The earlier sub-building: its fires, its heal, its shake about where it rests, its click and the one
// chest it leaves.
#include <gtest/gtest.h>

#include "game/combat/pickups.h"
#include "game/prototypes/earlier_building.h"
#include "game/units/cultivator.h"
#include "tests/game/prototype_world.h"

namespace proto_test {
namespace {

using 原型::建筑2号;

// The building stands under its own holder node, so the chest it leaves can be counted among the
// holder's children after the building is gone.
struct Building : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    holder = scene->make_child<eng::Node2D>("单位根节点");
    b = add<建筑2号>(原型::k建筑2号预制, {40, 30}, holder);
    // Tells whether the building still exists; once it is freed, `b` dangles and only this may be
    // asked.
    ref = eng::Ref<eng::Node>(b);
  }
  std::vector<bool> fires() const {
    std::vector<bool> v;
    for (auto* f : b->火焰) v.push_back(f->visible);
    return v;
  }
  // Drops the returned task, so it suits checks on what a hit changes at once; the chest test
  // keeps the task to see its answer.
  void hit(double v) { b->take_damage(v, nullptr); }
  int chests() const {
    int n = 0;
    for (auto& c : holder->children()) n += c->prefab_key() == game::k建筑宝箱预制 && !c->is_queued_for_deletion();
    return n;
  }
  eng::Node2D* holder = nullptr;
  建筑2号* b = nullptr;
  eng::Ref<eng::Node> ref;
};

TEST_F(Building, StartsWithoutFireAndGrowsAfterItsBuildClip) {
  EXPECT_EQ(fires(), std::vector<bool>(5, false));
  EXPECT_EQ(b->建筑动画->current_animation(), "建造建筑");
  EXPECT_TRUE(b->is_in_group("建筑"));
  EXPECT_EQ(b->groups().size(), 1u);
  EXPECT_FALSE(b->已初始化);
  seconds(1);
  EXPECT_EQ(b->建筑动画->current_animation(), "植物生长");
  EXPECT_TRUE(b->已初始化);
  EXPECT_EQ(b->血量, 100);
  EXPECT_EQ(b->总灵石, 100);
  EXPECT_EQ(b->修为, 100);
  EXPECT_TRUE(b->角色名.empty());
}

TEST_F(Building, FiresFollowTheHealthAtEachHit) {
  // 100 - 21 leaves 79, which lights two fires; the next hit takes it to 19, which lights all
  // five.
  hit(21);
  EXPECT_EQ(fires(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(b->建筑受损动画->current_animation(), "建筑着火");
  hit(60);  // 19
  EXPECT_EQ(fires(), std::vector<bool>(5, true));
}

TEST_F(Building, HealingLeavesTheFiresUntilTheNextHit) {
  hit(5);
  EXPECT_EQ(fires()[0], true);
  b->增加血量();
  EXPECT_EQ(b->血量, 105) << "10 while below 100, so it may end above";
  // At 105 the health is no longer below 100, so this call adds nothing.
  b->增加血量();
  EXPECT_EQ(b->血量, 105);
  EXPECT_TRUE(fires()[0]) << "healing does not refresh the fires";
  hit(5);
  EXPECT_EQ(b->血量, 100);
  EXPECT_EQ(fires(), std::vector<bool>(5, false));
  EXPECT_FALSE(b->建筑受损动画->is_playing());
}

TEST_F(Building, HealsOnItsTimer) {
  hit(30);
  // Two heals of 10 bring 70 to 90; the extra 0.1 s carries the run past the second tick.
  seconds(建筑2号::k回血周期 * 2 + 0.1);
  EXPECT_EQ(b->血量, 90);
}

TEST_F(Building, ShakesAboutItsRestPositionHoweverOftenItIsHit) {
  seconds(1);
  float widest = 0;
  for (int i = 0; i < 6; ++i) {
    hit(1);
    // Four frames between hits start each shake while the last may still run. If a shake took the
    // displaced position as its rest, the offsets would add up past the bound of 3 and the
    // building would not come back to 40.
    for (int f = 0; f < 4; ++f) {
      frames(1);
      widest = std::max(widest, std::abs(b->position.x - 40));
      EXPECT_EQ(b->position.y, 30);
    }
  }
  EXPECT_GT(widest, 1.f);
  EXPECT_LE(widest, 3.001f);
  seconds(1);
  EXPECT_EQ(b->position, (Vec2{40, 30})) << "back where it stood";
  EXPECT_EQ(b->颤抖次数(), 6);
}

TEST_F(Building, LeavesExactlyOneChestWhereItStood) {
  seconds(1);
  // 40 health is left, so the task is already finished with true, meaning the building still
  // stands.
  eng::Task<bool> last = b->take_damage(60, nullptr);
  EXPECT_TRUE(last.done() && last.result());
  eng::Task<bool> fell = b->take_damage(50, nullptr);
  EXPECT_FALSE(fell.done()) << "the answer comes after the vanish clip";
  hit(30);  // while it vanishes
  // The fall left -10, and a hit during the vanish clip still subtracts, giving -40, but it must
  // not start a second fall with a second chest.
  EXPECT_EQ(b->血量, -40);
  seconds(1);
  EXPECT_TRUE(fell.done());
  EXPECT_FALSE(fell.result());
  // The building is freed by now, so the checks below go through the holder and not through `b`.
  EXPECT_FALSE(ref);
  ASSERT_EQ(chests(), 1);
  for (auto& c : holder->children())
    if (c->prefab_key() == game::k建筑宝箱预制) EXPECT_EQ(static_cast<eng::Node2D*>(c.get())->position, (Vec2{40, 30}));
}

TEST_F(Building, EveryPressPlaysTheClickClip) {
  for (int i = 0; i < 3; ++i) {
    b->点击框->button_down.emit();
    EXPECT_EQ(b->建筑点击动画->current_animation(), "点击动画");
    // Lets the clip run on between presses, so each press has to start it again if it has ended.
    seconds(0.3);
  }
  EXPECT_EQ(b->点击次数(), 3);
}

}  // namespace
}  // namespace proto_test
