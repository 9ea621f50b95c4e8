// Sword cultivators' life: the school's breakthroughs, its swords at the market and from the sky, the
// fortune's lines, the short-of-stones lines of its members, and its sect rules (tithe, elders'
// radius, war range, flight).

#include "tests/game/sword_world.h"

namespace unit_test {
namespace {

using game::Unit;

// Fixture for units of the sword school. Its two builders set aptitude, realm, stones and the like
// by hand after birth, so a test depends on the values it names and not on what birth gave the
// unit.
class SwordLife : public SwordWorld {
 protected:
  // Builds a living member of faction 势力号. The faction check is called by hand, and the traits are
  // written after it.
  Unit* 剑修成员(int 势力号 = 1, int 资质 = 18, int 境界 = 0, std::string 性格 = "勤奋") {
    Unit* u = 剑修({static_cast<float>(next_++ * 30), 0}, {单位组(势力号), "全局好人", "全局单位"});
    u->检查所属势力();
    // Birth and the faction check may already have logged lines; clearing them lets a test read
    // back() or count lines as the result of its own calls.
    u->日志记录数组.clear();
    u->资质 = 资质;
    u->性格 = std::move(性格);
    设境界(*u, 境界);
    return u;
  }
  // A unit standing at its market.
  Unit* 赶集(std::string_view 境界, int64_t 灵石, std::string_view 倾向, std::string_view key = game::k剑修预制) {
    Unit* u = 剑修({0, 0}, {"全局好人", "全局单位"}, key);
    auto* stall = spawner->make_child<eng::Node2D>("坊市");
    stall->position = {10, 0};
    // The stall stands 10 units away and is already the target, with no enemy near, so the
    // shopping methods can be called directly without any walking.
    u->目标单位 = stall;
    u->附近敌人存在 = false;
    u->当前境界 = std::string(境界);
    u->总灵石 = 灵石;
    u->购物倾向 = std::string(倾向);
    return u;
  }
  // Members built by 剑修成员 stand 30 apart on the x axis (0, 30, 60...), so no two share a spot.
  int next_ = 0;
};

// ---- 筑基 ----------------------------------------------------------------------------------------------

struct 筑基案例 {
  int 资质;
  int 次数;  // tries made before the successful one; -1: none (the first attempt succeeds)
  // Attack and health added by the successful try.
  int 攻击, 血量;
  // Whether lan's 达成筑基成就 is set after the success; the two rows that succeed at once expect false.
  bool 成就;
};
class SwordFoundation : public SwordLife, public ::testing::WithParamInterface<筑基案例> {};

// Aptitude decides how many tries fail before one must succeed. With 18 the loop sees four
// failures, each taking 1001 down to 801, and the fifth try succeeds at the same price of 200.
// With 105 the loop does not run, and the first try succeeds without touching 修为.
TEST_P(SwordFoundation, TriesAndGainsByAptitude) {
  const 筑基案例& c = GetParam();
  Unit* u = 剑修成员(1, c.资质);
  for (int i = 0; i < c.次数; ++i) {
    // Refilled before each try, because the failure before it left only 801.
    u->修为 = 1001;
    u->突破为筑基();
    ASSERT_EQ(u->当前境界, "练气") << "try " << i;
    EXPECT_EQ(u->修为, 801);
    EXPECT_EQ(正文(u->日志记录数组.back()), "突破筑基期未成功，修为大退！");
  }
  u->修为 = 1001;
  // Read after the failed tries, so the difference below is the gain of the successful one alone.
  const double atk = u->攻击力, hp = u->血量;
  u->突破为筑基();
  ASSERT_EQ(u->当前境界, "筑基");
  EXPECT_EQ(u->攻击力, atk + c.攻击);
  EXPECT_EQ(u->血量, hp + c.血量);
  EXPECT_EQ(u->修为, c.次数 >= 0 ? 801 : 1001);
  EXPECT_EQ(lan->达成筑基成就, c.成就);
  EXPECT_EQ(u->当前瓶颈, 3000);
}

// The aptitude serves as the test's name, so it must differ between rows. Rows 105 and 106 sit on
// either side of a step: the attack gain goes from 24 to 26.
INSTANTIATE_TEST_SUITE_P(Aptitudes, SwordFoundation,
                         ::testing::Values(筑基案例{18, 4, 20, 50, true}, 筑基案例{24, 3, 20, 50, true},
                                           筑基案例{37, 2, 20, 50, true}, 筑基案例{63, 1, 20, 50, true},
                                           筑基案例{105, -1, 24, 60, false}, 筑基案例{106, -1, 26, 60, false}),
                         [](const auto& i) { return std::to_string(i.param.资质); });

// ---- 金丹, 元婴, 化神 ---------------------------------------------------------------------------------------

struct 境界案例 {
  const char* 名;
  int 境界;  // the realm tried
  int 资质;
  // True: a success replaces the unit's attack with a value from 低 to 高, plus its weapon's. False:
  // 低 is added to the attack it had, and 高 is not read.
  bool 设定;
  int 低, 高;  // the attack added, or the range the unit's own attack is set in
  int 血量;
  // Expected shares of all tries. They need not add up to 1: GoldenCore63 has 6/9 and 1/9, and the
  // remaining 2/9 fail but live.
  double 成功, 陨落;
};
class SwordLadder : public SwordLife, public ::testing::WithParamInterface<境界案例> {};

// Measures the odds by repeating one breakthrough 1500 times on a single unit, and checks the
// gains at each success.
TEST_P(SwordLadder, OddsAndTheSchoolsGains) {
  const 境界案例& c = GetParam();
  // Both tables are indexed by the realm tried, not the realm held. Slot 0 is a filler, since no
  // breakthrough leads to the lowest realm.
  constexpr std::array<int, 5> 阈值 = {0, 1000, 3000, 6000, 12000};
  constexpr std::array<void (Unit::*)(), 5> 尝试 = {nullptr, &Unit::突破为筑基, &Unit::突破为金丹, &Unit::突破为元婴,
                                                   &Unit::突破为化神};
  // Brave, because a cautious unit may pay for a delay instead of trying, which would distort the
  // counted odds.
  Unit* u = 剑修成员(1, c.资质, c.境界 - 1, "勇敢");
  const int N = 1500;
  int 成功 = 0, 陨落 = 0;
  for (int i = 0; i < N; ++i) {
    // The same unit is used again, so realm, life, attack, health and 修为 are all put back;
    // otherwise gains would pile up and a dead unit would carry over into the next try.
    设境界(*u, c.境界 - 1);
    u->离世 = game::离世状态::在世;
    u->攻击力 = 100;
    u->血量 = u->最大血量 = 100;
    // For 金丹 this gives 3000 + 1 + 1000 = 4001, well past the threshold.
    u->修为 = 阈值[size_t(c.境界)] + 1 + 1000;
    (u->*尝试[size_t(c.境界)])();
    if (u->当前境界 == game::境界名[size_t(c.境界)]) {
      ++成功;
      if (c.设定) {
        // The 100 set above is gone here: GoldenCore63 must end from 30 to 34 plus the weapon's
        // attack.
        EXPECT_GE(u->攻击力, c.低 + u->武器攻击力值);
        EXPECT_LE(u->攻击力, c.高 + u->武器攻击力值);
      } else {
        EXPECT_EQ(u->攻击力, 100 + c.低);
      }
      EXPECT_EQ(u->血量, 100 + c.血量);
      EXPECT_EQ(u->最大血量, 100 + c.血量);
    } else if (u->离世 != game::离世状态::在世) {
      ++陨落;
    }
  }
  // With 1500 tries the standard deviation of a share is at most about 0.013, so 0.04 allows
  // roughly three of them.
  EXPECT_NEAR(成功 / double(N), c.成功, 0.04);
  EXPECT_NEAR(陨落 / double(N), c.陨落, 0.04);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SwordLadder,
    ::testing::Values(境界案例{"GoldenCore18", 2, 18, false, 30, 30, 100, 1 / 21., 1 / 21.},
                      境界案例{"GoldenCore63", 2, 63, true, 30, 34, 100, 6 / 9., 1 / 9.},
                      境界案例{"GoldenCore105", 2, 105, true, 34, 36, 100, 4 / 5., 0},
                      境界案例{"GoldenCore106", 2, 106, true, 36, 44, 100, 1, 0},
                      境界案例{"NascentSoul37", 3, 37, false, 60, 60, 200, 3 / 9., 6 / 9.},
                      境界案例{"NascentSoul63", 3, 63, true, 64, 68, 200, 4 / 7., 1 / 7.},
                      境界案例{"NascentSoul105", 3, 105, true, 68, 72, 200, 3 / 5., 1 / 5.},
                      境界案例{"NascentSoul106", 3, 106, true, 70, 80, 200, 3 / 5., 1 / 5.},
                      境界案例{"Deity18", 4, 18, false, 120, 120, 400, 1 / 81., 80 / 81.},
                      境界案例{"Deity63", 4, 63, true, 140, 150, 400, 1 / 15., 13 / 15.},
                      境界案例{"Deity105", 4, 105, true, 150, 160, 500, 1 / 4., 2 / 4.},
                      境界案例{"Deity106", 4, 106, true, 160, 170, 550, 1 / 4., 2 / 4.}),
    [](const auto& i) { return std::string(i.param.名); });

// 境界 is the realm tried, so the unit starts one below it. 代价 is what the delay takes from 修为.
struct 稳固案例 {
  int 境界;
  int 修为;
  int 代价;
};
class SwordCaution : public SwordLife, public ::testing::WithParamInterface<稳固案例> {};

// A single call must delay, not try. For 元婴, 6100 - 300 = 5800 falls under the threshold of 6000,
// so the unit has to gather 修为 again before it can go on.
TEST_P(SwordCaution, TheDelayCostsTheSchoolsPrice) {
  const 稳固案例& c = GetParam();
  Unit* u = 剑修成员(1, 18, c.境界 - 1, "谨慎");
  u->修为 = c.修为;
  if (c.境界 == 2) u->突破为金丹();
  else if (c.境界 == 3) u->突破为元婴();
  else u->突破为化神();
  EXPECT_EQ(u->修为, c.修为 - c.代价);
  EXPECT_EQ(u->稳妥起见, 4);
  EXPECT_EQ(正文(u->日志记录数组.back()), "因为谨慎的性格在突破前选择了稳妥起见");
  EXPECT_EQ(u->当前境界, game::境界名[size_t(c.境界 - 1)]) << "the cost takes it below the threshold";
}

INSTANTIATE_TEST_SUITE_P(Realms, SwordCaution,
                         ::testing::Values(稳固案例{2, 3000, 200}, 稳固案例{3, 6100, 300}, 稳固案例{4, 12100, 400}));

TEST_F(SwordLife, TheDeitySuccessGivesTheSwordLightALookAndTheNews) {
  Unit* u = 剑修成员(1, 105, 3);
  u->当前门派 = "青云宗";
  // Aptitude 105 succeeds about once in four tries, so 200 failures in a row have a chance near
  // 1e-25. The loop revives the unit after a fatal try.
  for (int i = 0; i < 200 && u->当前境界 != "化神"; ++i) {
    u->离世 = game::离世状态::在世;
    u->修为 = 12001 + 500;
    u->突破为化神();
  }
  ASSERT_EQ(u->当前境界, "化神");
  // The look is one of two pictures, so either is accepted.
  EXPECT_TRUE(u->剑光图片 == game::k化神特效1 || u->剑光图片 == game::k化神特效6);
  EXPECT_TRUE(lan->达成化神成就);
  ASSERT_FALSE(news->新闻.empty());
  EXPECT_NE(news->新闻.back().find("青云宗"), std::string::npos);
  EXPECT_EQ(u->当前瓶颈, 24000);
}

// ---- swords ------------------------------------------------------------------------------------------------

TEST_F(SwordLife, TheSwordTableAtItsEnds) {
  const auto t = game::剑修武器表();
  ASSERT_EQ(t.size(), 14u);
  EXPECT_EQ(t.front().名称, "木灵剑");
  EXPECT_EQ(t.front().攻击力值, 7);
  EXPECT_EQ(t.front().价格, 50);
  EXPECT_EQ(t.back().名称, "天道剑");
  EXPECT_EQ(t.back().攻击力值, 160);
  EXPECT_EQ(t.back().价格, 4400);
  EXPECT_EQ(t.back().图片, "苍梧翠屿图片素材/武器包/刀剑/集合包01/剑2.png");
  // A realm and grade without a row give nullptr, not the nearest sword, so callers have to check
  // the result.
  EXPECT_EQ(game::查找武器(t, "练气", "下品法器"), nullptr) << "练气 has no 下品法器 sword";
}

struct 换剑案例 {
  const char* 名;
  // An empty 旧 means the unit keeps the sword it was born with.
  std::string_view 旧, 新;
  int 加;
};
class SwordChange : public SwordLife, public ::testing::WithParamInterface<换剑案例> {};

// Buying a sword takes the old one's attack off before adding the new one's. The start sword
// counts 5, so +4 puts 陨铁剑 at 9; +21 from there puts 斩妖剑 at 30, and +9 from 双龙剑 puts that one at
// 21.
TEST_P(SwordChange, TheAttackChangesByTheDifference) {
  const 换剑案例& c = GetParam();
  Unit* u = 赶集("练气", 0, "");
  if (!c.旧.empty()) {
    const game::武器行* old = game::按名称查找武器(game::剑修武器表(), c.旧);
    u->装备武器(*old);
  }
  const game::武器行* w = game::按名称查找武器(game::剑修武器表(), c.新);
  // Realm, grade and stones all come from the wanted row, so the buyer matches that sword and can
  // just pay for it.
  u->当前境界 = std::string(w->境界);
  u->总灵石 = w->价格;
  u->购物倾向 = std::string(w->品阶);
  // Read after the old sword is equipped, so its attack is already included.
  const double atk = u->攻击力;
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, c.新);
  EXPECT_EQ(u->攻击力, atk + c.加);
}

INSTANTIATE_TEST_SUITE_P(Swords, SwordChange,
                         ::testing::Values(换剑案例{"StartToMeteor", "", "陨铁剑", 4},
                                           换剑案例{"DragonsToDemon", "双龙剑", "斩妖剑", 9},
                                           换剑案例{"MeteorToDemon", "陨铁剑", "斩妖剑", 21}),
                         [](const auto& i) { return std::string(i.param.名); });

// The sword costs exactly the 60 stones held, which leaves nothing for a robe: the slot still
// holds the starting one.
TEST_F(SwordLife, ALianQiBuyerWithSixtyTakesTheMeteorSwordAndNothingElse) {
  Unit* u = 赶集("练气", 60, "上品法器");
  const double atk = u->攻击力;
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, "陨铁剑");
  EXPECT_EQ(u->总灵石, 0);
  EXPECT_EQ(u->攻击力, atk + 4);
  EXPECT_TRUE(含(日志(u), "前往坊市后，四处挑选，几经砍价后作价60灵石购买了陨铁剑"));
  EXPECT_EQ(u->法袍槽, "制式法袍");
  EXPECT_FALSE(u->已购买[0][0]);
}

