// The monster family: a bat's record at birth and through a load, targeting, the shot's cooldown, the
// kill reward and the fortune, the blow with its push and its death, the behaviour roll and the
// breakthrough; the bolt; 海渊之主 and 三昧妖神 where they differ.

#include "tests/game/monster_world.h"

namespace unit_test {
namespace {

using game::怪物单位;
using game::状态组;

class Monsters : public MonsterWorld {};

// ---- the record -------------------------------------------------------------------------------------

TEST_F(Monsters, ABatIsBornWithItsValuesAndTakesItsBonusOnceThroughLoads) {
  怪物单位* m = 放怪物(game::k紫翼蝠妖预制, {0, 0});
  EXPECT_EQ(m->角色名, "紫翼蝠妖");
  EXPECT_EQ(m->血量, 80);
  EXPECT_EQ(m->最大血量, 80);
  EXPECT_EQ(m->攻击力, 15);
  EXPECT_EQ(m->修为, 200);
  EXPECT_EQ(m->总灵石, 100);
  EXPECT_EQ(m->寿命, 10);
  EXPECT_GE(m->寿命上限, 140);
  EXPECT_LE(m->寿命上限, 150);
  EXPECT_EQ(m->当前境界, "练气");
  EXPECT_EQ(m->武器路径, game::k怪物01远程01);
  EXPECT_TRUE(m->is_in_group("紫色飞行怪物") && m->is_in_group("全局敌人") && m->is_in_group("全局单位"));
  EXPECT_EQ(lan->spatial_grid.get_nearby_units({0, 0}, 1).size(), 1u);
  EXPECT_TRUE(m->has_mark("LOD_ID"));

  // Saved before its bonus: the bonus comes once after the load.
  存档再读档();
  // Loading replaces the monsters, so each load in this test is followed by fetching the bat
  // again.
  m = 怪物们().at(0);
  走(3);
  // 15 + 4 = 19. If the save did not remember that the bonus was given, each further load would
  // add another 4.
  EXPECT_EQ(m->攻击力, 19);
  // Saved after it: never again, however many loads.
  for (int i = 0; i < 2; ++i) {
    存档再读档();
    m = 怪物们().at(0);
    走(3);
    EXPECT_EQ(m->攻击力, 19);
  }
  EXPECT_EQ(m->总灵石, 100);
  EXPECT_EQ(lan->spatial_grid.get_nearby_units(m->世界位置(), 1).size(), 1u) << "one grid entry after loads";
}

// The gains must come back from the save as they were, neither lost nor applied a second time: the
// lifespan limit is the old one plus 130 once. The purse is the exception. It falls back to its
// birth value of 100, although the breakthrough had filled it.
TEST_F(Monsters, ALoadedBatThatBrokeThroughKeepsItsGainsLabelAndSecondBolt) {
  怪物单位* m = 站定的怪物();
  const int life = m->寿命上限;
  m->修为 = 1001;
  m->怪物突破();
  m->显示星标 = true;
  存档再读档();
  m = 怪物们().at(0);
  走(1);
  EXPECT_EQ(m->当前境界, "筑基");
  EXPECT_EQ(m->最大血量, 160);
  EXPECT_EQ(m->寿命上限, life + 130);
  EXPECT_EQ(m->武器路径, game::k怪物01远程02);
  EXPECT_EQ(m->总灵石, 100) << "the purse is not saved";
  EXPECT_TRUE(m->节点.星标->visible);
  lan->选中单位信息 = true;
  m->_on_角色点击框_button_down();
  EXPECT_TRUE(m->节点.级别标签->visible);
  EXPECT_EQ(m->节点.级别标签->text, "筑基级");
  m->_on_角色点击框_button_down();
  EXPECT_FALSE(m->节点.级别标签->visible);
}

// The path in the save belongs to no attack of this kind. On loading it is replaced by the bat's
// first bolt, so a changed save can't make a bat fire something foreign.
TEST_F(Monsters, ASavedAttackPrefabIsTakenOnlyAmongTheKindsOwn) {
  怪物单位* m = 站定的怪物();
  m->武器路径 = "一次性伤害场景/远程伤害2/范围13";
  存档再读档();
  EXPECT_EQ(怪物们().at(0)->武器路径, game::k怪物01远程01);
}

// The count drops at the deadly blow, not when the node goes. After a load the dying bat must stay
// out of the group and the grid, finish its clip and leave without lowering the count again.
TEST_F(Monsters, AMonsterSavedInItsDeathClipFinishesItsExitAfterALoad) {
  怪物单位* m = 站定的怪物();
  const int counted = lan->当前全局单位数量;
  (void)m->take_damage(1000, nullptr);
  EXPECT_EQ(lan->当前全局单位数量, counted - 1);
  存档再读档();
  ASSERT_EQ(怪物们().size(), 1u);
  m = 怪物们()[0];
  EXPECT_FALSE(m->is_in_group("全局单位"));
  EXPECT_TRUE(lan->spatial_grid.get_nearby_units(m->世界位置(), 5).empty());
  走(1.5);
  EXPECT_TRUE(怪物们().empty());
  EXPECT_EQ(lan->当前全局单位数量, counted - 1) << "not counted out twice";
}

// ---- targeting ----------------------------------------------------------------------------------------

TEST_F(Monsters, TargetsTheNearestEnemyStrictlyUnder250AndSparesItsKind) {
  怪物单位* m = 站定的怪物();
  木人* far = 放木人({250, 0});
  // Zeroed before each direct search, so that both start from the same cache state and look at
  // what stands there now.
  m->缓存时间 = 0;
  m->find_target();
  EXPECT_TRUE(m->附近敌人存在) << "an enemy at exactly 250 is seen";
  EXPECT_FALSE(m->目标单位.get()) << "but not taken";
  // At 20 units this bat is far nearer than the dummy at 240, so choosing the dummy proves that
  // its own kind is passed over.
  怪物单位* friend_ = 站定的怪物(game::k紫翼蝠妖预制, {20, 0});
  木人* near = 放木人({0, 240});
  m->缓存时间 = 0;
  m->find_target();
  EXPECT_EQ(m->目标单位.get(), near);
  EXPECT_NE(m->目标单位.get(), friend_);
  // A missing node counts as the monster's own kind, which means that it is not taken for an
  // enemy.
  EXPECT_TRUE(m->is_in_same_group(nullptr));
  (void)far;
}

struct 同距案例 {
  const char* 名;
  std::string_view 预制;
  bool 取先;
};
class TieRule : public MonsterWorld, public ::testing::WithParamInterface<同距案例> {};

// Both dummies stand 200 away, inside the 250 limit, so distance can't decide. The bat and 海渊之主
// keep the first one they meet, as a strict less-than does. 三昧妖神 takes the later one, as
// less-or-equal does. Changing the comparison or the order in which the grid is walked changes the
// target.
TEST_P(TieRule, OfTwoEquallyNearEnemiesTheGridOrderDecides) {
  怪物单位* m = 站定的怪物(GetParam().预制);
  m->附近敌人存在 = false;
  // Cells by increasing x: the one on the y axis is met first.
  木人* first = 放木人({0, 200});
  木人* second = 放木人({200, 0});
  m->缓存时间 = 0;
  m->find_target();
  EXPECT_EQ(m->目标单位.get(), GetParam().取先 ? first : second);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TieRule,
                         ::testing::Values(同距案例{"Bat", game::k紫翼蝠妖预制, true},
                                           同距案例{"SeaLord", game::k海渊之主预制, true},
                                           同距案例{"FireGod", game::k三昧妖神预制, false}),
                         [](const auto& i) { return std::string(i.param.名); });

// ---- the shot --------------------------------------------------------------------------------------------

TEST_F(Monsters, ABatFiresAtWhatIsInsideEightyAtMostEveryTwoSeconds) {
  怪物单位* m = 站定的怪物();
  木人* d = 放木人({79.9f, 0}, 1e9);
  std::vector<double> shots;
  double last = m->上次发射时间;
  for (int i = 0; i < 60 * 9; ++i) {
    tree->step(1.0 / 60);
    // Each shot stamps its time into the monster, so a changed stamp marks a new shot even while
    // the earlier bolt is still flying.
    if (m->上次发射时间 != last) {
      last = m->上次发射时间;
      shots.push_back(last);
    }
  }
  ASSERT_GE(shots.size(), 3u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 2.0 - 1e-9);
  EXPECT_GT(d->受击次数, 0) << "its bolts reach the target";
  // With a target in range it should hold its place. The small allowance leaves room for drift but
  // not for a walk toward the dummy.
  EXPECT_LT(m->position.length(), 1.f) << "it stays where it fires";
}

struct 射程案例 {
  const char* 名;
  float 距离;
  bool 开火;
};
class BatRange : public MonsterWorld, public ::testing::WithParamInterface<射程案例> {};

// Firing shows in three ways at once: the stamp equals the current time, the path is dropped, and
// the state is 待机. At exactly 80 none of these happens and the bat follows its path.
TEST_P(BatRange, FiresStrictlyInsideEightyAndWalksOtherwise) {
  怪物单位* m = 站定的怪物();
  木人* d = 放木人({GetParam().距离, 0}, 1e9);
  m->目标单位 = d;
  m->附近敌人存在 = true;
  // Puts the last shot far enough back that the two-second cooldown can't stop this one, so
  // distance alone decides.
  m->上次发射时间 = -10;
  m->路径 = {{200, 0}, {300, 0}};
  m->路径索引 = 0;
  m->move(1.0 / 60);
  EXPECT_EQ(m->上次发射时间 == tree->time(), GetParam().开火);
  EXPECT_EQ(m->路径.empty(), GetParam().开火);
  EXPECT_EQ(m->当前状态, GetParam().开火 ? 状态组::待机 : 状态组::移动);
}

INSTANTIATE_TEST_SUITE_P(Range, BatRange,
                         ::testing::Values(射程案例{"Below80", 79.9f, true}, 射程案例{"Exactly80", 80.f, false}),
                         [](const auto& i) { return std::string(i.param.名); });

// The quarter is cut to a whole number: 1003 / 4 gives 250, so 200 becomes 450. A report of 2 adds
// 0, and one of 10 adds 2, which makes 452.
TEST_F(Monsters, AKillByABoltPaysAQuarterOfTheVictimsCultivationInWholeNumbers) {
  怪物单位* m = 站定的怪物();
  木人* d = 放木人({40, 0}, 5);
  d->修为 = 1003;
  走(4);
  EXPECT_LE(d->血量, 0);
  EXPECT_EQ(m->修为, 200 + 250);
  // A chest (修为 2) and a building (修为 10).
  m->_on_炸弹_敌人被击败("宗门建筑", 2);
  EXPECT_EQ(m->修为, 450);
  m->_on_炸弹_敌人被击败("宗门建筑", 10);
  EXPECT_EQ(m->修为, 452);
}

// The report carries 0, so the 500 can't be a quarter of anything. It comes from the pill that the
// bat still holds as 攻击目标, which is why the target has to be set before the report arrives. The
// same pill gives 海渊之主 another outcome and another line in its log.
TEST_F(Monsters, APillKillRunsTheFortuneByTheLatestTargetAndTheRealm) {
  怪物单位* bat = 站定的怪物();
  auto* pill = spawner->make_child<eng::Node2D>("聚气丹");
  pill->add_to_group("聚气丹");
  bat->攻击目标 = pill;
  bat->_on_炸弹_敌人被击败("", 0);
  EXPECT_EQ(bat->修为, 700);
  EXPECT_NE(bat->日志记录数组.back().find("修为+500"), std::string::npos);
  怪物单位* lord = 站定的怪物(game::k海渊之主预制, {200, 200});
  lord->攻击目标 = pill;
  lord->_on_炸弹_敌人被击败("", 0);
  EXPECT_EQ(lord->修为, 1500);
  EXPECT_NE(lord->日志记录数组.back().find("石沉大海"), std::string::npos);
  // A kill report about a pickup when the target is gone gives nothing.
  pill->queue_free();
  // queue_free takes effect as the tree moves on, so one step is needed before the target counts
  // as gone.
  tree->step(1.0 / 60);
  bat->_on_炸弹_敌人被击败("", 0);
  EXPECT_EQ(bat->修为, 700);
}

// ---- a blow ------------------------------------------------------------------------------------------------

TEST_F(Monsters, TwoBlowsWithinAFifthOfASecondPushOnceAndShowTwoNumbers) {
  怪物单位* m = 站定的怪物();
  木人* hitter = 放木人({-50, 0});
  EXPECT_TRUE(m->take_damage(3, hitter).done());
  EXPECT_EQ(m->当前状态, 状态组::被击退);
  // One frame lies between the blows, well under a fifth of a second. Damage, number and sound
  // come for both, 80 - 3 - 3 = 74, but the second starts no new push.
  tree->step(1.0 / 60);
  (void)m->take_damage(3, hitter);
  EXPECT_EQ(数<game::飘字>(*m), 2u);
  EXPECT_EQ(m->受击音效次数, 2);
  走(0.5);
  // The hitter stands on the left, so the bat is moved to the right.
  EXPECT_NEAR(m->position.x, 4.f, 0.05f) << "one push of 4 units";
  EXPECT_EQ(m->血量, 74);
  // A blow without an attacker does damage without a push.
  (void)m->take_damage(1, nullptr);
  走(0.5);
  EXPECT_NEAR(m->position.x, 4.f, 0.05f);
}

// The damage equals the bat's full 80, so reaching zero is enough to die. It leaves group and grid
// at the blow, so that during its clip nobody finds it as a target, while the answer to the
// striker stays open until the clip is over.
TEST_F(Monsters, ABlowToExactlyZeroKillsAndALaterBlowGetsFalseAtOnce) {
  怪物单位* m = 站定的怪物();
  eng::Ref<eng::Node> ref(m);
  const int counted = lan->当前全局单位数量;
  auto kill = m->take_damage(80, nullptr);
  EXPECT_FALSE(kill.done()) << "the answer waits for the death clip";
  EXPECT_FALSE(m->is_in_group("全局单位"));
  EXPECT_TRUE(lan->spatial_grid.get_nearby_units({0, 0}, 5).empty());
  auto again = m->take_damage(5, nullptr);
  ASSERT_TRUE(again.done());
  EXPECT_FALSE(again.result());
  EXPECT_EQ(数<game::飘字>(*m), 1u) << "no number for the blow on the dead";
  走(1.2);
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(lan->当前全局单位数量, counted - 1);
}

// Two ways of dying meet in one monster, in both orders. Age alone leaves the groups in place, a
// blow removes them, and whichever comes second must not start another exit or lower the count
// again.
TEST_F(Monsters, AgeAndABlowTogetherLowerTheCountOnce) {
  for (bool age_first : {true, false}) {
    怪物单位* m = 站定的怪物();
    eng::Ref<eng::Node> ref(m);
    const int counted = lan->当前全局单位数量;
    // Age is put right at the limit, so the very next tick passes it.
    m->寿命 = m->寿命上限;
    if (age_first) {
      m->_on_寿命消耗_timeout();
      EXPECT_TRUE(m->is_in_group("全局单位")) << "dying of age keeps its groups";
      (void)m->take_damage(1000, nullptr);
      EXPECT_FALSE(m->is_in_group("全局单位")) << "a blow then takes them";
    } else {
      (void)m->take_damage(1000, nullptr);
      m->_on_寿命消耗_timeout();
    }
    走(1.5);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(lan->当前全局单位数量, counted - 1) << age_first;
  }
}

TEST_F(Monsters, ABatDiesOfAgeOnTheTickThatPassesItsLimit) {
  怪物单位* m = 站定的怪物();
  // The limit is random between 140 and 150, so it is fixed here to make the ticks countable. Born
  // at 10, the bat reaches 140 after 130 ticks and still lives, because the limit has to be
  // passed. Tick 131 ends its life.
  m->寿命上限 = 140;
  for (int i = 0; i < 130; ++i) m->_on_寿命消耗_timeout();
  EXPECT_EQ(m->离世, game::离世状态::在世);
  m->_on_寿命消耗_timeout();
  EXPECT_EQ(m->离世, game::离世状态::寿终);
  const int age = m->寿命;
  m->_on_寿命消耗_timeout();
  EXPECT_EQ(m->寿命, age) << "ticks in the death clip change nothing";
}

// ---- behaviour roll, rest, breakthrough --------------------------------------------------------------------

struct 掷案例 {
  int 掷;
  bool 漫游;
  bool 突破;
};
class BatRoll : public MonsterWorld, public ::testing::WithParamInterface<掷案例> {};

// The split for a bat is 80. Below it the bat writes a log line and rests from 50 to 55. Above it,
// with 5000 修为 against a threshold of 1000, it breaks through and gains 80, from 50 to 130. At
// exactly 80 neither branch runs. The log lines are counted beforehand because the roam is
// recognised by a new one.
TEST_P(BatRoll, BelowTheSplitRoamsAndRestsAboveItTriesToBreakThroughAtItNothing) {
  怪物单位* m = 站定的怪物();
  // Must be off, since a near enemy stops the roll from acting.
  m->附近敌人存在 = false;
  m->修为 = 5000;
  m->血量 = 50;
  const size_t lines = m->日志记录数组.size();
  下一掷为(GetParam().掷);
  m->怪物随机行为();
  EXPECT_EQ(m->日志记录数组.size() > lines, GetParam().漫游);
  EXPECT_EQ(m->血量, GetParam().漫游 ? 55 : GetParam().突破 ? 130 : 50);
  EXPECT_EQ(m->当前境界, GetParam().突破 ? "筑基" : "练气");
}

// 79, 80 and 81 surround the split, and 0 and 100 test the far ends.
INSTANTIATE_TEST_SUITE_P(Rolls, BatRoll,
                         ::testing::Values(掷案例{0, true, false}, 掷案例{79, true, false}, 掷案例{80, false, false},
                                           掷案例{81, false, true}, 掷案例{100, false, true}),
                         [](const auto& i) { return "Roll" + std::to_string(i.param.掷); });

TEST_F(Monsters, NoRollActsWhileAnEnemyIsNear) {
  怪物单位* m = 站定的怪物();
  m->附近敌人存在 = true;
  m->修为 = 5000;
  // One roll on each side of the bat's split, so both the roam and the breakthrough are shown to
  // be held back.
  for (int r : {10, 90}) {
    下一掷为(r);
    m->怪物随机行为();
  }
  EXPECT_EQ(m->当前境界, "练气");
  EXPECT_TRUE(m->日志记录数组.empty());
}

// The amounts are 5, 10, 20, 40 and 80 by rising realm. Just the realm is changed here, so the
// maximum stays at the bat's 80. Below the maximum the full amount is added, even past it: 78 + 5
// = 83. At 80 the rest gives nothing.
TEST_F(Monsters, TheRestHealsByRealmUncappedAndNotAtTheTop) {
  struct Case {
    const char* 境界;
    double 前, 后;
  } cases[] = {{"练气", 78, 83}, {"筑基", 70, 80}, {"金丹", 70, 90}, {"元婴", 10, 50}, {"化神", 0, 80}, {"练气", 80, 80}};
  for (const Case& c : cases) {
    怪物单位* m = 站定的怪物();
    m->当前境界 = c.境界;
    m->血量 = c.前;
    m->执行行为回血();
    EXPECT_EQ(m->血量, c.后) << c.境界 << " " << c.前;
  }
}

// Unlike the rest, the tool stops at the maximum: from 70 the bat comes to exactly 80.
TEST_F(Monsters, TheHealToolCapsAtTheMaximum) {
  怪物单位* m = 站定的怪物();
  m->血量 = 70;
  lan->选中恢复生命 = true;
  m->_on_角色点击框_button_down();
  EXPECT_EQ(m->血量, 80);
}

// A whole bat gains 80 health, 80 + 80 = 160, and its purse grows by 300 to 400. The attack of 45
// is the plain 15 plus 30, so the later bonus of 4 is not yet part of it. The flag at index 1 is
// set, and even 100000 修为 must then change nothing.
TEST_F(Monsters, ABatBreaksThroughAboveAThousandOnce) {
  怪物单位* m = 站定的怪物();
  const int life = m->寿命上限;
  m->修为 = 1000;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "练气");
  m->修为 = 1001;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "筑基");
  EXPECT_EQ(m->攻击力, 15 + 30);
  EXPECT_EQ(m->血量, 160);
  EXPECT_EQ(m->最大血量, 160);
  EXPECT_EQ(m->寿命上限, life + 130);
  EXPECT_EQ(m->总灵石, 400);
  EXPECT_EQ(m->武器路径, game::k怪物01远程02);
  EXPECT_EQ(m->节点.级别标签->text, "筑基级");
  EXPECT_TRUE(m->已突破[1]);
  m->修为 = 100000;
  m->怪物突破();
  EXPECT_EQ(m->攻击力, 45) << "never twice";
}

