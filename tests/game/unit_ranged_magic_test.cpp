// The ranged-magic school: its birth, its skins, its staves (market, gifts, the restore after a load),
// its breakthrough gains, its wander and its pickups, where they differ from the core cultivator's.

#include <set>

#include "game/combat/prefabs.h"
#include "game/units/schools/ranged_magic.h"
#include "game/world/lan.h"
#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::Unit;

// The trailing slash belongs to the prefix: with "未定17" behind it the result is the full prefab
// key that a unit keeps as its 武器路径.
constexpr const char* k远程伤害1 = "一次性伤害场景/远程伤害1/";

// Tests set a unit's fields by hand and call one behaviour directly. With the timers stopped, a
// value read before the call can be compared with the value after it.
class RangedMagic : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    game::注册远程法修预制体();
    game::注册战斗物件预制体();
  }
  // A born staff cultivator standing still, its timers stopped.
  Unit* 法修(Vec2 at = {0, 0}, std::string_view key = game::k03号远程法修预制) { return 修士(at, key); }
  // One standing at its market with this purse and tendency.
  Unit* 赶集(std::string_view 境界, int64_t 灵石, std::string_view 倾向) {
    // The realm is written straight into the field below, without a breakthrough, so the unit
    // keeps its birth attack and its starting staff whatever realm a case asks for.
    Unit* u = 法修();
    auto* stall = spawner->make_child<eng::Node2D>("坊市");
    stall->position = {10, 0};
    u->目标单位 = stall;
    u->当前境界 = std::string(境界);
    u->总灵石 = 灵石;
    u->购物倾向 = std::string(倾向);
    return u;
  }
  // A heaven-sent treasure that one of the unit's shots has just broken.
  void 天降(Unit* u) {
    auto* g = spawner->add_child(std::make_unique<礼物标记>("天降法宝"));
    // 获得法器 takes no argument: the gift reaches it through this field, which therefore has to be
    // set first.
    u->击毁对象 = g;
    u->获得法器();
  }
};

// ---- birth -------------------------------------------------------------------------------------------------

TEST_F(RangedMagic, BirthValues) {
  Unit* u = 法修();
  EXPECT_DOUBLE_EQ(u->血量, 75);
  EXPECT_DOUBLE_EQ(u->最大血量, 75);
  EXPECT_DOUBLE_EQ(u->攻击力, 12);
  EXPECT_DOUBLE_EQ(u->攻击范围, 80);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  EXPECT_EQ(u->当前武器名称, "分光法杖");
  EXPECT_EQ(u->武器攻击力值, 4);
  EXPECT_EQ(u->旧武器攻击值, 4);
  EXPECT_EQ(u->武器路径, std::string(k远程伤害1) + "未定17");
  // In spite of the field's name, a true slot 0 means that the realm's staff can still be had.
  // Getting one turns it false, as the market and gift tests check.
  for (const auto& realm : u->已购买) EXPECT_TRUE(realm[0]);
  ASSERT_FALSE(ranking->条目们.empty());
  // The 8 is the attack of 12 less the starting staff's 4.
  EXPECT_DOUBLE_EQ(ranking->条目们.front().战力, 8 + 50 + u->资质) << "the first report: before the gear";
}

TEST_F(RangedMagic, EachMemberWearsOnlyItsOwnPacks) {
  std::set<std::string> 一, 二;
  // For 21 packs, 120 births make about six draws per pack if the draw is even. The 移动 path serves
  // as the identity of the whole pack.
  for (int i = 0; i < 120; ++i) {
    一.insert(法修({float(i % 10) * 30, 0})->选择的皮肤包.移动);
    二.insert(法修({float(i % 10) * 30, 60}, game::k03_02号远程法修预制)->选择的皮肤包.移动);
  }
  EXPECT_EQ(game::档案_03号远程法修().皮肤包表.size(), 21u);
  EXPECT_EQ(game::档案_03_02号远程法修().皮肤包表.size(), 17u);
  EXPECT_GT(一.size(), 10u);
  for (const auto& p : 一) EXPECT_FALSE(二.count(p)) << p;
  EXPECT_TRUE(一.count("单位图包/02人物/橙色/走路/npc 3动画3"));
  const game::流派档案& twin = game::档案_03_02号远程法修();
  // The action becomes a folder ahead of the file name, and sitting has a file name of its own:
  // compare "待机/npc 3动画" here with "打坐/npc 3打坐动画" below.
  EXPECT_EQ(twin.皮肤路径(twin.皮肤包表[0], "待机"), "单位图包/02人物/全部02/31人物(9-2号变种1型)/橙色/待机/npc 3动画");
  const game::流派档案& one = game::档案_03号远程法修();
  EXPECT_EQ(one.皮肤路径(one.皮肤包表[2], "打坐"), "单位图包/02人物/淡紫色/打坐/npc 3打坐动画");
}