TEST_F(SwordLife, ADeityBuysTheRighteousSword) {
  Unit* u = 赶集("化神", 4200, "中品法器");
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, "正气剑");
  EXPECT_TRUE(含(日志(u), "前往坊市后，坊市主人推荐了稀世珍宝，作价4200灵石购买了正气剑"));
  EXPECT_EQ(u->总灵石, 0);
}

TEST_F(SwordLife, AZhuJiGiftSwordFromTheStartSword) {
  Unit* u = 剑修成员(1, 18, 1);
  const double atk = u->攻击力;
  auto* gift = spawner->make_child<eng::Node2D>("礼物");
  gift->add_to_group("天降法宝");
  u->攻击目标 = gift;
  u->获得机缘();
  // Which sword falls is not fixed, so its row is looked up by the name now carried, and the
  // expected attack and log line are built from that row.
  const game::武器行* w = game::按名称查找武器(game::剑修武器表(), u->当前武器名称);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->境界, "筑基");
  // The start sword's 5 is already in atk and leaves with it.
  EXPECT_EQ(u->攻击力, atk + w->攻击力值 - 5);
  EXPECT_EQ(正文(u->日志记录数组.back()),
            "天降灵宝，获得价值" + std::to_string(w->价格) + "灵石的" + std::string(w->名称));
  EXPECT_FALSE(u->已购买[1][0]);

  const double after = u->攻击力;
  // The second gift is sold: the line changes and the attack stays as the first gift left it.
  u->获得机缘();
  EXPECT_EQ(正文(u->日志记录数组.back()), "天降灵宝，获得后变卖至坊市");
  EXPECT_EQ(u->攻击力, after);
}

