// The melee monsters: the crab's values, its reach, its strike with its cooldown and kill step, its
// breakthrough; the two giants' split and rests and 磐岗巨灵's breakthrough; the variant 炎钳魔.

#include "tests/game/monster_world.h"

namespace unit_test {
namespace {

using game::怪物单位;
using game::状态组;

class Melee : public MonsterWorld {};

// The attack is read twice on purpose. At birth it is the plain 40, and after three seconds have
// run it is 44, so the bonus of 4 arrives with time and not at creation. The lifespan limit is
// checked as a range, 250 to 260, because it isn't the same number for each crab.
TEST_F(Melee, TheCrabIsBornWithItsValues) {
  怪物单位* m = 放怪物(game::k龙鳞力士预制, {0, 0});
  EXPECT_EQ(m->角色名, "龙鳞力士");
  EXPECT_EQ(m->当前境界, "筑基");
  EXPECT_TRUE(m->已突破[1]);
  EXPECT_EQ(m->血量, 120);
  EXPECT_EQ(m->攻击力, 40);
  EXPECT_EQ(m->攻击范围, 25);
  EXPECT_EQ(m->修为, 500);
  EXPECT_EQ(m->总灵石, 300);
  EXPECT_EQ(m->寿命, 100);
  EXPECT_GE(m->寿命上限, 250);
  EXPECT_LE(m->寿命上限, 260);
  EXPECT_TRUE(m->is_in_group("红色螃蟹怪物"));
  EXPECT_TRUE(m->武器路径.empty());
  走(3);
  EXPECT_EQ(m->攻击力, 44);
  EXPECT_EQ(m->节点.级别标签->text, "筑基级");
}

struct 触及案例 {
  const char* 名;
  float 距离;
  bool 打;
};
class CrabReach : public MonsterWorld, public ::testing::WithParamInterface<触及案例> {};

// One direct call of move decides the case, so no other frame can blur the boundary. The
// comparison is strict: at 24.9 the blow lands and the state becomes 攻击, while at 25 the crab does
// not strike and stays on its path.
TEST_P(CrabReach, StrikesStrictlyInsideTwentyFive) {
  怪物单位* m = 站定的怪物(game::k龙鳞力士预制);
  木人* d = 放木人({GetParam().距离, 0}, 1e9);
  m->目标单位 = d;
  m->附近敌人存在 = true;
  // The path gives the out-of-reach case somewhere to walk, so that 移动 can be told apart from
  // merely standing still.
  m->路径 = {{200, 0}, {300, 0}};
  m->路径索引 = 0;
  m->move(1.0 / 60);
  EXPECT_EQ(d->受击次数, GetParam().打 ? 1 : 0);
  EXPECT_EQ(m->当前状态, GetParam().打 ? 状态组::攻击 : 状态组::移动);
}

INSTANTIATE_TEST_SUITE_P(Reach, CrabReach,
                         ::testing::Values(触及案例{"Below25", 24.9f, true}, 触及案例{"Exactly25", 25.f, false}),
                         [](const auto& i) { return std::string(i.param.名); });

// Strikes are found by watching the dummy's hit counter and noting the tree's time when it
// changes. Seven simulated seconds at a spacing of about two leave room for at least the three
// strikes demanded below. The health of 1e9 keeps the dummy alive throughout.
TEST_F(Melee, TheFirstStrikeComesAtOnceAndTheNextTwoSecondsLater) {
  怪物单位* m = 站定的怪物(game::k龙鳞力士预制);
  木人* d = 放木人({10, 0}, 1e9);
  m->目标单位 = d;
  m->附近敌人存在 = true;
  std::vector<double> at;
  int hits = 0;
  for (int i = 0; i < 60 * 7; ++i) {
    m->move(1.0 / 60);
    if (d->受击次数 != hits) {
      hits = d->受击次数;
      at.push_back(tree->time());
    }
    tree->step(1.0 / 60);
    // Target and flag are set again after each step, so that whatever the step did to them, the
    // next move starts with an enemy in reach.
    m->目标单位 = d;
    m->附近敌人存在 = true;
  }
  ASSERT_GE(at.size(), 3u);
  EXPECT_LT(at[0], 1.5) << "the first strike comes at once";
  // The tiny allowance absorbs rounding from adding up many sixtieths, without letting a strike
  // come a whole frame early.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 2.0 - 1e-9);
}

// The target is in reach but has no health left. The attack time must stay untouched too, or the
// crab would have to wait out a cooldown for a blow it never gave.
TEST_F(Melee, NoBlowOnATargetAtZeroAndNoCooldownSpent) {
  怪物单位* m = 站定的怪物(game::k龙鳞力士预制);
  木人* d = 放木人({10, 0}, 0);
  m->目标单位 = d;
  m->附近敌人存在 = true;
  const double before = m->下次攻击时间;
  m->move(1.0 / 60);
  EXPECT_EQ(d->受击次数, 0);
  EXPECT_EQ(m->下次攻击时间, before);
}

struct 击杀案例 {
  const char* 名;
  std::string_view 预制;
  int64_t 修为;
  int64_t 所得;
  bool 仍为目标;
};
class StrikeKill : public MonsterWorld, public ::testing::WithParamInterface<击杀案例> {};

// The dummy has 1 health, so a single blow kills it. 发射攻击 is called directly, which leaves reach
// and path out of the test and looks just at the reward and the target afterwards.
TEST_P(StrikeKill, AKillPaysAQuarterOfWhatTheVictimHeldBeforeTheBlow) {
  怪物单位* m = 站定的怪物(GetParam().预制);
  木人* d = 放木人({10, 0}, 1);
  d->修为 = GetParam().修为;
  m->目标单位 = d;
  m->附近敌人存在 = true;
  const int64_t before = m->修为;
  m->发射攻击();
  EXPECT_EQ(d->受击次数, 1);
  EXPECT_EQ(m->修为, before + GetParam().所得);
  EXPECT_EQ(m->目标单位.get() == d, GetParam().仍为目标);
}

// The reward is a whole-number quarter: 200 pays 50, and 2 pays 0. For the crab, letting go of the
// target depends on what the victim held and not on the payout: with 2 it pays nothing yet lets
// go, with 0 it keeps the target. The rock giant and 炎钳魔 let go even at 0, while 燃火妖尊 keeps its
// target as the crab does.
INSTANTIATE_TEST_SUITE_P(Kinds, StrikeKill,
                         ::testing::Values(击杀案例{"CrabBat", game::k龙鳞力士预制, 200, 50, false},
                                           击杀案例{"CrabNothing", game::k龙鳞力士预制, 0, 0, true},
                                           击杀案例{"CrabChest", game::k龙鳞力士预制, 2, 0, false},
                                           击杀案例{"GiantNothing", game::k磐岗巨灵预制, 0, 0, false},
                                           击杀案例{"FireLordNothing", game::k燃火妖尊预制, 0, 0, true},
                                           击杀案例{"VariantNothing", game::k炎钳魔预制, 0, 0, false}),
                         [](const auto& i) { return std::string(i.param.名); });

// A real monster answers a deadly blow only when its death clip is over, unlike the dummy. The
// reward therefore waits: 500 right after the strike, then 500 + 200 / 4 = 550.
TEST_F(Melee, ASlowAnswerPaysTheStrikeThatAskedAndNobodyIfTheStrikerIsGone) {
  怪物单位* crab = 站定的怪物(game::k龙鳞力士预制);
  怪物单位* bat = 站定的怪物(game::k紫翼蝠妖预制, {10, 0});
  bat->血量 = 1;
  crab->目标单位 = bat;
  crab->附近敌人存在 = true;
  crab->下次攻击时间 = 0;
  crab->发射攻击();
  EXPECT_EQ(crab->修为, 500) << "not before the victim's death clip";
  走(1.5);
  EXPECT_EQ(crab->修为, 550);

  怪物单位* crab2 = 站定的怪物(game::k龙鳞力士预制, {100, 100});
  怪物单位* bat2 = 站定的怪物(game::k紫翼蝠妖预制, {110, 100});
  // The reference is taken before the blow, so that the test can ask later whether the bat is gone
  // without touching a freed node.
  eng::Ref<eng::Node> victim(bat2);
  bat2->血量 = 1;
  crab2->目标单位 = bat2;
  crab2->附近敌人存在 = true;
  crab2->下次攻击时间 = 0;
  crab2->发射攻击();
  // The striker leaves while the answer to its blow is still pending. The later answer must then
  // find nobody to pay and must still let the bat finish dying.
  crab2->queue_free();
  走(1.5);
  EXPECT_FALSE(victim.alive()) << "the victim still dies and goes";
}

// The threshold is strict: 3000 changes nothing and 3001 lifts the crab to 金丹. The starting attack
// and lifespan are captured first because the gains are added to them, 40 and 150. The purse grows
// from 300 to 1600.
TEST_F(Melee, TheCrabBreaksThroughAboveThreeThousandOnce) {
  怪物单位* m = 站定的怪物(game::k龙鳞力士预制);
  const int life = m->寿命上限;
  const double atk = m->攻击力;
  m->修为 = 3000;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "筑基");
  m->修为 = 3001;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "金丹");
  EXPECT_EQ(m->血量, 270);
  EXPECT_EQ(m->最大血量, 270);
  EXPECT_EQ(m->攻击力, atk + 40);
  EXPECT_EQ(m->寿命上限, life + 150);
  EXPECT_EQ(m->总灵石, 1600);
  EXPECT_EQ(m->scale, Vec2(1, 1));
  EXPECT_EQ(m->节点.级别标签->text, "金丹级");
  存档再读档();
  // The crab is fetched anew, since the pointer from before the load does not name the loaded one.
  m = 怪物们().at(0);
  m->修为 = 100000;
  m->怪物突破();
  EXPECT_EQ(m->最大血量, 270) << "never twice, also after a load";
  EXPECT_EQ(m->总灵石, 300) << "the purse is not saved";
  // As 金丹 its rest heals 20, and slain by a blow it leaves no core.
  m->血量 = 100;
  m->执行行为回血();
  EXPECT_EQ(m->血量, 120);
  (void)m->take_damage(1e6, nullptr);
  // The realm alone does not decide this: 海渊之主, slain at the same 金丹, does leave a core.
  EXPECT_TRUE(自爆们().empty());
}