// ---- the staff table -----------------------------------------------------------------------------------------

struct 购杖案例 {
  const char* 名;
  const char* 境界;
  const char* 倾向;
  int64_t 灵石;
  const char* 法杖;  // "" : a sundry instead
  const char* 飞弹;
  // The new staff's full attack value, not the gain: the test takes off the 4 of the staff it
  // replaces.
  int 加成;
  const char* 日志;
};
class StaffMarket : public RangedMagic, public ::testing::WithParamInterface<购杖案例> {};

TEST_P(StaffMarket, BuysTheTiersStaffWithinThePurseOrASundry) {
  const 购杖案例& c = GetParam();
  Unit* u = 赶集(c.境界, c.灵石, c.倾向);
  const double atk = u->攻击力;
  // The log already holds lines from birth, so its length is kept and only what comes after it is
  // compared.
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  if (*c.法杖) {
    EXPECT_EQ(u->当前武器名称, c.法杖);
    EXPECT_EQ(u->武器路径, std::string(k远程伤害1) + c.飞弹);
    EXPECT_TRUE(u->武器槽);
    // The old bonus leaves as the new one comes: 烁金法杖 takes the birth attack from 12 to 12 + 6 - 4
    // = 14.
    EXPECT_EQ(u->攻击力, atk + c.加成 - 4);
    EXPECT_EQ(u->总灵石 >= 0, true);
    EXPECT_FALSE(u->已购买[static_cast<size_t>(game::装备境界序号(c.境界))][0]);
    ASSERT_GT(u->日志记录数组.size(), n);
    // Only the first new line is compared, so the staff's line must come before anything else the
    // trip writes.
    EXPECT_EQ(新日志(u, n).front(), c.日志);
  } else {
    EXPECT_EQ(u->当前武器名称, "分光法杖");
    EXPECT_EQ(u->攻击力, atk);
    // Buying a sundry leaves the realm's staff slot open, so a later visit can still fill it.
    EXPECT_TRUE(u->已购买[static_cast<size_t>(game::装备境界序号(c.境界))][0]);
  }
}

// In the buying rows the purse equals the price in the log line, so a price that takes the last
// stone must be accepted. The first row has 1000 stones and still gets no staff, which shows that
// the tier decides there and not the purse; the 250 of the fourth row is simply too little for its
// tier.
INSTANTIATE_TEST_SUITE_P(
    Ends, StaffMarket,
    ::testing::Values(
        购杖案例{"QiLowTierNeverBuysAStaff", "练气", "下品法器", 1000, "", "", 0, ""},
        购杖案例{"QiMiddle", "练气", "中品法器", 50, "烁金法杖", "未定12", 6, "前往坊市后，四处挑选，几经砍价后50灵石购买了烁金法杖"},
        购杖案例{"QiTop", "练气", "上品法器", 60, "沉铁法杖", "未定14", 7, "前往坊市后，四处挑选，几经砍价后60灵石购买了沉铁法杖"},
        购杖案例{"FoundationTopShortBuysASundry", "筑基", "上品法器", 250, "", "", 0, ""},
        购杖案例{"FoundationLow", "筑基", "下品法器", 200, "玄雷法杖", "未定15", 13, "前往坊市后，四处挑选后200灵石购买了玄雷法杖"},
        购杖案例{"GoldenMiddleNamesNoStones", "金丹", "中品法器", 1000, "焚心法杖", "未定09", 27, "前往坊市后，私人交易会上豪掷千金1000购买了焚心法杖"},
        购杖案例{"GoldenTopSharesTheLotus", "金丹", "上品法器", 1200, "熔火法杖", "未定09", 32, "前往坊市后，私人交易会上豪掷千金1200购买了熔火法杖"},
        购杖案例{"NascentMiddle", "元婴", "中品法器", 3400, "真言法杖", "未定04", 56, "前往坊市后，拍卖会上力压群雄3400灵石购买了真言法杖"},
        购杖案例{"DivineLowExactPurse", "化神", "下品法器", 3500, "星核法杖", "未定03", 90, "前往坊市后，坊市主人推荐了稀世珍宝，3500灵石购买了星核法杖"},
        购杖案例{"DivineTop", "化神", "上品法器", 4400, "焚道法杖", "未定02", 110, "前往坊市后，坊市主人推荐了稀世珍宝，4400灵石购买了焚道法杖"}),
    [](const auto& i) { return std::string(i.param.名); });