// ---- the bolt -------------------------------------------------------------------------------------------------

game::怪物飞弹* 发射(eng::Node2D& under, Vec2 at, Vec2 dir, eng::Node* shooter, std::vector<std::string> spare = {}) {
  // All values are set before the bolt enters the tree, so it never stands there half filled in.
  // The parent then owns it, and the returned pointer is valid just as long as the bolt lives.
  auto b = eng::instantiate_as<game::怪物飞弹>(game::k怪物01远程01);
  b->position = at;
  b->direction = dir;
  b->攻击力 = 10;
  b->排除分组 = std::move(spare);
  // Held as a reference because the shooter may be gone before the bolt arrives. Several tests
  // pass no shooter at all.
  b->发射单位 = eng::Ref<eng::Node>(shooter);
  return under.add_child(std::move(b));
}

// The dummies stand at 30, 38, 46 and 54, all in the bolt's way. It goes through the first three
// and is spent before the fourth.
TEST_F(Monsters, ABoltStrikesTheFirstThreeOfFourInARow) {
  std::vector<木人*> row;
  for (int i = 0; i < 4; ++i) row.push_back(放木人({30.f + 8.f * float(i), 0}));
  发射(*spawner, {0, 0}, {1, 0}, nullptr);
  走(1.0);
  EXPECT_EQ(row[0]->受击次数, 1);
  EXPECT_EQ(row[1]->受击次数, 1);
  EXPECT_EQ(row[2]->受击次数, 1);
  EXPECT_EQ(row[3]->受击次数, 0);
}

