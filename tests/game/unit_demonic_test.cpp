// The demonic school: its birth, faction table, skins, cheaper ladder, ores, idle and wander lines,
// staves (market, gifts, restore) and the demonic hall's recruits.

#include <map>
#include <set>

#include "game/combat/prefabs.h"
#include "game/sects/recruits.h"
#include "game/units/schools/demonic.h"
#include "game/units/schools/ranged_magic.h"
#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::Unit;

// The common front of the missile paths; tables and checks below add only the last part.
constexpr const char* k远程伤害1 = "一次性伤害场景/远程伤害1/";

class Demonic : public EconomyWorld {
 protected:
  // 魔修 places units by prefab key, and the recruits test asks the registry for the same keys, so
  // the prefabs must be registered before any test body runs.
  void SetUp() override {
    EconomyWorld::SetUp();
    game::注册远程法修预制体();
    game::注册远程魔修预制体();
    game::注册战斗物件预制体();
  }
  Unit* 魔修(Vec2 at = {0, 0}, std::string_view key = game::k07号远程魔修预制) {
    // Each unit starts in faction six; a test that wants another faction has to take it out of
    // this group first.
    return 修士(at, key, {"六号势力单位", "全局好人", "全局单位"});
  }
  // Leaves the unit ready to buy: a stall ten away as its target, then realm, purse and tendency
  // set over the values of birth. The test itself calls 执行行为坊市购物.
  Unit* 赶集(std::string_view 境界, int64_t 灵石, std::string_view 倾向) {
    Unit* u = 魔修();
    auto* stall = spawner->make_child<eng::Node2D>("黑市");
    stall->position = {10, 0};
    u->目标单位 = stall;
    u->当前境界 = std::string(境界);
    u->总灵石 = 灵石;
    u->购物倾向 = std::string(倾向);
    return u;
  }
  void 机缘(Unit* u, std::string_view group) {
    // The gift is handed over as the object just destroyed, and its group tells 获得机缘 which reward
    // to give.
    u->击毁对象 = spawner->add_child(std::make_unique<礼物标记>(group));
    u->获得机缘();
  }
};

// ---- birth --------------------------------------------------------------------------------------------------

TEST_F(Demonic, BirthValues) {
  std::set<int> lives;
  for (int i = 0; i < 40; ++i) {
    // Spread in rows of eight, 30 apart: the tenth unit, i = 9, lands at (30, 30).
    Unit* u = 魔修({float(i % 8) * 30, float(i / 8) * 30});
    EXPECT_DOUBLE_EQ(u->攻击力, 13);
    EXPECT_DOUBLE_EQ(u->血量, 75);
    EXPECT_DOUBLE_EQ(u->最大血量, 75);
    EXPECT_DOUBLE_EQ(u->攻击范围, 80);
    EXPECT_EQ(u->当前武器名称, "暗星法杖");
    EXPECT_EQ(u->武器路径, std::string(k远程伤害1) + "未定21");
    EXPECT_TRUE(u->武器槽);
    EXPECT_EQ(u->破阶丹加成, 4);
    EXPECT_EQ(u->当前瓶颈, 900) << "the school's own first threshold";
    EXPECT_EQ(u->裁剪区域, (eng::Rect2{2, 6, 28, 32}));
    EXPECT_GE(u->寿命上限, 80);
    EXPECT_LE(u->寿命上限, 90);
    lives.insert(u->寿命上限);
  }
  // Lifespans run from 80 to 90. More than four different ones among forty births show a roll and
  // not a fixed number.
  EXPECT_GT(lives.size(), 4u);
}

TEST_F(Demonic, TheWeaponBonusOfItsFirstMomentsComesOncePerLife) {
  Unit* u = 放置({0, 0}, {"六号势力单位", "全局好人", "全局单位"}, game::k07号远程魔修预制);
  走(5.0);
  // 13 at birth plus the one bonus of 4. If the load gave it again, the last check would read 21.
  EXPECT_DOUBLE_EQ(u->攻击力, 17);
  存档再读档();
  走(5.0);
  EXPECT_DOUBLE_EQ(第一个修士()->攻击力, 17);
}