TEST_F(RangedMagic, AnExactPurseBuysTheStaffAndLeavesNothingForTheRobe) {
  Unit* u = 赶集("化神", 3500, "下品法器");
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, "星核法杖");
  // 3500 - 3500 = 0, so the staff has taken everything and the robe slot below still holds the
  // plain robe.
  EXPECT_EQ(u->总灵石, 0);
  EXPECT_EQ(u->法袍槽, "制式法袍");
}

TEST_F(RangedMagic, EveryStaffFiresARegisteredStaffShot) {
  // A row's 爆破 has to be known in two places: the staff-shot table, which says what kind of shot
  // it is, and the prefab registry, which builds it.
  for (const game::武器行& w : game::档案_03号远程法修().武器数据().表) {
    EXPECT_TRUE(game::查找法杖飞弹(w.爆破)) << w.名称;
    EXPECT_TRUE(eng::PrefabRegistry::instance().has(w.爆破)) << w.名称;
  }
}

TEST_F(RangedMagic, AFallenTreasureGivesARowOfTheRealmOnceAndWritesItsWorth) {
  Unit* u = 法修();
  u->当前境界 = "筑基";
  const double atk = u->攻击力;
  const int64_t purse = u->总灵石;
  const size_t n = u->日志记录数组.size();
  天降(u);
  // Which staff falls is not fixed, so the expected price, shot and bonus are read from the table
  // row of whatever name the unit now holds.
  const game::武器行* row = game::按名称查找武器(u->档案().武器数据().表, u->当前武器名称);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->境界, "筑基");
  EXPECT_EQ(新日志(u, n), (std::vector<std::string>{"天降灵宝，获得价值" + std::to_string(row->价格) + "灵石的" +
                                                    std::string(row->名称)}));
  EXPECT_EQ(u->武器路径, row->爆破);
  EXPECT_EQ(u->攻击力, atk + row->攻击力值 - 4);
  EXPECT_EQ(u->总灵石, purse) << "a gift moves no spirit stones";
  // Index 1 is 筑基, after 练气 at 0. The gift closes the same slot as a purchase would.
  EXPECT_FALSE(u->已购买[1][0]);

  const size_t m = u->日志记录数组.size();
  // With that slot closed, a second treasure of the realm is sold and the staff in hand stays.
  天降(u);
  EXPECT_EQ(新日志(u, m), (std::vector<std::string>{"天降灵宝，获得后变卖至坊市"}));
  EXPECT_EQ(u->当前武器名称, row->名称);
}

TEST_F(RangedMagic, AGoldenTreasureLineNamesNoStones) {
  for (int i = 0; i < 40; ++i) {
    // A new unit for every try, because a second gift to the same one would be sold instead of
    // worn. The loop ends at the first 金莲法杖.
    Unit* u = 法修({float(i) * 20, 0});
    u->当前境界 = "金丹";
    天降(u);
    if (u->当前武器名称 == "金莲法杖") {
      EXPECT_EQ(正文(u->日志记录数组.back()), "天降灵宝，获得价值800的金莲法杖");
      return;
    }
  }
  FAIL() << "no 金莲法杖 in forty gifts";
}