TEST_F(Monsters, ABoltSparesItsShooterItsKindAndWhatCannotBeHurt) {
  怪物单位* shooter = 站定的怪物();
  怪物单位* kin = 站定的怪物(game::k紫翼蝠妖预制, {30, 0});
  // A bare node with a body, of the spared group and with no way to take damage. It stands in the
  // line of flight, so the bolt must neither stop at it nor fail on it to reach the dummy at 60.
  auto* nest = spawner->make_child<eng::Node2D>("兽巢");
  nest->add_to_group("紫色飞行怪物");
  nest->position = {45, 0};
  nest->make_child<eng::CollisionBody>("碰撞体");
  木人* behind = 放木人({60, 0});
  shooter->set_process(false);  // only the bolt of the test flies
  kin->set_process(false);
  const double kin_hp = kin->血量, shooter_hp = shooter->血量;
  发射(*spawner, {0, 0}, {1, 0}, shooter, {"紫色飞行怪物"});
  走(1.0);
  EXPECT_EQ(shooter->血量, shooter_hp);
  EXPECT_EQ(kin->血量, kin_hp);
  EXPECT_EQ(behind->受击次数, 1);
}

// Without a direction the bolt must stay exactly where it was put and not drift or turn into an
// invalid position. Since it meets nothing, its lifetime is what removes it.
TEST_F(Monsters, ABoltThatMissesGoesWithItsTimerAndAZeroDirectionStays) {
  auto* b = 发射(*spawner, {0, 0}, {0, 0}, nullptr);
  eng::Ref<eng::Node> ref(b);
  走(1.0);
  EXPECT_EQ(b->position, Vec2(0, 0));
  走(game::怪物飞弹::存在时长);
  EXPECT_FALSE(ref.alive());
}

