// The cultivator's side of sect life: its faction from its groups, the fall of its sect, the war and
// peace slots the main buildings set and clear, and the war-range rule.

#include "tests/game/unit_life_world.h"

namespace unit_test {
namespace {

using game::Unit;

// ---- faction and the ring's tint ------------------------------------------------------------------------

struct 势力案例 {
  int 号;
  eng::Color 光环;
};
class FactionTable : public LifeWorld, public ::testing::WithParamInterface<势力案例> {};

TEST_P(FactionTable, TheGroupGivesTheFactionAndTheRingsTint) {
  Unit* u = 成员(GetParam().号);
  EXPECT_EQ(u->单位当前势力, 势力(GetParam().号));
  EXPECT_EQ(u->炸弹单位当前势力单位, 单位组(GetParam().号));
  EXPECT_EQ(u->炸弹单位当前势力建筑, 建筑组(GetParam().号));
  const eng::Color c = u->节点.光环->modulate;
  EXPECT_FLOAT_EQ(c.r, GetParam().光环.r);
  EXPECT_FLOAT_EQ(c.g, GetParam().光环.g);
  EXPECT_FLOAT_EQ(c.b, GetParam().光环.b);
}

INSTANTIATE_TEST_SUITE_P(Factions, FactionTable,
                         ::testing::Values(势力案例{1, {1, 1, 0, 1}}, 势力案例{2, {1, 0.5f, 0, 1}},
                                           势力案例{3, {0.5f, 0, 1, 1}}, 势力案例{4, {0, 0, 1, 1}},
                                           势力案例{5, {0.486f, 0.988f, 0, 1}}));

// ---- the main building ---------------------------------------------------------------------------------

TEST_F(LifeWorld, AFreshMemberKnowsItsFactionBeforeItsFirstMainBuildingCheck) {
  建主建筑(1);
  // Its creator gives it its group after its start-up; the main-building check comes before any
  // faction check has run.
  Unit* u = 放置({0, 0}, {单位组(1), "全局好人", "全局单位"});
  ASSERT_EQ(u->单位当前势力, "");
  u->检查主建筑();
  EXPECT_FALSE(u->成为散修);
  EXPECT_EQ(u->单位当前势力, "一号势力");
  EXPECT_EQ(u->检查当前主建筑, "一号势力主建筑");
  EXPECT_EQ(u->所属势力, "一号势力单位");
  EXPECT_TRUE(u->is_in_group(单位组(1)));

  // And so whatever its timers do over a while.
  走(12);
  EXPECT_FALSE(u->成为散修);
  EXPECT_TRUE(u->is_in_group(单位组(1)));
}

TEST_F(LifeWorld, AUnitPlacedAloneGetsItsRogueLookAtItsFirstCheck) {
  Unit* u = 放置({0, 0}, {"空白势力单位", "全局好人", "全局单位"});
  u->成为散修 = true;
  等待出生(u);
  u->检查主建筑();
  EXPECT_EQ(u->当前门派, "散修");
  EXPECT_EQ(u->炸弹单位当前势力单位, "散修");
  EXPECT_TRUE(u->is_in_group("散修"));
  EXPECT_FLOAT_EQ(u->节点.光环->modulate.g, 1);
  EXPECT_FLOAT_EQ(u->节点.光环->modulate.r, 0);
}

TEST_F(LifeWorld, WhenTheSectFallsItsMembersTurnRogueForGood) {
  假主建筑* hall = 建主建筑(4);
  Unit* u = 成员(4);
  u->被势力宣战(2, 单位组(2));
  u->当前门派 = "玄天宗";
  u->检查主建筑();
  ASSERT_FALSE(u->成为散修);

  hall->queue_free();
  tree->step(1.0 / 60);
  u->检查主建筑();
  EXPECT_TRUE(u->成为散修);
  EXPECT_FALSE(u->is_in_group(单位组(4)));
  EXPECT_TRUE(u->is_in_group("散修"));
  EXPECT_EQ(u->当前门派, "散修");
  EXPECT_EQ(u->炸弹单位当前势力单位, "散修");
  EXPECT_EQ(u->炸弹单位当前势力建筑, "四号势力建筑") << "kept";
  EXPECT_EQ(u->单位当前势力, "");
  EXPECT_EQ(u->所属势力, "");
  EXPECT_EQ(u->检查当前主建筑, "");
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(u->宣战势力[i], "");
    EXPECT_EQ(u->宣战势力建筑[i], "");
  }
  EXPECT_FLOAT_EQ(u->节点.光环->modulate.b, 0);