struct 势力案例 {
  const char* 组;
  const char* 势力;
  const char* 建筑;
  eng::Color 色;
};
class DemonicFactions : public Demonic, public ::testing::WithParamInterface<势力案例> {};

TEST_P(DemonicFactions, EachOfTheEightHasItsGroupsAndTint) {
  Unit* u = 魔修();
  // Otherwise the unit would be in two factions when 检查所属势力 reads its groups. The row for faction
  // six simply puts it back.
  u->remove_from_group("六号势力单位");
  u->add_to_group(GetParam().组);
  u->检查所属势力();
  EXPECT_EQ(u->单位当前势力, GetParam().势力);
  EXPECT_EQ(u->炸弹单位当前势力单位, GetParam().组);
  EXPECT_EQ(u->炸弹单位当前势力建筑, GetParam().建筑);
  EXPECT_EQ(u->节点.光环->modulate, GetParam().色);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DemonicFactions,
    ::testing::Values(势力案例{"四号势力单位", "四号势力", "四号势力建筑", {0, 0, 1, 1}},
                      势力案例{"五号势力单位", "五号势力", "五号势力建筑", {0.486f, 0.988f, 0, 1}},
                      势力案例{"六号势力单位", "六号势力", "六号势力建筑", {0, 0.5f, 0.5f, 1}},
                      势力案例{"七号势力单位", "七号势力", "七号势力建筑", {0.6f, 0.2f, 0.8f, 1}},
                      势力案例{"八号势力单位", "八号势力", "八号势力建筑", {1, 0, 0.5f, 1}}));

TEST_F(Demonic, EachMemberWearsOnlyItsOwnPacks) {
  EXPECT_EQ(game::档案_07号远程魔修().皮肤包表.size(), 19u);
  EXPECT_EQ(game::档案_07_02号远程魔修().皮肤包表.size(), 12u);
  const game::流派档案& one = game::档案_07号远程魔修();
  const game::流派档案& two = game::档案_07_02号远程魔修();
  EXPECT_EQ(one.皮肤路径(one.皮肤包表[0], "走路"),
            "苍梧翠屿图片素材/新人物素材/5号人物素材/型号1/05人物/棕色/走路/npc5-Sheet.png");
  EXPECT_EQ(two.皮肤路径(two.皮肤包表[8], "打坐"), "单位图包/人物05/42人物(7-5号变种3型)/红色（原皮）/打坐/npc5-Sheet.png");
  Unit* u = 魔修({0, 0}, game::k07_02号远程魔修预制);
  // Copied as text, since after the load the comparison is with the unit that came back; the skin
  // must be kept and not rolled anew.
  const std::string worn = u->选择的皮肤包.待机;
  EXPECT_TRUE(worn.starts_with("单位图包/人物05/")) << worn;
  存档再读档();
  EXPECT_EQ(第一个修士()->选择的皮肤包.待机, worn);
}

// ---- the ladder -----------------------------------------------------------------------------------------------

struct 门槛案例 {
  const char* 境界前;  // the realm the unit stands at
  int 门槛;
};
class DemonicThresholds : public Demonic, public ::testing::WithParamInterface<门槛案例> {};

TEST_P(DemonicThresholds, AnAttemptNeedsOnePointMore) {
  const 门槛案例& c = GetParam();
  // First exactly at the threshold, where nothing may happen, then one point above it, where an
  // attempt must.
  for (int extra : {0, 1}) {
    Unit* u = 魔修({float(extra) * 40, 0});
    u->性格 = "勇敢";
    u->资质 = 106;
    const std::string before = c.境界前;
    const size_t r = static_cast<size_t>(game::装备境界序号(before));
    // Sets the flags of the breakthroughs already behind the unit, so it looks like one that
    // climbed there: a 金丹 unit gets the first two, a 练气 unit none.
    for (size_t k = 1; k <= r; ++k) {
      if (k == 1) u->已突破筑基 = true;
      if (k == 2) u->已突破金丹 = true;
      if (k == 3) u->已突破元婴 = true;
      if (k == 4) u->已突破化神 = true;
    }
    u->当前为练气 = r == 0;
    u->当前境界 = before;
    // For 900 the unit starts with 794 and meditation brings it to 900, which is not enough; with
    // 795 it reaches 901 and tries.
    u->修为 = c.门槛 + extra - u->资质;  // one meditation adds the aptitude
    const size_t lines = u->日志记录数组.size();
    const double atk = u->攻击力;
    u->修为提升();
    // An attempt may succeed, fail or kill, so any trace counts: a new realm, a log line, a
    // changed attack or a death.
    const bool moved = u->当前境界 != before || u->日志记录数组.size() != lines || u->攻击力 != atk ||
                       u->离世 != game::离世状态::在世;
    EXPECT_EQ(moved, extra == 1) << before << " at " << c.门槛 + extra;
  }
}