struct 巨人掷案例 {
  const char* 名;
  std::string_view 预制;
  int 掷;
  double 回血后;
  bool 突破;
};
class GiantRoll : public MonsterWorld, public ::testing::WithParamInterface<巨人掷案例> {};

// Below 50 the monster rests, at exactly 50 nothing happens, and above 50 it tries to break
// through. The flag for near enemies must be off, or no roll would act. With 20000 修为 the rock
// giant is well past its threshold of 12000, so the roll alone decides.
TEST_P(GiantRoll, SplitAtFiftyWithRestsByRealm) {
  怪物单位* m = 站定的怪物(GetParam().预制);
  m->附近敌人存在 = false;
  m->修为 = 20000;
  m->血量 = 100;
  下一掷为(GetParam().掷);
  m->怪物随机行为();
  EXPECT_EQ(m->血量, GetParam().回血后);
  // The prefab is part of the condition so that the realm of 燃火妖尊, whatever it is, can't be read
  // as a breakthrough.
  EXPECT_EQ(m->当前境界 == "化神" && GetParam().预制 == game::k磐岗巨灵预制, GetParam().突破);
}

// From 100 health, a roll of 49 rests the rock giant to 140 and 燃火妖尊 to 180. At 51 the rock giant
// gains 430 and stands at 530, but 燃火妖尊 gains nothing, even with the same 修为.
INSTANTIATE_TEST_SUITE_P(Rolls, GiantRoll,
                         ::testing::Values(巨人掷案例{"Giant49", game::k磐岗巨灵预制, 49, 140, false},
                                           巨人掷案例{"Giant50", game::k磐岗巨灵预制, 50, 100, false},
                                           巨人掷案例{"Giant51", game::k磐岗巨灵预制, 51, 530, true},
                                           巨人掷案例{"FireLord49", game::k燃火妖尊预制, 49, 180, false},
                                           巨人掷案例{"FireLord50", game::k燃火妖尊预制, 50, 100, false},
                                           巨人掷案例{"FireLord51", game::k燃火妖尊预制, 51, 100, false}),
                         [](const auto& i) { return std::string(i.param.名); });