  // A new sect of its old faction no longer reaches it, and its rules no longer move it.
  假主建筑* again = 建主建筑(4);
  again->宣战(1);
  tree->step(1.0 / 60);
  EXPECT_EQ(u->宣战势力[0], "");
  u->检查所属势力();
  u->检查主建筑();
  EXPECT_TRUE(u->成为散修);
  EXPECT_EQ(u->当前门派, "散修");
  u->搜索半径 = 250;
  u->当前和平状态 = false;
  u->_on_扩大检测敌人范围_timeout();
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
}

// ---- war and peace -----------------------------------------------------------------------------------------

class WarSlots : public LifeWorld, public ::testing::WithParamInterface<int> {};

TEST_P(WarSlots, EachFactionHasItsOwnSlot) {
  const int N = GetParam();
  Unit* u = 成员(1);
  u->被势力宣战(N, 单位组(N));
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(u->宣战势力[size_t(i - 1)], i == N ? 单位组(N) : "") << i;
    EXPECT_EQ(u->宣战势力建筑[size_t(i - 1)], i == N ? 建筑组(N) : "") << i;
  }
  u->被势力和谈(N, "");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(u->宣战势力[size_t(i - 1)], "");
  // The declaring side writes the same slot, and the building field whatever the argument.
  u->向敌人宣战(N, "随便什么");
  EXPECT_EQ(u->宣战势力[size_t(N - 1)], "随便什么");
  EXPECT_EQ(u->宣战势力建筑[size_t(N - 1)], 建筑组(N));
}

INSTANTIATE_TEST_SUITE_P(Factions, WarSlots, ::testing::Range(1, 9));

TEST_F(LifeWorld, AWarBroadcastHeardTwiceLeavesOneWar) {
  假主建筑* one = 建主建筑(1, {300, 0});
  建主建筑(3, {-300, 0});
  Unit* a = 成员(1, {0, 0});
  Unit* b = 成员(3, {60, 0});
  a->被势力宣战(5, 单位组(5));

  one->宣战(3);
  tree->step(1.0 / 60);  // the deferred repeats
  EXPECT_EQ(a->宣战势力[2], "三号势力单位");
  EXPECT_EQ(a->宣战势力建筑[2], "三号势力建筑");
  EXPECT_EQ(b->宣战势力[0], "一号势力单位");
  EXPECT_EQ(b->宣战势力建筑[0], "一号势力建筑");
  EXPECT_FALSE(a->is_in_same_group(b));
  EXPECT_FALSE(b->is_in_same_group(a));

  one->和谈(3);
  EXPECT_EQ(a->宣战势力[2], "");
  EXPECT_EQ(b->宣战势力[0], "");
  EXPECT_EQ(a->宣战势力[4], "五号势力单位") << "the other war goes on";
  EXPECT_TRUE(a->is_in_same_group(b));
}

// ---- the war-range rule ----------------------------------------------------------------------------------

class WarRange : public LifeWorld {
 protected:
  void SetUp() override {
    LifeWorld::SetUp();
    建主建筑(1);
    u = 成员(1);
    u->检查主建筑();
    near = 放建筑(u->position + Vec2{40, 0});
  }
  // Ticks until the unit goes out to war (one tick in ten); how many it took.
  int 打到出征() {
    for (int i = 1; i <= 300; ++i) {
      u->_on_扩大检测敌人范围_timeout();
      if (!u->当前和平状态) return i;
    }
    return -1;
  }
  Unit* u = nullptr;
  eng::Node2D* near = nullptr;
};

TEST_F(WarRange, AtPeaceNothingMoves) {
  for (int i = 0; i < 50; ++i) u->_on_扩大检测敌人范围_timeout();
  EXPECT_TRUE(u->当前和平状态);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
}

TEST_F(WarRange, AtWarTheUnitGoesOutAboutOneTickInTen) {
  u->被势力宣战(2, 单位组(2));
  int outs = 0;
  for (int i = 0; i < 1000; ++i) {
    u->当前和平状态 = true;
    u->搜索半径 = 250;
    u->_on_扩大检测敌人范围_timeout();
    if (!u->当前和平状态) {
      ++outs;
      EXPECT_DOUBLE_EQ(u->搜索半径, 1000);
    } else {
      EXPECT_DOUBLE_EQ(u->搜索半径, 250);
    }
  }
  EXPECT_NEAR(outs / 1000.0, 0.1, 0.03);
}

TEST_F(WarRange, OutAtWarAnEnemyInReachNarrowsTheSearchButTheUnitStaysOut) {
  u->被势力宣战(2, 单位组(2));
  ASSERT_GT(打到出征(), 0);
  u->目标单位 = near;
  u->_on_扩大检测敌人范围_timeout();
  EXPECT_FALSE(u->当前和平状态);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250) << "also when this very tick drew another sortie";
}

TEST_F(WarRange, AfterPeaceTheUnitMarchesHomeUntilSomethingIsInReach) {
  u->被势力宣战(2, 单位组(2));
  ASSERT_GT(打到出征(), 0);
  u->被势力和谈(2, "");
  u->目标单位.reset();
  for (int i = 0; i < 3; ++i) {
    u->搜索半径 = 250;
    u->_on_扩大检测敌人范围_timeout();
    EXPECT_DOUBLE_EQ(u->搜索半径, 1000);
    EXPECT_EQ(u->寻路建筑, "一号势力主建筑");
    EXPECT_FALSE(u->当前和平状态);
  }
  u->目标单位 = near;
  u->_on_扩大检测敌人范围_timeout();
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  EXPECT_TRUE(u->当前和平状态);
}

TEST_F(WarRange, GoldenCoreMembersOfALargeSectStayHome) {
  设境界(*u, 2);
  u->被势力宣战(2, 单位组(2));
  补成员(单位组(1), 20);
  EXPECT_EQ(打到出征(), -1);
  u->remove_from_group(单位组(1));  // 19 left (it was one of the twenty)
  EXPECT_GT(打到出征(), 0);
}

}  // namespace
}  // namespace unit_test