// The victim has 5 health against the bolt's 10, so one hit kills. It held 1500, so the shooter,
// set to 0, ends with 1500 / 4 = 375, and that after the death clip.
TEST_F(Monsters, ABoltReportsAKillAfterTheVictimsDeathClipAndOnlyOnce) {
  怪物单位* shooter = 站定的怪物();
  怪物单位* victim = 站定的怪物(game::k海渊之主预制, {40, 0});
  victim->血量 = 5;
  victim->修为 = 1500;
  shooter->修为 = 0;
  shooter->set_process(false);  // neither fights on its own: only the test's bolt flies
  victim->set_process(false);
  // The spared group is the shooter's own. The victim is of another kind, so the bolt may hurt it.
  auto* b = 发射(*spawner, {0, 0}, {1, 0}, shooter, {"紫色飞行怪物"});
  b->敌人被击败.connect(shooter, [shooter](const std::string& n, int64_t v) { shooter->_on_炸弹_敌人被击败(n, v); });
  走(0.3);
  EXPECT_EQ(shooter->修为, 0) << "not before the death clip";
  走(1.5);
  EXPECT_EQ(shooter->修为, 375);
  // Three more seconds give a second report time to show itself. A repeat would raise the sum
  // above 375.
  走(3);
  EXPECT_EQ(shooter->修为, 375);
}