INSTANTIATE_TEST_SUITE_P(Ladder, DemonicThresholds,
                         ::testing::Values(门槛案例{"练气", 900}, 门槛案例{"筑基", 2700}, 门槛案例{"金丹", 5400},
                                           门槛案例{"元婴", 11000}, 门槛案例{"化神", 22000}));

struct 筑基案例 {
  int 资质;
  int 已试;
  int 攻击;
  int 血量;
};
class DemonicFoundation : public Demonic, public ::testing::WithParamInterface<筑基案例> {};

TEST_P(DemonicFoundation, TriesAndGainsByAptitude) {
  const 筑基案例& c = GetParam();
  Unit* u = 魔修();
  u->资质 = c.资质;
  u->灵根突破次数 = c.已试 - 1;
  u->修为 = 901;
  // Aptitude 18 passes on its sixth try: with the counter at 4 the next try fails, and the one
  // after it succeeds. The counter is not set again in between, so the failed try has to move it
  // on by itself.
  if (c.已试 > 1) {  // one try short: it fails and pays
    u->灵根突破次数 = c.已试 - 2;
    u->突破为筑基();
    EXPECT_EQ(u->当前境界, "练气");
    // A failed try costs 200 of the 901, and the line after this fills it up again so that the
    // second try isn't stopped for want of points.
    EXPECT_EQ(u->修为, 701);
    u->修为 = 901;
  }
  // Read after the failed try, so that only the gains of the successful one are measured.
  const double atk = u->攻击力, hp = u->血量;
  const int life = u->寿命上限;
  u->突破为筑基();
  EXPECT_EQ(u->当前境界, "筑基");
  EXPECT_EQ(u->攻击力, atk + c.攻击);
  EXPECT_EQ(u->血量, hp + c.血量);
  EXPECT_EQ(u->寿命上限, life + 120);
  EXPECT_EQ(u->当前瓶颈, 2700);
}

// The two highest aptitudes need no earlier failure: their counter starts at -1 and the first try
// passes, with larger gains in attack and health.
INSTANTIATE_TEST_SUITE_P(Aptitudes, DemonicFoundation,
                         ::testing::Values(筑基案例{18, 6, 19, 48}, 筑基案例{24, 5, 19, 48}, 筑基案例{37, 4, 19, 48},
                                           筑基案例{63, 3, 19, 48}, 筑基案例{105, 0, 24, 58}, 筑基案例{106, 0, 26, 58}));

// ---- pickups and daily life ------------------------------------------------------------------------------------

TEST_F(Demonic, OresPayTheirOwnShares) {
  Unit* u = 魔修();
  const int64_t purse = u->总灵石;
  机缘(u, "玄铁矿");
  // 160 stones are split, 110 for the purse and 50 for the sect.
  EXPECT_EQ(u->总灵石, purse + 110);
  EXPECT_EQ(u->上缴灵石, 50);
  EXPECT_EQ(正文(u->日志记录数组.back()), "于玄铁矿脉采得灵矿，炼化得160灵石，其中50灵石上缴宗门执事，110灵石自留囊中。");
  机缘(u, "庚金矿");
  EXPECT_EQ(u->总灵石, purse + 110);
  // The second ore goes to the sect whole, so the handed-in sum grows from 50 to 150 while the
  // purse stays where it was.
  EXPECT_EQ(u->上缴灵石, 150);
  EXPECT_EQ(正文(u->日志记录数组.back()), "于庚金矿脉采得精矿，炼化得100灵石，尽数上缴宗门宗门执事。");
}