// Starting wounded shows that the breakthrough adds health and does not refill it: 100 + 430 = 530
// against a maximum of 930. The rest afterwards uses the new realm's amount, 530 + 80 = 610.
TEST_F(Melee, TheRockGiantBreaksThroughAboveTwelveThousandAndHealsEightyAfter) {
  怪物单位* m = 站定的怪物(game::k磐岗巨灵预制);
  m->血量 = 100;
  m->修为 = 12000;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "元婴");
  m->修为 = 12001;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "化神");
  EXPECT_EQ(m->血量, 530);
  EXPECT_EQ(m->最大血量, 930);
  EXPECT_EQ(m->总灵石, 11000);
  EXPECT_EQ(m->scale, Vec2(1.6f, 1.6f));
  EXPECT_EQ(m->节点.级别标签->text, "化神级");
  m->执行行为回血();
  EXPECT_EQ(m->血量, 610);
}

// The two fire monsters are asked in both directions, because the answer comes from the one being
// asked and a one-sided rule would let one of them hunt the other.
TEST_F(Melee, TheFireLordAndTheFireGodAreOneKindAndTheGiantHuntsBoth) {
  怪物单位* lord = 站定的怪物(game::k燃火妖尊预制);
  怪物单位* god = 站定的怪物(game::k三昧妖神预制, {30, 0});
  怪物单位* giant = 站定的怪物(game::k磐岗巨灵预制, {0, 30});
  EXPECT_TRUE(lord->is_in_same_group(god));
  EXPECT_TRUE(god->is_in_same_group(lord));
  EXPECT_FALSE(giant->is_in_same_group(lord));
  EXPECT_FALSE(lord->is_in_same_group(giant));
  EXPECT_FALSE(god->is_in_same_group(giant));
}