TEST_F(SwordLife, TheGoldenCoreGiftLineNamesTheBarePrice) {
  Unit* u = 剑修成员(1, 18, 2);
  auto* gift = spawner->make_child<eng::Node2D>("礼物");
  gift->add_to_group("天降法宝");
  u->攻击目标 = gift;
  u->获得机缘();
  const std::string line = 正文(u->日志记录数组.back());
  // The draw may give any of three swords. The exact texts matter: only the 800 line has 灵石 after
  // the number.
  EXPECT_TRUE(line == "天降灵宝，获得价值800灵石的斩妖剑" || line == "天降灵宝，获得价值1000的破邪剑" ||
              line == "天降灵宝，获得价值1200的亢龙剑")
      << line;
}

TEST_F(SwordLife, OnlyTheTwoRecruitedMembersAreShortOfStones) {
  // Counts the log lines that equal one of the 囊中羞涩表达 phrases in full; a line merely containing
  // one does not count.
  auto 叹气行数 = [](const Unit* u) {
    size_t n = 0;
    for (const std::string& l : 日志(u))
      for (std::string_view e : game::囊中羞涩表达)
        if (l == e) ++n;
    return n;
  };
  Unit* backup = 赶集("练气", 0, "下品法器");
  for (int i = 0; i < 30; ++i) backup->练气期购买杂项();
  EXPECT_EQ(叹气行数(backup), 0u);
  Unit* other = 赶集("练气", 0, "下品法器", game::k02_02号剑修预制);
  for (int i = 0; i < 30; ++i) other->练气期购买杂项();
  // A call may write nothing, so the test asks only for more than 5 lines in 30 calls.
  EXPECT_GT(叹气行数(other), 5u);
}