TEST_F(RangedMagic, ABoughtStaffSurvivesASaveWithItsShotAndLook) {
  Unit* u = 赶集("练气", 60, "上品法器");
  u->执行行为坊市购物();
  ASSERT_EQ(u->当前武器名称, "沉铁法杖");
  // Copied out now because the load brings back a new object, and u is not used after it.
  const double atk = u->攻击力;
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  等待出生(back);
  EXPECT_EQ(back->当前武器名称, "沉铁法杖");
  EXPECT_EQ(back->武器路径, std::string(k远程伤害1) + "未定14");
  EXPECT_TRUE(back->武器槽);
  EXPECT_EQ(back->武器攻击力值, 7);
  // Equality shows that the load does not add the staff's bonus again: 12 + 7 - 4 = 15 both before
  // and after.
  EXPECT_EQ(back->攻击力, atk);
  EXPECT_FALSE(back->已购买[0][0]);
  EXPECT_EQ(back->武器图片, "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖2");
}

TEST_F(RangedMagic, AnUnknownStaffNameAfterALoadIsReportedAndShowsTheStartStaff) {
  std::vector<std::string> lines;
  // The output hook is global and the lambda below holds a reference to the local list, so the old
  // hook must be put back before the test ends.
  auto keep = game::调试输出;
  game::调试输出 = [&](const std::string& l) { lines.push_back(l); };
  Unit* u = 法修();
  u->当前武器名称 = "流波真解";
  u->武器路径 = std::string(k远程伤害1) + "未定09";
  u->恢复武器();
  EXPECT_EQ(lines, (std::vector<std::string>{"未知武器名称:流波真解，使用默认分光法杖"}));
  EXPECT_EQ(u->武器图片, "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖1");
  EXPECT_EQ(u->武器路径, std::string(k远程伤害1) + "未定09") << "the saved shot stays";

  lines.clear();
  // An empty name is a case of its own: no report and no fallback picture. The marker "keep" would
  // be overwritten if the default were applied.
  u->当前武器名称.clear();
  u->武器图片 = "keep";
  u->恢复武器();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(u->武器图片, "keep");
  game::调试输出 = keep;
}

TEST_F(RangedMagic, ASaveCannotArmItWithAnotherSchoolsBlast) {
  Unit* u = 法修();
  // This key lies outside the staff shots' folder, so the load drops it and returns to the
  // starting staff's shot.
  u->武器路径 = "一次性伤害场景/远程伤害2/范围13";
  存档再读档();
  EXPECT_EQ(第一个修士()->武器路径, std::string(k远程伤害1) + "未定17");
}

// ---- the realm ladder ----------------------------------------------------------------------------------------

struct 筑基案例 {
  int 资质;
  int 已试;   // tries before this one
  int 攻击, 血量;
  bool 成就;  // the first 筑基 achievement is won
};
class Foundation : public RangedMagic, public ::testing::WithParamInterface<筑基案例> {};

TEST_P(Foundation, GainsByAptitude) {
  const 筑基案例& c = GetParam();
  Unit* u = 法修();
  // Cleared first, so that a true value afterwards can only come from this breakthrough.
  lan->达成筑基成就 = false;
  u->资质 = c.资质;
  u->灵根突破次数 = c.已试;
  u->修为 = 1001;
  const double atk = u->攻击力, hp = u->血量, max = u->最大血量;
  const int life = u->寿命上限;
  u->突破为筑基();
  EXPECT_EQ(u->当前境界, "筑基");
  EXPECT_EQ(u->攻击力, atk + c.攻击);
  EXPECT_EQ(u->血量, hp + c.血量);
  EXPECT_EQ(u->最大血量, max + c.血量);
  EXPECT_EQ(u->寿命上限, life + 130);
  EXPECT_EQ(u->当前瓶颈, 3000);
  EXPECT_EQ(lan->达成筑基成就, c.成就);
  // Below an aptitude of 100 success costs 200 cultivation (1001 - 200 = 801) and clears the count
  // of tries. The rows at 105 and 106 keep both as they were.
  EXPECT_EQ(u->修为, c.已试 >= 0 && c.资质 < 100 ? 801 : 1001);
  EXPECT_EQ(u->灵根突破次数, c.资质 < 100 ? 0 : c.已试);
}