TEST_F(Demonic, IdleAndWanderSpeakOfTheDemonicWay) {
  Unit* u = 魔修();
  u->行为原地待机();
  EXPECT_EQ(u->正在行为, "正在感悟");
  EXPECT_EQ(正文(u->日志记录数组.back()), "感悟了魔道道法");
  u->行为随机移动();
  EXPECT_EQ(u->正在行为, "正在搜寻");
  EXPECT_EQ(正文(u->日志记录数组.back()), "四处搜寻修炼资源");
}

TEST_F(Demonic, ItsWanderLooksForATargetFirst) {
  Unit* u = 魔修();
  木人* d = 放木人({60, 0});
  u->缓存时间 = 0;
  u->random_move();
  // With an enemy 60 away the wander becomes a hunt, so no path is laid.
  EXPECT_EQ(u->目标单位.get(), d);
  EXPECT_TRUE(u->路径.empty());
}

// ---- staves -------------------------------------------------------------------------------------------------------

struct 购杖案例 {
  const char* 名;
  const char* 境界;
  const char* 倾向;
  int64_t 灵石;
  // Empty when the row expects no purchase; the missile and the line are then empty as well.
  const char* 法杖;
  const char* 飞弹;
  const char* 日志;
};
class DemonicMarket : public Demonic, public ::testing::WithParamInterface<购杖案例> {};

TEST_P(DemonicMarket, BuysItsTiersStaff) {
  const 购杖案例& c = GetParam();
  Unit* u = 赶集(c.境界, c.灵石, c.倾向);
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  if (!*c.法杖) {
    EXPECT_EQ(u->当前武器名称, "暗星法杖");
    return;
  }
  EXPECT_EQ(u->当前武器名称, c.法杖);
  EXPECT_EQ(u->武器路径, std::string(k远程伤害1) + c.飞弹);
  // Guards the front() below, which must not be called on an empty list.
  ASSERT_GT(u->日志记录数组.size(), n);
  // The first new line belongs to the staff; the same visit may go on to buy a robe and write more
  // lines after it.
  EXPECT_EQ(新日志(u, n).front(), c.日志);
}

// 279 stones fall one short of the staff of 280. The lowest tendency buys nothing in 练气 even with
// 1000, but does buy in 金丹.
INSTANTIATE_TEST_SUITE_P(
    Ends, DemonicMarket,
    ::testing::Values(
        购杖案例{"QiLowNever", "练气", "下品法器", 1000, "", "", ""},
        购杖案例{"QiMiddle", "练气", "中品法器", 50, "碧毒法杖", "未定13", "前往坊市后，四处挑选，几经砍价后作价50灵石购买了碧毒法杖"},
        购杖案例{"FoundationTopShort", "筑基", "上品法器", 279, "", "", ""},
        购杖案例{"FoundationTopExact", "筑基", "上品法器", 280, "炎魔法杖", "未定07", "前往坊市后，四处挑选后作价280灵石购买了炎魔法杖"},
        购杖案例{"GoldenLow", "金丹", "下品法器", 800, "业火法杖", "未定06", "前往坊市后，私人交易会上豪掷千金800购买了业火法杖"},
        购杖案例{"NascentTop", "元婴", "上品法器", 3500, "噬魂法杖", "练气02", "前往坊市后，拍卖会上力压群雄作价3500灵石购买了噬魂法杖"},
        购杖案例{"DivineTop", "化神", "上品法器", 4400, "九幽法杖", "筑基01", "前往坊市后，坊市主人推荐了稀世珍宝，作价4400灵石购买了九幽法杖"}),
    [](const auto& i) { return std::string(i.param.名); });