// ---- 海渊之主 --------------------------------------------------------------------------------------------------

TEST_F(Monsters, TheSeaLordDropsItsAreaAttackWhereTheTargetStoodAndStaysInTheAttackState) {
  // In contrast to the bat, which falls back to 待机 after firing, this one stays in 攻击. The second
  // move comes one call after the shot, within the cooldown, and must not change that.
  怪物单位* m = 站定的怪物(game::k海渊之主预制);
  木人* d = 放木人({60, 0}, 1e9);
  m->目标单位 = d;
  m->附近敌人存在 = true;
  m->上次发射时间 = -10;
  m->move(1.0 / 60);
  EXPECT_EQ(m->当前状态, 状态组::攻击);
  eng::Node2D* blast = nullptr;
  for (auto& c : spawner->children())
    if (c->prefab_key() == game::k怪物03范围01) blast = dynamic_cast<eng::Node2D*>(c.get());
  ASSERT_NE(blast, nullptr);
  // The attack is put where the target stood at the shot, not at the shooter, so it does not have
  // to fly there.
  EXPECT_EQ(blast->position, d->position);
  m->move(1.0 / 60);
  EXPECT_EQ(m->当前状态, 状态组::攻击) << "no idle between shots";
  走(1.0);
  EXPECT_GT(d->受击次数, 0);
}