// ---- sect rules -----------------------------------------------------------------------------------------

TEST_F(SwordLife, AMemberWritesItsTitheLineEvenForNothing) {
  假主建筑* hall = 建主建筑(1);
  Unit* u = 剑修成员(1);
  u->上缴宗门();
  EXPECT_EQ(正文(u->日志记录数组.back()), "完成了任务，为宗门大业贡献了0 灵石");
  // The hall must receive the payment of 0 as well: one entry, not an empty list.
  ASSERT_EQ(hall->上缴.size(), 1u);
  EXPECT_EQ(hall->上缴[0], 0);
}

TEST_F(SwordLife, ARogueStillFindingAMainBuildingPaysItWithoutALine) {
  假主建筑* hall = 建主建筑(1);
  Unit* u = 剑修成员(1);
  // Only the flag is set; the unit stays in its faction's group, which is how it still finds the
  // hall.
  u->成为散修 = true;
  u->上缴灵石 = 50;
  const size_t n = u->日志记录数组.size();
  u->上缴宗门();
  EXPECT_EQ(u->日志记录数组.size(), n);
  ASSERT_EQ(hall->上缴.size(), 1u);
  EXPECT_EQ(hall->上缴[0], 50);
  EXPECT_EQ(u->上缴灵石, 0);

  // A rogue of no faction finds none and keeps what it owes.
  u->单位当前势力.clear();
  u->上缴灵石 = 80;
  u->上缴宗门();
  // With no hall found the debt must survive, or the stones would vanish unpaid.
  EXPECT_EQ(u->上缴灵石, 80);
}