TEST_F(Demonic, AFoundationStaffBoughtWithWindBladeInHandAddsNine) {
  Unit* u = 赶集("练气", 60, "上品法器");
  u->执行行为坊市购物();
  ASSERT_EQ(u->当前武器名称, "风刃法杖");
  u->当前境界 = "筑基";
  u->总灵石 = 280;
  // Read after the realm is changed by hand, so the nine is the net gain of swapping one staff for
  // the other.
  const double atk = u->攻击力;
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, "炎魔法杖");
  EXPECT_EQ(u->攻击力, atk + 9);
  EXPECT_EQ(u->法袍槽, "制式法袍") << "nothing left for the robe";
}

TEST_F(Demonic, TreasureLinesNameTheStonesInEveryRealm) {
  // What a gift contains is rolled, so the test draws until the wanted staff turns up and fails
  // only if sixty draws miss it.
  for (int i = 0; i < 60; ++i) {
    Unit* u = 魔修({float(i % 10) * 25, float(i / 10) * 25});
    u->当前境界 = "金丹";
    u->击毁对象 = spawner->add_child(std::make_unique<礼物标记>("天降法宝"));
    u->获得法器();
    if (u->当前武器名称 == "业火法杖") {
      EXPECT_EQ(正文(u->日志记录数组.back()), "天降灵宝，获得价值800灵石的业火法杖");
      return;
    }
  }
  FAIL() << "no 业火法杖 in sixty gifts";
}

TEST_F(Demonic, ABoughtStaffSurvivesALoad) {
  Unit* u = 赶集("金丹", 1200, "上品法器");
  u->执行行为坊市购物();
  ASSERT_EQ(u->当前武器名称, "天灾法杖");
  存档再读档();
  Unit* back = 第一个修士();
  等待出生(back);
  EXPECT_EQ(back->当前武器名称, "天灾法杖");
  EXPECT_EQ(back->武器路径, std::string(k远程伤害1) + "未定11");
  EXPECT_TRUE(back->武器槽);
  EXPECT_EQ(back->武器图片, "苍梧翠屿图片素材/武器包/法杖/分类2/法杖28");
}

TEST_F(Demonic, TheRestoreOfEachMembersStartStaff) {
  std::vector<std::string> lines;
  // 调试输出 is shared by the whole program and the replacement writes into a local vector. It has to
  // be put back before the test ends, and since the checks in between are EXPECTs, a failing one
  // does not skip that.
  auto keep = game::调试输出;
  game::调试输出 = [&](const std::string& l) { lines.push_back(l); };
  Unit* one = 魔修();
  one->恢复武器();
  // The first member's own starting staff isn't known to the restore, so it reports that and takes
  // a default picture, but the name stays as it was.
  EXPECT_EQ(lines, (std::vector<std::string>{"未知武器名称:暗星法杖，使用默认榆木法杖"}));
  EXPECT_EQ(one->武器图片, "苍梧翠屿图片素材/武器包/法杖/分类2/法杖22");
  EXPECT_EQ(one->当前武器名称, "暗星法杖");
  lines.clear();
  Unit* two = 魔修({40, 0}, game::k07_02号远程魔修预制);
  EXPECT_EQ(two->当前武器名称, "榆木法杖");
  two->恢复武器();
  EXPECT_TRUE(lines.empty());
  // A name from another kind of weapon brings out the second member's fallback, which names a
  // different default staff from the first member's.
  two->当前武器名称 = "流波真解";
  two->恢复武器();
  EXPECT_EQ(lines, (std::vector<std::string>{"未知武器名称:流波真解，使用默认分光法杖"}));
  game::调试输出 = keep;
}

// ---- recruits ------------------------------------------------------------------------------------------------------

TEST_F(Demonic, TheDemonicHallsRecruitOnlyTheTwoMembers) {
  const auto& row = game::招收预制(1, true);
  EXPECT_EQ(row[0], game::k07号远程魔修预制);
  EXPECT_EQ(row[1], game::k07_02号远程魔修预制);
  // The row has room for more than two, and an empty key marks the slot that recruits nobody.
  EXPECT_EQ(row[2], "");
  for (std::string_view k : {row[0], row[1]}) EXPECT_TRUE(eng::PrefabRegistry::instance().has(k)) << k;
}

}  // namespace
}  // namespace unit_test