// 突破 and 寿终 choose what happens to the monster before the check, and 核心 is how many cores must be
// left.
struct 自爆案例 {
  const char* 名;
  std::string_view 预制;
  bool 突破;
  bool 寿终;
  size_t 核心;
};
class MonsterSelfDestruct : public MonsterWorld, public ::testing::WithParamInterface<自爆案例> {};

// Two conditions have to meet: the realm at death is 金丹 and the death comes from a blow. For the
// breakthrough case 7000 修为 is enough, as the threshold is 6000.
TEST_P(MonsterSelfDestruct, OnlyA金丹SlainByABlowLeavesTheCore) {
  怪物单位* m = 站定的怪物(GetParam().预制);
  if (GetParam().突破) {
    m->修为 = 7000;
    m->怪物突破();
  }
  if (GetParam().寿终) {
    m->寿命 = m->寿命上限;
    m->_on_寿命消耗_timeout();
    // An aged monster gets time to finish its clip, so a core that came late would be seen too.
    走(1.5);
  } else {
    (void)m->take_damage(1e6, nullptr);
  }
  const auto cores = 自爆们();
  ASSERT_EQ(cores.size(), GetParam().核心);
  // The core spares the group of its own kind, so a dying 海渊之主 does not hurt its fellows.
  if (!cores.empty()) EXPECT_EQ(cores[0]->排除分组, std::vector<std::string>{"蓝色海底怪物"});
}