struct 半径案例 {
  const char* 名;
  size_t 人数;  // members of the sect, the unit included; 0: a rogue
  double 半径;
};
class SwordElderRadius : public SwordLife, public ::testing::WithParamInterface<半径案例> {};

TEST_P(SwordElderRadius, BySectSize) {
  Unit* u = 剑修成员(1, 18, 3);
  // A marker different from both 100 and 500: reading 333 afterwards shows that the method left
  // the radius alone.
  u->搜索半径 = 333;
  if (GetParam().人数 == 0) {
    u->检查主建筑();  // no main building: a rogue
    ASSERT_TRUE(u->成为散修);
  } else {
    补成员(单位组(1), GetParam().人数);
  }
  u->突破元婴化神攻击范围逻辑();
  EXPECT_EQ(u->搜索半径, GetParam().半径);
}

// The rows sit on the edges: 20 members give 100, 19 and 10 leave the radius unchanged, 9 give
// 500. A rogue is treated like a member of a small sect.
INSTANTIATE_TEST_SUITE_P(Sizes, SwordElderRadius,
                         ::testing::Values(半径案例{"Twenty", 20, 100}, 半径案例{"Nineteen", 19, 333},
                                           半径案例{"Ten", 10, 333}, 半径案例{"Nine", 9, 500},
                                           半径案例{"Rogue", 0, 500}),
                         [](const auto& i) { return std::string(i.param.名); });