// The test makes a single attempt, so each row relies on that one succeeding. The lower the
// aptitude, the more earlier tries the row brings: four at 18, one at 63, none from 105 on.
INSTANTIATE_TEST_SUITE_P(Aptitudes, Foundation,
                         ::testing::Values(筑基案例{18, 4, 18, 48, true}, 筑基案例{24, 3, 18, 48, true},
                                           筑基案例{37, 2, 18, 48, true}, 筑基案例{63, 1, 18, 48, true},
                                           筑基案例{105, 0, 22, 58, false}, 筑基案例{106, 0, 24, 58, false}));

TEST_F(RangedMagic, A106AlwaysReachesTheGoldenCore) {
  // One success could be luck at a lower aptitude, so thirty separate units each get a single
  // attempt.
  for (int i = 0; i < 30; ++i) {
    Unit* u = 法修({float(i) * 25, 0});
    u->资质 = 106;
    u->性格 = "勇敢";  // no cautious delay
    u->已突破筑基 = true;
    u->当前境界 = "筑基";
    // One above the 3000 that a cultivator of 筑基 has as its threshold.
    u->修为 = 3001;
    u->突破为金丹();
    EXPECT_EQ(u->当前境界, "金丹");
  }
}

// ---- daily life ---------------------------------------------------------------------------------------------------

TEST_F(RangedMagic, ItsWanderDoesNotLookForATargetFirst) {
  Unit* u = 法修();
  放木人({60, 0});  // an enemy well within reach of a search
  u->缓存时间 = 0;  // a search now would see the dummy
  // Target and enemy flag start empty, so a target found after the walk could only come from a
  // search made inside random_move.
  u->目标单位.reset();
  u->附近敌人存在 = false;
  u->寻路建筑 = "一号势力建筑建筑1号";
  u->random_move();
  EXPECT_EQ(u->寻路建筑, "");
  EXPECT_FALSE(u->目标单位.get()) << "no search before the walk";
  EXPECT_FALSE(u->路径.empty()) << "it walks all the same";
  EXPECT_EQ(u->当前状态, game::状态组::移动);
}

TEST_F(RangedMagic, AWoundedCautiousCultivatorFleesWithoutALine) {
  Unit* u = 法修();
  u->性格 = "谨慎";
  u->当前境界 = "筑基";
  u->血量 = 29;
  const size_t n = u->日志记录数组.size();
  u->行为逃跑();
  // The zero radius proves that the flight took place, so the line missing from the log is not
  // just the result of nothing having happened.
  EXPECT_DOUBLE_EQ(u->搜索半径, 0);
  for (const auto& l : 新日志(u, n)) EXPECT_NE(l, "激烈战斗后负伤严重，金蝉脱壳逃出了战场");
}

TEST_F(RangedMagic, HealthManualsLeaveTheCap) {
  Unit* u = 法修();
  u->击毁对象 = spawner->add_child(std::make_unique<礼物标记>("生生造化功"));
  u->获得机缘();
  // The gain is not clamped: health ends at 80 while the maximum stays at 75.
  EXPECT_DOUBLE_EQ(u->血量, 75 + 5);
  EXPECT_DOUBLE_EQ(u->最大血量, 75);
}

TEST_F(RangedMagic, ItsXuanIronLineIsItsOwn) {
  Unit* u = 法修();
  u->击毁对象 = spawner->add_child(std::make_unique<礼物标记>("玄铁矿"));
  u->获得机缘();
  // The yield of 160 is split in half, and 上缴灵石 counts only the half handed over.
  EXPECT_EQ(正文(u->日志记录数组.back()), "于玄铁矿脉采得灵矿，炼化得160灵石，其中80灵石上缴宗门执事，80灵石自留囊中。");
  EXPECT_EQ(u->上缴灵石, 80);
}

}  // namespace
}  // namespace unit_test