// 海渊之主 starts at 金丹, so slain it leaves one core and aged it leaves none. After the breakthrough
// it is 元婴, and the same blow leaves none.
INSTANTIATE_TEST_SUITE_P(Deaths, MonsterSelfDestruct,
                         ::testing::Values(自爆案例{"SeaLordSlain", game::k海渊之主预制, false, false, 1},
                                           自爆案例{"SeaLordAged", game::k海渊之主预制, false, true, 0},
                                           自爆案例{"SeaLordBrokenThroughSlain", game::k海渊之主预制, true, false, 0},
                                           自爆案例{"FireGodSlain", game::k三昧妖神预制, false, false, 0},
                                           自爆案例{"BatSlain", game::k紫翼蝠妖预制, false, false, 0}),
                         [](const auto& i) { return std::string(i.param.名); });

// 6000 is not enough, 6001 is. Starting at 100 health shows a gain of 200 and no refill, since the
// maximum is 440. Attack doubles from 80 to 160.
TEST_F(Monsters, TheSeaLordBreaksThroughAboveSixThousand) {
  怪物单位* m = 站定的怪物(game::k海渊之主预制);
  m->血量 = 100;
  m->修为 = 6000;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "金丹");
  m->修为 = 6001;
  m->怪物突破();
  EXPECT_EQ(m->当前境界, "元婴");
  EXPECT_EQ(m->血量, 300);
  EXPECT_EQ(m->最大血量, 440);
  EXPECT_EQ(m->攻击力, 80 + 80);
  EXPECT_EQ(m->scale, Vec2(1.6f, 1.6f));
  EXPECT_EQ(m->总灵石, 5900);
  EXPECT_EQ(m->武器路径, game::k怪物03范围02);
  EXPECT_EQ(m->节点.级别标签->text, "元婴级");
  存档再读档();
  m = 怪物们().at(0);
  // Size and second attack must survive the load, while the purse returns from 5900 to 900.
  EXPECT_EQ(m->scale, Vec2(1.6f, 1.6f));
  EXPECT_EQ(m->武器路径, game::k怪物03范围02);
  EXPECT_EQ(m->总灵石, 900);
}

