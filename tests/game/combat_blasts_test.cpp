// The projectiles and blasts of the cultivators: caps of the group blasts and area shots, the one
// report of a kill, travel, who is let through, and what happens when the victim, the caster or the
// object itself goes while a killing answer is awaited.

#include "tests/game/combat_world.h"

namespace combat_test {
namespace {

using game::战斗物件种类;
using K = 战斗物件种类;

// ---- caps ------------------------------------------------------------------------------------------

struct 上限案例 {
  K 种类;
  int 命中数;
};
class GroupBlastCap : public CombatWorld, public ::testing::WithParamInterface<上限案例> {};

TEST_P(GroupBlastCap, DamagesUpToItsCapAndAlliesUseNone) {
  // Allies first, so that they would use the cap up if they counted.
  std::vector<靶子*> allies, enemies;
  for (int i = 0; i < 2; ++i) {
    allies.push_back(放靶子({float(-4 + 8 * i), -6}));
    allies.back()->add_to_group("一号势力单位");
  }
  for (int i = 0; i < 5; ++i) enemies.push_back(放靶子({float(-8 + 4 * i), 6}));
  施放(GetParam().种类, {0, 0}, nullptr, 12, {"一号势力单位", "一号势力建筑"});
  走(2.0);  // many polls: a victim in reach all along is still hit once
  int hit = 0;
  for (靶子* e : enemies) {
    EXPECT_LE(e->受击次数(), 1);
    hit += e->受击次数();
  }
  EXPECT_EQ(hit, GetParam().命中数);
  for (靶子* a : allies) EXPECT_EQ(a->受击次数(), 0);
  EXPECT_EQ(数<game::战斗物件>(), 0u) << "the blast goes after its clip";
}

INSTANTIATE_TEST_SUITE_P(Tiers, GroupBlastCap,
                         ::testing::Values(上限案例{K::固定群伤, 3}, 上限案例{K::固定群伤_金丹元婴, 4},
                                           上限案例{K::固定群伤_化神, 5}),
                         [](const auto& i) { return std::to_string(i.param.命中数); });

TEST_F(CombatWorld, AreaShotCapCountsCallsNotVictimsAndHitsAgain) {
  // A is in reach from the start; C comes in later: C's explosion hits A again, then C; D finds the cap used.
  靶子* a = 放靶子({0, 0});
  靶子* c = 放靶子({300, 0});
  靶子* d = 放靶子({-300, 0});
  auto* shot = 施放(K::范围法伤, {0, 0});
  走(0.1);
  EXPECT_EQ(a->受击次数(), 1);
  c->position = {3, 0};
  走(0.05);
  EXPECT_EQ(a->受击次数(), 2);
  EXPECT_EQ(c->受击次数(), 1);
  d->position = {-3, 0};
  走(0.05);
  EXPECT_EQ(d->受击次数(), 0);
  EXPECT_EQ(static_cast<game::范围法伤*>(shot)->伤害上限, 3);
}

TEST_F(CombatWorld, AreaShotSparesItsCasterAndSparedGroupsButAnyEntrySetsItOff) {
  施法者* caster = 放施法者({0, 0});
  auto* body = caster->make_child<eng::CollisionBody>("碰撞体");
  body->shape = eng::Shape2D::circle(4);
  靶子* ally = 放靶子({200, 0});
  ally->add_to_group("一号势力单位");
  靶子* enemy = 放靶子({0, 400});
  施放(K::范围法伤, {0, 0}, caster, 12, {"一号势力单位"});
  // The caster's own body sets off the explosion; nobody in reach can be hit.
  走(0.05);
  EXPECT_EQ(enemy->受击次数(), 0);
  enemy->position = {5, 0};
  ally->position = {-5, 0};
  走(0.05);
  // Both entries set off an explosion, and the enemy is in reach for both.
  EXPECT_EQ(enemy->受击次数(), 2);
  EXPECT_EQ(ally->受击次数(), 0);
}

// ---- the kill report -------------------------------------------------------------------------------

struct 报告案例 {
  K 种类;
  bool 报修为;
};
class KillReport : public CombatWorld, public ::testing::WithParamInterface<报告案例> {};

TEST_P(KillReport, OneReportForTheKillAndNoneForASecondBlastDuringTheDeathClip) {
  施法者* caster = 放施法者();
  eng::Ref<靶子> victim(放靶子({0, 0}, 5, 40, 90, "紫翼蝠妖"));
  施放(GetParam().种类, {0, 0}, caster, 12);
  走(0.2);
  ASSERT_TRUE(victim);
  EXPECT_TRUE(victim->死亡中);
  EXPECT_TRUE(caster->报告们.empty()) << "the answer comes only after the death clip";
  施放(GetParam().种类, {0, 0}, caster, 12);
  走(1.5);
  EXPECT_FALSE(victim) << "the victim died";
  ASSERT_EQ(caster->报告们.size(), 1u);
  EXPECT_EQ(caster->报告们[0].名, "紫翼蝠妖");
  EXPECT_EQ(caster->报告们[0].值, GetParam().报修为 ? 90 : 40);
}

INSTANTIATE_TEST_SUITE_P(Variants, KillReport,
                         ::testing::Values(报告案例{K::固定群伤, true}, 报告案例{K::固定群伤_化神, true},
                                           报告案例{K::练气01, false}, 报告案例{K::邪修基础远程, false},
                                           报告案例{K::范围单伤, false}, 报告案例{K::范围法伤, false},
                                           报告案例{K::邪修化神远程, false}),
                         [](const auto& i) { return std::to_string(static_cast<int>(i.param.种类)); });

TEST_F(CombatWorld, AHitThatDoesNotKillReportsNothing) {
  施法者* caster = 放施法者();
  靶子* t = 放靶子({0, 0}, 100);
  施放(K::范围单伤, {0, 0}, caster, 12);
  走(1.0);
  EXPECT_EQ(t->受击次数(), 1);
  EXPECT_TRUE(caster->报告们.empty());
  EXPECT_EQ(数<game::战斗物件>(), 0u) << "the single blast goes with its clip after a living answer";
}

// ---- travel and who is let through ------------------------------------------------------------------

TEST_F(CombatWorld, TravellingVariantsFlyAt200AndStayWithoutDirection) {
  auto* moving = 施放(K::练气01, {0, 0}, nullptr, 12, {}, {0, 1});
  auto* still = 施放(K::范围法伤_化神, {50, 50});
  走(0.5);
  EXPECT_NEAR(moving->position.y, 100.f, 0.5f);
  EXPECT_NEAR(moving->position.x, 0.f, 1e-4f);
  EXPECT_EQ(still->position, (Vec2{50, 50}));
}

TEST_F(CombatWorld, BoltPassesItsCasterAndAnAllyAndHitsTheEnemyBehindThenFliesOnInItsHitClip) {
  施法者* caster = 放施法者({0, 0});
  caster->make_child<eng::CollisionBody>("碰撞体")->shape = eng::Shape2D::circle(4);
  靶子* ally = 放靶子({30, 0});
  ally->add_to_group("一号势力单位");
  靶子* enemy = 放靶子({60, 0});
  auto* bolt = 施放(K::练气01, {0, 0}, caster, 12, {"一号势力单位"}, {1, 0});
  走(0.3);
  EXPECT_EQ(ally->受击次数(), 0);
  EXPECT_EQ(enemy->受击次数(), 1);
  EXPECT_EQ(bolt->动画->current_animation(), "击中爆炸");
  const float at_hit = bolt->position.x;
  走(0.1);
  EXPECT_GT(bolt->position.x, at_hit) << "it moves on while the hit clip plays";
  走(0.5);
  EXPECT_EQ(数<game::战斗物件>(), 0u) << "a living answer: it goes when the hit clip ends";
}

// A caster that can itself be hit and is in no spared group.
class 可击施法者 : public 靶子, public game::击杀奖励接收者 {
 public:
  void _on_炸弹_敌人被击败(const std::string&, int64_t) override {}
};
struct 身份案例 {
  K 种类;
  bool 击中施法者;
};
class CasterIdentity : public CombatWorld, public ::testing::WithParamInterface<身份案例> {};

TEST_P(CasterIdentity, OnlyTheTravellingVariantsKnowTheirCasterByIdentity) {
  // The caster joined the world first, so it is the first body the object meets.
  auto* self = spawner->add_child(std::make_unique<可击施法者>());
  靶子* other = 放靶子({2, 0});
  std::unique_ptr<game::战斗物件> o = game::创建战斗物件(GetParam().种类);
  o->发射单位 = eng::Ref<eng::Node>(self);
  o->攻击力 = 7;
  spawner->add_child(std::move(o));
  走(1.0);
  EXPECT_EQ(self->受击次数(), GetParam().击中施法者 ? 1 : 0);
  EXPECT_EQ(other->受击次数(), GetParam().击中施法者 ? 0 : 1);
}
INSTANTIATE_TEST_SUITE_P(Variants, CasterIdentity,
                         ::testing::Values(身份案例{K::范围单伤, true}, 身份案例{K::练气01, false},
                                           身份案例{K::邪修基础远程, false}),
                         [](const auto& i) { return std::to_string(static_cast<int>(i.param.种类)); });

struct 朝向案例 {
  const char* 名;
  K 种类;
  Vec2 方向;
  float 横向缩放;
};
class EvilShotFacing : public CombatWorld, public ::testing::WithParamInterface<朝向案例> {};
TEST_P(EvilShotFacing, MirroredWhenFlyingLeft) {
  auto* shot = 施放(GetParam().种类, {0, 0}, nullptr, 12, {}, GetParam().方向);
  EXPECT_EQ(shot->scale.x, GetParam().横向缩放);
  EXPECT_EQ(shot->scale.y, 1.f);
}
INSTANTIATE_TEST_SUITE_P(Directions, EvilShotFacing,
                         ::testing::Values(朝向案例{"BasicLeft", K::邪修基础远程, {-1, 0}, -1},
                                           朝向案例{"BasicRight", K::邪修基础远程, {1, 0}, 1},
                                           朝向案例{"GoldenUp", K::邪修金丹元婴远程, {0, -1}, 1},
                                           朝向案例{"DivineLeftDown", K::邪修化神远程, {-0.6f, 0.8f}, -1},
                                           朝向案例{"QiBoltLeftNotMirrored", K::练气01, {-1, 0}, 1}),
                         [](const auto& i) { return std::string(i.param.名); });

// ---- things that go while a killing answer is awaited ----------------------------------------------

class WaitFault : public CombatWorld, public ::testing::WithParamInterface<K> {};

TEST_P(WaitFault, ObjectFreedDuringTheDeathClipTheVictimStillDiesAndNothingIsReported) {
  施法者* caster = 放施法者();
  eng::Ref<靶子> victim(放靶子({0, 0}, 5, 40));
  eng::Ref<game::战斗物件> blast(施放(GetParam(), {0, 0}, caster, 12));
  走(0.1);
  ASSERT_TRUE(victim && victim->死亡中);
  ASSERT_TRUE(blast);
  EXPECT_EQ(blast->待答复数(), 1);
  blast->queue_free();
  走(1.0);
  EXPECT_FALSE(victim) << "the victim's death went on without the blast";
  if (GetParam() == K::范围法伤) {
    ASSERT_EQ(caster->报告们.size(), 1u) << "an area shot's kill is paid to its caster all the same";
    EXPECT_EQ(caster->报告们[0].值, 40);
  } else {
    EXPECT_TRUE(caster->报告们.empty());
  }
}

TEST_P(WaitFault, VictimFreedWithoutItsDeathTheWaitEndsQuietly) {
  施法者* caster = 放施法者();
  eng::Ref<靶子> victim(放靶子({0, 0}, 5, 40));
  eng::Ref<game::战斗物件> blast(施放(GetParam(), {0, 0}, caster, 12));
  走(0.1);
  ASSERT_TRUE(victim && victim->死亡中);
  victim->queue_free();  // the brush took it, or a load
  走(0.1);
  if (blast) {
    EXPECT_EQ(blast->待答复数(), 0);
  }
  走(3.5);
  EXPECT_TRUE(caster->报告们.empty());
  EXPECT_FALSE(blast) << "it still goes, at the latest with its timer";
}

TEST_P(WaitFault, CasterFreedDuringTheWaitHearsNothing) {
  施法者* caster = 放施法者();
  eng::Ref<靶子> victim(放靶子({0, 0}, 5, 40));
  auto* blast = 施放(GetParam(), {0, 0}, caster, 12);
  int heard = 0;
  blast->敌人被击败.connect([&heard](const std::string&, int64_t) { ++heard; });  // a listener of no owner
  走(0.1);
  caster->queue_free();
  走(1.5);
  EXPECT_FALSE(victim);
  EXPECT_EQ(heard, 0) << "a caster that went gets no report, nor does anyone in its name";
}

INSTANTIATE_TEST_SUITE_P(Variants, WaitFault, ::testing::Values(K::固定群伤, K::练气01, K::范围单伤, K::范围法伤),
                         [](const auto& i) { return std::to_string(static_cast<int>(i.param)); });

TEST_F(CombatWorld, AreaShotGoneBeforeItsKillsAnswerPaysEachKillOnce) {
  施法者* caster = 放施法者();
  eng::Ref<靶子> a(放靶子({0, 0}, 5, 40, 0, "甲"));
  eng::Ref<靶子> b(放靶子({2, 0}, 5, 80, 0, "乙"));
  eng::Ref<game::战斗物件> shot(施放(K::范围法伤, {0, 0}, caster, 12));
  走(0.45);
  EXPECT_FALSE(shot) << "it goes with its explosion clip";
  EXPECT_TRUE(caster->报告们.empty());
  走(0.5);
  ASSERT_EQ(caster->报告们.size(), 2u);
  int64_t sum = caster->报告们[0].值 + caster->报告们[1].值;
  EXPECT_EQ(sum, 120);
}

}  // namespace
}  // namespace combat_test