// There are 25 members but no main building. The first tick sets the radius from the group and
// only then makes the unit a rogue, so the rogue's 500 shows up one tick late.
TEST_F(SwordLife, OnTheTickItsSectFallsTheRadiusStillCountsTheOldSect) {
  Unit* u = 剑修成员(1, 18, 3);
  补成员(单位组(1), 25);
  u->_on_元婴化神攻击逻辑_timeout();
  EXPECT_EQ(u->搜索半径, 100) << "the sect was counted before the main-building check";
  EXPECT_TRUE(u->成为散修);
  u->_on_元婴化神攻击逻辑_timeout();
  EXPECT_EQ(u->搜索半径, 500);
}

// The return takes two ticks. The first widens the radius to 1000 and sends the unit to its
// workshop, with peace still false; the second finds it beside its target, drops to 200 and
// restores peace.
TEST_F(SwordLife, AfterAWarTheUnitGoesBackToItsWorkshopAndTakesTwoHundred) {
  建主建筑(1);
  Unit* u = 剑修成员(1);
  u->随机建筑 = "建筑建筑6号";
  u->当前和平状态 = false;
  u->_on_扩大检测敌人范围_timeout();
  EXPECT_EQ(u->搜索半径, 1000);
  // The faction's prefix is put before the name held in 随机建筑.
  EXPECT_EQ(u->寻路建筑, "一号势力建筑建筑6号");
  EXPECT_FALSE(u->当前和平状态);
  auto* near = 放建筑({u->position.x + 10, 0});
  u->目标单位 = near;
  u->_on_扩大检测敌人范围_timeout();
  EXPECT_EQ(u->搜索半径, 200);
  EXPECT_TRUE(u->当前和平状态);
}

TEST_F(SwordLife, ARogueRunsTheWarRangeTickToo) {
  Unit* u = 剑修成员(1);
  u->检查主建筑();
  ASSERT_TRUE(u->成为散修);
  u->当前和平状态 = false;
  u->_on_扩大检测敌人范围_timeout();
  EXPECT_EQ(u->搜索半径, 1000);
  EXPECT_EQ(u->寻路建筑, "建筑建筑1号") << "a rogue's workshop group names no building";
}

// Pins the edge of the flight rule: at 30 health the radius is 200, at 29 it drops to 0 and the
// unit heads for its faction's first building.
TEST_F(SwordLife, ACautiousWoundedUnitFleesWithoutALine) {
  建主建筑(1);
  Unit* u = 剑修成员(1, 18, 1, "谨慎");
  u->血量 = 30;
  u->行为逃跑();
  EXPECT_EQ(u->搜索半径, 200);
  u->血量 = 29;
  const size_t n = u->日志记录数组.size();
  u->行为逃跑();
  EXPECT_EQ(u->搜索半径, 0);
  EXPECT_EQ(u->寻路建筑, "一号势力建筑建筑1号");
  EXPECT_EQ(u->日志记录数组.size(), n);
}

}  // namespace
}  // namespace unit_test