// ---- 三昧妖神 ---------------------------------------------------------------------------------------------------

TEST_F(Monsters, TheFireGodFiresFromAboveItselfUnderItsLock) {
  // The target stands at 100, inside this kind's reach of 120. The shot leaves 26 units above the
  // monster, so it must also aim slightly down: the direction is (100, 26) brought to length 1,
  // about 0.97 along x. Aiming from the monster's own position would miss that slope.
  怪物单位* m = 站定的怪物(game::k三昧妖神预制);
  木人* d = 放木人({100, 0}, 1e9);
  m->目标单位 = d;
  m->上次发射时间 = -10;
  m->move(1.0 / 60);
  EXPECT_TRUE(m->攻击锁定);
  game::怪物飞弹* bolt = nullptr;
  for (auto& c : spawner->children())
    if (auto* b = dynamic_cast<game::怪物飞弹*>(c.get())) bolt = b;
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->position, Vec2(0, -26));
  EXPECT_NEAR(bolt->direction.x, (Vec2{100, 26}).normalized().x, 1e-5);
  EXPECT_EQ(bolt->排除分组, std::vector<std::string>{"三昧妖尊"});
  // Locked, a roam writes its line but starts no path.
  m->附近敌人存在 = false;
  m->行为随机移动();
  // While the lock holds, no new path may begin, or the monster would walk away in the middle of
  // its attack clip.
  EXPECT_TRUE(m->路径.empty());
  // The attack clip's end lets go (its step, which would lock it again in reach, held).
  m->set_process(false);
  走(1.0);
  EXPECT_FALSE(m->攻击锁定);
  EXPECT_TRUE(m->节点.待机时->visible);
}

// The lock is tried with both starting values, because a single one could not tell leaving it
// alone from setting it. The unchanged stamp of -10 shows that no shot was made at the boundary.
TEST_F(Monsters, TheFireGodAtExactly120NeitherFiresNorChangesItsLock) {
  怪物单位* m = 站定的怪物(game::k三昧妖神预制);
  木人* d = 放木人({120, 0}, 1e9);
  m->目标单位 = d;
  m->上次发射时间 = -10;
  m->攻击锁定 = true;
  m->move(1.0 / 60);
  EXPECT_TRUE(m->攻击锁定);
  EXPECT_EQ(m->上次发射时间, -10);
  m->攻击锁定 = false;
  m->move(1.0 / 60);
  EXPECT_FALSE(m->攻击锁定);
}

TEST_F(Monsters, TheFireGodsLockLetsGoWhenItsTargetIsGone) {
  怪物单位* m = 站定的怪物(game::k三昧妖神预制);
  m->攻击锁定 = true;
  // The idle clip is played so that the end of an attack clip can't be what frees the lock. The
  // missing target has to do it inside move.
  m->节点.角色动画->play("角色待机右");
  m->目标单位.reset();
  m->move(1.0 / 60);
  EXPECT_FALSE(m->攻击锁定);
}

// The blow has an attacker, which is what pushes a bat or 炎钳魔 into 被击退. Here the state must be the
// same before and after, so a blow can't break off what this monster is doing.
TEST_F(Monsters, TheFireGodIsNeverPushedIntoTheKnockedBackState) {
  怪物单位* m = 站定的怪物(game::k三昧妖神预制);
  木人* hitter = 放木人({-50, 0});
  const 状态组 before = m->当前状态;
  (void)m->take_damage(1, hitter);
  EXPECT_EQ(m->当前状态, before);
}

}  // namespace
}  // namespace unit_test