// Ninety frames are 1.5 seconds, shorter than the two-second cooldown, so the strike clip can end
// before another strike begins. State and pose part here: the state stays 攻击 while the idle
// picture is shown, so the picture can't be used to read the state.
TEST_F(Melee, TheCrabStaysInTheAttackStateAndItsClipEndsInTheIdlePose) {
  怪物单位* m = 站定的怪物(game::k龙鳞力士预制);
  木人* d = 放木人({10, 0}, 1e9);
  for (int i = 0; i < 90; ++i) {
    m->目标单位 = d;
    m->附近敌人存在 = true;
    tree->step(1.0 / 60);
  }
  EXPECT_EQ(m->当前状态, 状态组::攻击);
  EXPECT_TRUE(m->节点.待机时->visible) << "the strike clip gave way to the idle pose";
  EXPECT_FALSE(m->节点.攻击时->visible);
}

TEST_F(Melee, TheVariantDiffersInLabelPushGroupsAndPoses) {
  怪物单位* m = 站定的怪物(game::k炎钳魔预制);
  EXPECT_EQ(m->角色名, "炎钳魔");
  EXPECT_EQ(m->节点.级别标签->text, "筑基");
  木人* hitter = 放木人({-50, 0});
  m->set_process(false);  // it would walk to the one who hit it
  (void)m->take_damage(1, hitter);
  EXPECT_EQ(m->当前状态, 状态组::被击退);
  走(0.4);
  m->set_process(true);
  // The blow came from x = -50, so the push goes to the right, 6 units here where the bat is moved
  // 4.
  EXPECT_NEAR(m->position.x, 6.f, 0.05f);
  EXPECT_EQ(m->当前状态, 状态组::移动) << "it walks on after the push";
  // A strike shows its flash; a death by a blow keeps its groups through the clip.
  木人* d = 放木人({m->position.x + 10, 0}, 1e9);
  m->目标单位 = d;
  m->附近敌人存在 = true;
  m->下次攻击时间 = 0;
  m->move(1.0 / 60);
  EXPECT_TRUE(m->节点.装备及攻击时->visible);
  (void)m->take_damage(1e6, nullptr);
  // The grid entry goes at once but the group stays. A bat slain by a blow loses both, so code
  // that goes by the group can still meet a dying 炎钳魔.
  EXPECT_TRUE(m->is_in_group("全局单位"));
  EXPECT_TRUE(lan->spatial_grid.get_nearby_units(m->世界位置(), 5).empty());
}

}  // namespace
}  // namespace unit_test
