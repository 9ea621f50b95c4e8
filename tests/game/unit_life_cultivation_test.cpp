// Cultivation: the spirit roots, the realm ladder with its thresholds, tries and rolls, the news and
// achievements of a breakthrough, the breakthrough pill, the cautious delay, the ascension and the
// elders' search radius.

#include <array>
#include <set>

#include "tests/game/unit_life_world.h"

namespace unit_test {
namespace {

using game::Unit;

// ---- spirit roots ------------------------------------------------------------------------------------------

struct 灵根案例 {
  // The number drawn. It is passed in, so the table can be tested without any randomness.
  int r;
  std::string_view 灵根;
  int 资质;
};
class SpiritRoots : public ::testing::TestWithParam<灵根案例> {};

TEST_P(SpiritRoots, TheDrawGivesTheRootAndItsAptitude) {
  const game::灵根 g = game::按抽签定灵根(GetParam().r);
  EXPECT_EQ(g.名, GetParam().灵根);
  EXPECT_EQ(g.资质, GetParam().资质);
}

// The cases stand on the edges of the bands: 49 is still 五灵根 and 50 is already 四灵根. 雷灵根 has a
// single draw, 95, and is the one root with aptitude 106.
INSTANTIATE_TEST_SUITE_P(Bounds, SpiritRoots,
                         ::testing::Values(灵根案例{0, "五灵根", 18}, 灵根案例{49, "五灵根", 18},
                                           灵根案例{50, "四灵根", 24}, 灵根案例{59, "四灵根", 24},
                                           灵根案例{60, "三灵根", 37}, 灵根案例{79, "三灵根", 37},
                                           灵根案例{80, "双灵根", 63}, 灵根案例{89, "双灵根", 63},
                                           灵根案例{90, "天灵根", 105}, 灵根案例{94, "天灵根", 105},
                                           灵根案例{95, "雷灵根", 106}, 灵根案例{96, "冰灵根", 105},
                                           灵根案例{97, "冰灵根", 105}, 灵根案例{98, "风灵根", 105},
                                           灵根案例{100, "风灵根", 105}));

// ---- 筑基 -------------------------------------------------------------------------------------------------

class Cultivation : public LifeWorld {
 protected:
  // Makes a member of sect 1 with a set aptitude, realm index and temperament. The default
  // temperament is not 谨慎, so attempts are not held back.
  Unit* 修士(int 资质, int 境界 = 0, std::string 性格 = "勤奋") {
    // Each new unit stands 30 further along, so that no two share a place.
    Unit* u = 成员(1, {static_cast<float>(next_++ * 30), 0});
    u->资质 = 资质;
    u->性格 = std::move(性格);
    设境界(*u, 境界);
    return u;
  }
  int next_ = 0;
};

TEST_F(Cultivation, AThresholdItselfAttemptsNothing) {
  Unit* u = 修士(105);
  // A meditation adds the aptitude: 895 + 105 is exactly 1000, where nothing is tried. The next
  // one brings 1105, and the attempt is made.
  u->修为 = 1000 - 105;
  u->修为提升();
  EXPECT_EQ(u->修为, 1000);
  EXPECT_EQ(u->当前境界, "练气");
  u->修为提升();
  EXPECT_EQ(u->当前境界, "筑基") << "one point above is enough";
  EXPECT_EQ(u->修为, 1105) << "105 pays no cultivation for its foundation";
}

TEST_F(Cultivation, Aptitude18ReachesFoundationAtItsFifthTryEachCosting200) {
  Unit* u = 修士(18);
  const double 攻击 = u->攻击力, 血量 = u->血量;
  const int 寿命上限 = u->寿命上限;
  for (int i = 1; i <= 4; ++i) {
    // Refilled before each try, because 1001 less the cost of 200 leaves 801, too little for
    // another.
    u->修为 = 1001;
    u->突破为筑基();
    EXPECT_EQ(u->修为, 801);
    EXPECT_EQ(u->灵根突破次数, i);
    EXPECT_EQ(u->当前境界, "练气");
    EXPECT_EQ(u->日志记录数组.back(), 行("突破筑基期未成功，修为大退！"));
  }
  u->修为 = 1001;
  u->突破为筑基();
  EXPECT_EQ(u->修为, 801) << "the successful try costs its 200 too";
  EXPECT_EQ(u->当前境界, "筑基");
  // The count of tries starts over after the success.
  EXPECT_EQ(u->灵根突破次数, 0);
  EXPECT_DOUBLE_EQ(u->攻击力, 攻击 + 16);
  EXPECT_DOUBLE_EQ(u->血量, 血量 + 45);
  EXPECT_DOUBLE_EQ(u->最大血量, 血量 + 45);
  EXPECT_EQ(u->寿命上限, 寿命上限 + 130);
  EXPECT_EQ(u->当前瓶颈, 3000);
  EXPECT_FALSE(u->当前为练气);
  EXPECT_EQ(u->日志记录数组.back(), 行("突破成功，进入了筑基期！"));
  EXPECT_TRUE(lan->达成筑基成就);
}

TEST_F(Cultivation, AFoundationPillMakesTheSecondTrySucceed) {
  Unit* u = 修士(18);
  // The pill is worth three tries. With them the first real try is the fourth and fails, and the
  // second is the fifth and succeeds.
  u->灵根突破次数 += 3;
  u->修为 = 1001;
  u->突破为筑基();
  EXPECT_EQ(u->当前境界, "练气");
  u->修为 = 1001;
  u->突破为筑基();
  EXPECT_EQ(u->当前境界, "筑基");
}

TEST_F(Cultivation, EachAchievementIsWrittenOnceByTheFirstToReachIt) {
  const auto file = 新游戏文件();
  // The file must be absent at the start, or its existence later would prove nothing.
  ASSERT_FALSE(std::filesystem::exists(file));
  Unit* first = 修士(106);
  first->修为 = 1001;
  first->突破为筑基();
  EXPECT_TRUE(lan->达成筑基成就);
  EXPECT_TRUE(std::filesystem::exists(file)) << "written at once";
  // Removed so that a further write would show as the file coming back.
  std::filesystem::remove(file);

  Unit* second = 修士(105);
  second->修为 = 1001;
  second->突破为筑基();
  EXPECT_EQ(second->当前境界, "筑基");
  EXPECT_FALSE(std::filesystem::exists(file)) << "a won achievement writes nothing";

  second->修为 = 3001;
  // Aptitude 105 passes at 4 in 5 and cannot die here, so twenty rounds are ample. The cultivation
  // is refilled in each because a failure costs some.
  for (int i = 0; i < 20 && second->当前境界 != "金丹"; ++i) {
    second->修为 = 3001;
    second->突破为金丹();
  }
  ASSERT_EQ(second->当前境界, "金丹");
  EXPECT_TRUE(lan->达成金丹成就);
  EXPECT_TRUE(std::filesystem::exists(file)) << "the 金丹 achievement was new";
}

// ---- the rolls -------------------------------------------------------------------------------------------

struct 掷案例 {
  const char* 名;
  int 境界;  // the realm tried
  int 资质;
  // Shares of all attempts; in each row the three add up to 1.
  double 成功, 陨落, 失败;
  // What a failed attempt takes from 修为.
  int 损失;
  int 攻击低, 攻击高;  // the attack after a success from a start of 100 with no weapon bonus (an addition
                      // gives one value)
};
class BreakthroughRolls : public Cultivation, public ::testing::WithParamInterface<掷案例> {};

TEST_P(BreakthroughRolls, OutcomesFollowTheRowsOdds) {
  const 掷案例& c = GetParam();
  // Indexed by the realm tried. Entry 0 is a filler here and in the table of methods below, since
  // the lowest realm is not reached by an attempt.
  constexpr std::array<int, 5> 阈值 = {0, 1000, 3000, 6000, 12000};
  constexpr std::array<void (Unit::*)(), 5> 尝试 = {nullptr, &Unit::突破为筑基, &Unit::突破为金丹, &Unit::突破为元婴,
                                                   &Unit::突破为化神};
  Unit* u = 修士(c.资质);
  const int N = 2000;
  int 成功 = 0, 陨落 = 0, 失败 = 0;
  for (int i = 0; i < N; ++i) {
    // One unit serves all rounds, so its realm, life and attack are put back first; otherwise a
    // death or a success would carry over into the next round.
    设境界(*u, c.境界 - 1);
    u->离世 = game::离世状态::在世;
    u->攻击力 = 100;
    u->武器攻击力值 = 0;
    // A failure then leaves exactly one point above the threshold: for GoldenCore18, 3000 + 1 +
    // 600 falls to 3001.
    u->修为 = 阈值[size_t(c.境界)] + 1 + c.损失;
    (u->*尝试[size_t(c.境界)])();
    // Three exclusive outcomes: the new realm reached, the unit on its way out, or neither, which
    // is a plain failure.
    if (u->当前境界 == game::境界名[size_t(c.境界)]) {
      ++成功;
      EXPECT_GE(u->攻击力, c.攻击低);
      EXPECT_LE(u->攻击力, c.攻击高);
    } else if (u->离世 != game::离世状态::在世) {
      ++陨落;
    } else {
      ++失败;
      EXPECT_EQ(u->修为, 阈值[size_t(c.境界)] + 1) << "a failure costs the row's loss";
    }
  }
  // With 2000 rounds the standard deviation of a share is at most about 0.011, so 0.035 is roughly
  // three of them. A tighter margin would fail now and then by chance.
  EXPECT_NEAR(成功 / double(N), c.成功, 0.035);
  EXPECT_NEAR(陨落 / double(N), c.陨落, 0.035);
  EXPECT_NEAR(失败 / double(N), c.失败, 0.035);
  // The margin alone would let up to 70 of 2000 pass, so an outcome with no odds is checked to be
  // absent altogether.
  if (c.陨落 == 0) EXPECT_EQ(陨落, 0);
  if (c.失败 == 0) EXPECT_EQ(失败, 0);
}

// Two kinds of gain are covered. Aptitudes 18 and 24 add to the starting attack of 100, giving 124
// and 154; the other rows replace it with a value drawn from the range.
INSTANTIATE_TEST_SUITE_P(
    Rows, BreakthroughRolls,
    ::testing::Values(掷案例{"GoldenCore18", 2, 18, 1 / 21., 1 / 21., 19 / 21., 600, 124, 124},
                      掷案例{"GoldenCore63", 2, 63, 6 / 9., 1 / 9., 2 / 9., 600, 28, 32},
                      掷案例{"GoldenCore105", 2, 105, 4 / 5., 0, 1 / 5., 100, 30, 34},
                      掷案例{"GoldenCore106", 2, 106, 1, 0, 0, 0, 32, 40},
                      掷案例{"NascentSoul24", 3, 24, 2 / 33., 31 / 33., 0, 0, 154, 154},
                      掷案例{"NascentSoul106", 3, 106, 3 / 5., 1 / 5., 1 / 5., 100, 70, 80},
                      掷案例{"Deity63", 4, 63, 1 / 15., 13 / 15., 1 / 15., 1000, 130, 140},
                      掷案例{"Deity105", 4, 105, 1 / 4., 2 / 4., 1 / 4., 500, 140, 150}),
    [](const auto& info) { return std::string(info.param.名); });

TEST_F(Cultivation, ASetValueKeepsTheHeldWeaponsBonusOnTop) {
  Unit* u = 修士(63, 3);
  u->武器攻击力值 = 110;  // 太白精气天书
  // Higher than any allowed result, so an old attack that was kept would show: the new one must
  // lie between 240 and 250.
  u->攻击力 = 300;
  // Success is 1 in 15, so up to 200 rounds are allowed, with the unit brought back to life and
  // refilled each time.
  for (int i = 0; i < 200 && u->当前境界 != "化神"; ++i) {
    u->离世 = game::离世状态::在世;
    u->修为 = 12001 + 1000;
    u->突破为化神();
  }
  ASSERT_EQ(u->当前境界, "化神");
  EXPECT_GE(u->攻击力, 130 + 110);
  EXPECT_LE(u->攻击力, 140 + 110);
}

TEST_F(Cultivation, AUnitOnItsWayOutMeditatesNoMore) {
  Unit* u = 修士(105);
  // Above both the 1000 and the 3000 thresholds, so a meditation that still worked would change
  // the realm.
  u->修为 = 5000;
  u->单位阵亡();
  ASSERT_NE(u->离世, game::离世状态::在世);
  const size_t lines = u->日志记录数组.size();
  u->行为打坐修炼();
  u->修为提升();
  EXPECT_EQ(u->修为, 5000);
  EXPECT_EQ(u->当前境界, "练气");
  EXPECT_EQ(u->日志记录数组.size(), lines);
}

TEST_F(Cultivation, Aptitude106AlwaysPassesTheGoldenCoreWhateverItsAttack) {
  Unit* u = 修士(106, 1);
  u->当前门派 = "青云宗";
  u->攻击力 = 900;  // weapons and gifts included
  const double 血量 = u->血量;
  u->修为 = 3001;
  u->突破为金丹();
  ASSERT_EQ(u->当前境界, "金丹");
  // The unit's own attack is set; the held book's bonus stays on top of it.
  EXPECT_GE(u->攻击力, 32 + u->武器攻击力值);
  EXPECT_LE(u->攻击力, 40 + u->武器攻击力值);
  EXPECT_DOUBLE_EQ(u->最大血量, 血量 + 90);
  EXPECT_EQ(u->当前瓶颈, 6000);
  EXPECT_NE(u->角色道号, "");
  // The success line, the title's line, the news, in this order.
  const auto& log = u->日志记录数组;
  // Asserted first because the indexes below count back from the end, and an unsigned size would
  // wrap round on a short log.
  ASSERT_GE(log.size(), 3u);
  const std::string 文 = "【" + u->角色名 + "】于青云宗苦修多年，终在今朝踏入金丹！";
  EXPECT_EQ(log[log.size() - 3], 行("突破成功，进入了金丹期！"));
  EXPECT_EQ(log[log.size() - 2], 行("随着境界进入金丹，逐渐在修真界中有了自己的名号" + u->角色道号));
  EXPECT_EQ(log.back(), 行(文));
  // The log and the news carry the same text, and it is the only news of this breakthrough.
  EXPECT_EQ(news->新闻, std::vector<std::string>{文});
}

TEST_F(Cultivation, ARoguesNewsLeavesTheSectOut) {
  Unit* u = 修士(106, 1);
  u->当前门派 = "散修";
  u->修为 = 3001;
  u->突破为金丹();
  // A rogue's sect name is dropped and nothing takes its place, so 于 runs straight on into 苦修.
  const std::string 文 = "【" + u->角色名 + "】于苦修多年，终在今朝踏入金丹！";
  EXPECT_EQ(u->日志记录数组.back(), 行(文));
  EXPECT_EQ(news->新闻.back(), 文);
}

TEST_F(Cultivation, NascentSoulNewsIsOneOfItsFourTexts) {
  Unit* u = 修士(106, 2);
  u->当前门派 = "天剑门";
  const std::string& n = u->角色名;
  // The text is picked at random, so any of the four is accepted.
  const std::set<std::string> texts = {
      "【" + n + "】于天剑门碎丹成婴，元神显化，威压百里！", "天剑门长老亲证：【" + n + "】元婴初成，寿元千载！",
      "【" + n + "】在天剑门洞府中孕育元婴，天地变色！", "万修朝拜，【" + n + "】以元婴之姿震慑天剑门全宗！"};
  for (int i = 0; i < 40 && u->当前境界 != "元婴"; ++i) {
    u->离世 = game::离世状态::在世;
    // Leaves 6001 after a failure's loss of 100. A round passes at 3 in 5, so forty are more than
    // enough.
    u->修为 = 6101;
    u->突破为元婴();
  }
  ASSERT_EQ(u->当前境界, "元婴");
  ASSERT_FALSE(news->新闻.empty());
  EXPECT_TRUE(texts.count(news->新闻.back())) << news->新闻.back();
  EXPECT_NE(u->道心, "");
}

// ---- the ladder only climbs ------------------------------------------------------------------------------

TEST_F(Cultivation, AFailedFoundationTryGoesOnToTheGoldenCoreAndNeverComesBack) {
  Unit* u = 修士(18);
  u->破阶丹加成 = 101;  // a certain 金丹 for this test
  // The meditation brings it to 3401. The 筑基 try fails and takes 200, and the 3201 left is still
  // above 3000, so the same meditation goes on to 金丹.
  u->修为 = 3401 - 18;
  const double 攻击 = u->攻击力, 血量 = u->血量;
  const int 寿命上限 = u->寿命上限;
  u->修为提升();
  ASSERT_EQ(u->当前境界, "金丹");
  EXPECT_TRUE(u->已突破筑基) << "passed over, and so behind it";
  EXPECT_TRUE(u->已突破金丹);
  // Only the 金丹 gains of 24 attack, 90 health and 150 years are paid; the 16, 45 and 130 of 筑基 are
  // not.
  EXPECT_DOUBLE_EQ(u->攻击力, 攻击 + 24) << "no 筑基 gains";
  EXPECT_DOUBLE_EQ(u->血量, 血量 + 90);
  EXPECT_EQ(u->寿命上限, 寿命上限 + 150);
  EXPECT_FALSE(lan->达成筑基成就);
  EXPECT_EQ(u->修为, 3201);

  // However much cultivation, no later step takes it back or pays 筑基 again.
  const size_t lines = u->日志记录数组.size();
  // Above the two thresholds already passed but below 6000, so no 元婴 attempt interferes.
  u->修为 = 5000;
  u->修为提升();
  // The step and both gain methods are also called directly: they must refuse by themselves, not
  // merely because 修为提升 skips them.
  u->突破为筑基();
  u->突破为筑基加属性();
  u->突破为金丹加属性();
  EXPECT_EQ(u->当前境界, "金丹");
  EXPECT_DOUBLE_EQ(u->攻击力, 攻击 + 24);
  EXPECT_DOUBLE_EQ(u->血量, 血量 + 90);
  // Still the one failed try from the first meditation.
  EXPECT_EQ(u->灵根突破次数, 1);
  EXPECT_EQ(u->日志记录数组.size(), lines);
  EXPECT_FALSE(lan->达成筑基成就);
}

TEST_F(Cultivation, ADeathRollEndsTheMeditationsAttempts) {
  // Aptitude 37 at 元婴 dies on 6 of 9 draws; above 12000 and with the pill that makes its 化神 certain,
  // any attempt after the death would show as a 化神.
  Unit* u = 修士(37, 2);
  u->破阶丹加成 = 101;
  int 死 = 0;
  // About 20 deaths are expected in 30 rounds, so asking for more than 10 leaves wide room for
  // chance.
  for (int i = 0; i < 30; ++i) {
    设境界(*u, 2);
    u->离世 = game::离世状态::在世;
    u->修为 = 20000;
    u->修为提升();
    if (u->离世 != game::离世状态::在世) {
      ++死;
      EXPECT_EQ(u->当前境界, "金丹");
      EXPECT_FALSE(u->已突破化神);
    }
  }
  EXPECT_GT(死, 10);
}

TEST_F(Cultivation, TheBreakthroughPillOnlyRaisesTheChanceOfSuccess) {
  // Returns the share of 1000 attempts that reach the given realm with that aptitude and pill
  // bonus. The unit is reused, so its realm, life and cultivation are restored before each
  // attempt.
  auto 成功率 = [&](int 资质, int 境界, int 加成) {
    Unit* u = 修士(资质);
    u->破阶丹加成 = 加成;
    constexpr std::array<int, 5> 阈值 = {0, 1000, 3000, 6000, 12000};
    int n = 0;
    for (int i = 0; i < 1000; ++i) {
      设境界(*u, 境界 - 1);
      u->离世 = game::离世状态::在世;
      u->修为 = 阈值[size_t(境界)] + 1000;
      if (境界 == 2) u->突破为金丹();
      else if (境界 == 3) u->突破为元婴();
      else u->突破为化神();
      // The comparison counts as 0 or 1.
      n += u->当前境界 == game::境界名[size_t(境界)];
    }
    return n / 1000.0;
  };
  // Aptitude 18 at 金丹: 1 in 21 without the pill; four pills' worth moves 40 of 101 draws to success.
  const double 无丹 = 成功率(18, 2, 0);
  const double 有丹 = 成功率(18, 2, 40);
  EXPECT_NEAR(无丹, 1 / 21., 0.02);
  // 40 of the 101 draws succeed outright and the other 61 keep the old chance of 1 in 21: 0.396 +
  // 0.029, or about 0.425.
  EXPECT_NEAR(有丹, 40 / 101. + 61 / 101. / 21., 0.04);
  // A bonus of 101 covers all the draws, so the share is exactly 1 and needs no margin.
  EXPECT_DOUBLE_EQ(成功率(24, 3, 101), 1.0);
  EXPECT_DOUBLE_EQ(成功率(37, 4, 101), 1.0);
  // The other rows ignore it.
  EXPECT_NEAR(成功率(37, 2, 101), 4 / 9., 0.05);
}

// ---- the cautious delay ------------------------------------------------------------------------------------

TEST_F(Cultivation, ACautiousUnitHoldsBackFiveTimesThenGoes) {
  // Aptitude 106 is certain to pass 金丹, so any failure to advance here comes from the delay.
  Unit* u = 修士(106, 1, "谨慎");
  for (int i = 0; i < 5; ++i) {
    u->修为 = 3000;  // at the threshold: the delay counts, the attempt does not happen
    u->突破为金丹();
    EXPECT_EQ(u->修为, 2800);
    // Runs from 4 down to 0 over the five rounds, while each costs 200 cultivation.
    EXPECT_EQ(u->稳妥起见, 4 - i);
    EXPECT_EQ(u->日志记录数组.back(), 行("因为谨慎的性格在突破前选择了稳妥起见"));
    EXPECT_EQ(u->当前境界, "筑基");
  }
  u->修为 = 3001;
  u->突破为金丹();
  // The sixth call finds the counter at 0, sets it back to 5 for the next realm and makes the
  // attempt.
  EXPECT_EQ(u->稳妥起见, 5);
  EXPECT_EQ(u->当前境界, "金丹") << "the sixth time it goes ahead";
}

TEST_F(Cultivation, TheAscensionDelayWritesNoLine) {
  Unit* u = 修士(106, 4, "谨慎");
  u->修为 = 24000;
  u->突破为渡劫();
  // The delay costs its 200 here as well, but unlike the one before 金丹 it leaves the log empty.
  EXPECT_EQ(u->修为, 23800);
  EXPECT_TRUE(u->日志记录数组.empty());
  EXPECT_FALSE(u->已突破渡劫);
}

// ---- ascension ----------------------------------------------------------------------------------------------

TEST_F(Cultivation, AscensionCountsTheUnitOutOnceAndFreesIt) {
  Unit* u = 修士(106, 4);
  const int count = lan->当前全局单位数量;
  // Watches the unit without keeping it alive, so the test can ask at the end whether it was
  // freed.
  const eng::Ref<Unit> ref(u);
  // One meditation adds 106 and lands on 24001, a single point above the ascension threshold.
  u->修为 = 24001 - 106;
  u->修为提升();
  EXPECT_TRUE(u->已突破渡劫);
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
  // It leaves the grid at once, although the node itself stays in the tree for a moment.
  EXPECT_FALSE(lan->spatial_grid.listed_cell(u).has_value()) << "no other unit finds it any more";
  EXPECT_TRUE(u->is_in_group(单位组(1))) << "its groups stay until it is gone";

  u->修为 = 50000;
  u->修为提升();  // attempts nothing more
  // Both ways out lower the same count, so a death following the ascension must not take a second
  // one off.
  u->单位阵亡();  // nor is it counted out again
  EXPECT_EQ(u->当前境界, "化神");
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
  走(3);
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
}

// ---- the elders' search radius ---------------------------------------------------------------------------

struct 长老案例 {
  const char* 名;
  int 境界;
  size_t 人数;
  bool 散修;
  double 半径;
};
class ElderRadius : public Cultivation, public ::testing::WithParamInterface<长老案例> {};

TEST_P(ElderRadius, SearchRadiusFollowsTheSectsSize) {
  Unit* u = 修士(105, GetParam().境界);
  u->成为散修 = GetParam().散修;
  补成员(单位组(1), GetParam().人数);
  // A value that none of the rules gives, so finding 333 afterwards means the radius was left
  // alone.
  u->搜索半径 = 333;
  u->突破元婴化神攻击范围逻辑();
  EXPECT_DOUBLE_EQ(u->搜索半径, GetParam().半径);
}

// A sect of 20 narrows the radius to 100, one of 9 widens it to 500, and sizes 10 to 19 leave it
// as it is. A rogue and a 金丹 unit are left alone even at 9.
INSTANTIATE_TEST_SUITE_P(Sizes, ElderRadius,
                         ::testing::Values(长老案例{"Twenty", 3, 20, false, 100}, 长老案例{"Nineteen", 3, 19, false, 333},
                                           长老案例{"Ten", 4, 10, false, 333}, 长老案例{"Nine", 4, 9, false, 500},
                                           长老案例{"Rogue", 3, 9, true, 333}, 长老案例{"GoldenCore", 2, 9, false, 333}),
                         [](const auto& info) { return std::string(info.param.名); });

}  // namespace
}  // namespace unit_test
