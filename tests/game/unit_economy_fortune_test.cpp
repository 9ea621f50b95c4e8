// Fortune from destroyed gifts: which gift gives what, how often, and the life-log lines; and the
// whole road from a cast at a gift to its effect.

#include "game/assembly/spawner.h"
#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::Unit;

// Most tests use 机缘 to apply a gift of a named group at once. The last two place a real pickup and
// step frames until its effect arrives.
class Fortune : public EconomyWorld {};

TEST_F(Fortune, ThreeIronsAtLianQiThenTheSharedTierIsFullAtZhuJi) {
  Unit* u = 修士();
  const double before = u->攻击力;
  for (int i = 0; i < 3; ++i) {
    const size_t n = u->日志记录数组.size();
    机缘(u, "陨铁");
    EXPECT_EQ(u->攻击力, before + i + 1);
    EXPECT_EQ(新日志(u, n), std::vector<std::string>{"以丹火淬炼陨铁精华，本命法宝灵光大盛，攻击力+1"});
  }
  u->当前境界 = "筑基";
  const size_t n = u->日志记录数组.size();
  机缘(u, "陨铁");
  EXPECT_EQ(u->攻击力, before + 3) << "练气 and 筑基 share the uses of 低";
  EXPECT_EQ(新日志(u, n), std::vector<std::string>{"法器已达承载极限，法器无法再融入更多陨铁精华"});
  EXPECT_EQ(u->陨铁上限.at("低"), 3);

  // Each tier counts its own uses, so the full 低 does not block 中. One iron gives 1 in the first
  // tier and 4 in this one, which puts the attack 3 + 4 = 7 above the start.
  u->当前境界 = "金丹";
  机缘(u, "陨铁");
  EXPECT_EQ(u->攻击力, before + 3 + 4) << "金丹 opens the tier 中";
}

TEST_F(Fortune, TheFourthBreakthroughPillOnlyPoisonsAndTheCountSurvivesALoad) {
  Unit* u = 修士();
  for (int i = 0; i < 3; ++i) 机缘(u, "破阶丹");
  // Each pill adds 4, so three give 12. The fourth writes a line but moves neither this bonus nor
  // the poison count.
  EXPECT_EQ(u->破阶丹加成, 12);
  const size_t n = u->日志记录数组.size();
  机缘(u, "破阶丹");
  EXPECT_EQ(新日志(u, n), std::vector<std::string>{"丹毒已深，经脉淤塞，再服此丹竟如泥牛入海，不见半分波澜。"});
  EXPECT_EQ(u->破阶丹丹毒, 3);
  EXPECT_EQ(u->破阶丹加成, 12);

  // The unit is looked up again after the load and the old pointer is not touched any more. The
  // poison count is what refuses further pills, so it has to come back as 3 or a load would open
  // three more.
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->破阶丹丹毒, 3);
}

struct 矿案例 {
  const char* 名;
  const char* 组;
  int64_t 上缴, 囊中;
  const char* 日志;
};
class Ores : public Fortune, public ::testing::WithParamInterface<矿案例> {};

TEST_P(Ores, PayTheSectAndThePurse) {
  Unit* u = 修士();
  const int64_t purse = u->总灵石, tithe = u->上缴灵石;
  const size_t n = u->日志记录数组.size();
  机缘(u, GetParam().组);
  // The unit may already own stones, so the case's amounts are compared with the change and not
  // with the total.
  EXPECT_EQ(u->上缴灵石 - tithe, GetParam().上缴);
  EXPECT_EQ(u->总灵石 - purse, GetParam().囊中);
  EXPECT_EQ(新日志(u, n), std::vector<std::string>{GetParam().日志});
}

// The two amounts add up to the yield named in the line, 80 + 80 = 160 and 120 + 0 = 120, so
// numbers and text have to change together. The first field is plain ASCII because it becomes the
// test name.
INSTANTIATE_TEST_SUITE_P(
    Gifts, Ores,
    ::testing::Values(矿案例{"XuanTie", "玄铁矿", 80, 80,
                             "于玄铁矿脉采得灵矿，炼化得160灵石，其中80灵石的玄铁上缴宗门执事，80灵石自留囊中。"},
                      矿案例{"GengJin", "庚金矿", 120, 0, "于庚金矿脉采得精矿，炼化得120灵石，尽数上缴宗门宗门执事。"}),
    [](const auto& i) { return std::string(i.param.名); });

TEST_F(Fortune, AHealthManualIsTakenOncePerRealm) {
  Unit* u = 修士();
  // Health starts below the maximum so that both gains can be seen: the manual lifts 30 to 35 and
  // 75 to 80.
  u->血量 = 30;
  u->最大血量 = 75;
  机缘(u, "生生造化功");
  EXPECT_EQ(u->血量, 35);
  EXPECT_EQ(u->最大血量, 80);
  EXPECT_EQ(日志(u).back(), "天道赐福，获得上古流传的生生造化功法（练气篇），修炼初步感悟生命法则,血量+5");
  机缘(u, "生生造化功");
  EXPECT_EQ(u->血量, 35);
  EXPECT_EQ(日志(u).back(), "生生造化功已达当前境界上限，需突破瓶颈方能更进一步");
  // The use is recorded for each realm, so a new realm opens the same manual again, here with 10:
  // 80 becomes 90.
  u->当前境界 = "筑基";
  机缘(u, "生生造化功");
  EXPECT_EQ(u->最大血量, 90);
}

TEST_F(Fortune, TheOtherManualsWriteTheirGainWithoutASeparator) {
  Unit* u = 修士();
  const double hp = u->最大血量, range = u->攻击范围;
  机缘(u, "万象金身");
  EXPECT_EQ(日志(u).back(), "天道赐福，得传金刚不坏神功（练气篇），初炼金身，刀枪难入护甲+3");
  EXPECT_EQ(u->最大血量, hp + 3);
  机缘(u, "流光遁术");
  EXPECT_EQ(日志(u).back(), "天道赐福，获得流光遁术（练气篇），初步掌握身法，步履轻盈遁术+1");
  EXPECT_EQ(u->攻击范围, range + 1);
  // The key is the manual's name, an underscore and the realm. A load keeps only keys of this form
  // that the game knows.
  EXPECT_TRUE(u->功法触发记录.at("万象金身_练气"));
  EXPECT_TRUE(u->功法触发记录.at("流光遁术_练气"));
}

TEST_F(Fortune, AQiPillAboveZhuJiOnlyRefuses) {
  Unit* u = 修士();
  u->当前境界 = "金丹";
  const int64_t level = u->修为;
  机缘(u, "聚气丹");
  EXPECT_EQ(u->修为, level);
  EXPECT_EQ(日志(u).back(), "道法高深，机缘虽至，初阶丹药入体却如石沉大海，再无进境。");

  // A refusal leaves no mark on the unit: back at a lower realm, the same pill gives its 500.
  u->当前境界 = "筑基";
  机缘(u, "聚气丹");
  EXPECT_EQ(u->修为, level + 500);
}

TEST_F(Fortune, AtDuJieOnlyThePillsTheSutraAndTheOresAct) {
  Unit* u = 修士();
  u->当前境界 = "渡劫";
  const double atk = u->攻击力, hp = u->最大血量, range = u->攻击范围;
  const size_t n = u->日志记录数组.size();
  // These four have no effect at this realm and stay silent, while a refused pill further down
  // does write a line.
  for (const char* g : {"陨铁", "生生造化功", "万象金身", "流光遁术"}) 机缘(u, g);
  EXPECT_EQ(u->日志记录数组.size(), n) << "nothing is logged";
  EXPECT_EQ(u->攻击力, atk);
  EXPECT_EQ(u->最大血量, hp);
  EXPECT_EQ(u->攻击范围, range);
  机缘(u, "聚气丹");
  EXPECT_EQ(日志(u).back(), "道法高深，机缘虽至，初阶丹药入体却如石沉大海，再无进境。");
  机缘(u, "筑基丹");
  EXPECT_EQ(u->灵根突破次数, 3);
  EXPECT_EQ(日志(u).back(), "吸收筑基丹精华,药力流转，境界松动");
}

TEST_F(Fortune, OneSuccessfulWashingInALifeThenEverySutraIsRefused) {
  Unit* u = 修士();
  u->资质 = 18;
  u->单位灵根 = "五灵根";
  int tries = 0;
  // At one success in ten, 500 failures in a row are practically impossible. The cap makes a wash
  // that never succeeds end in the assertion below instead of an endless loop.
  while (!u->已洗髓 && tries < 500) {
    机缘(u, "洗髓经");
    ++tries;
  }
  ASSERT_TRUE(u->已洗髓) << "one sutra in ten succeeds";
  // This holds only for the seeded sequence, so a new random draw made earlier in the run can
  // break it without any fault in the sutra.
  EXPECT_GT(tries, 1) << "seeded: the first sutra fails";
  EXPECT_EQ(u->资质, 24);
  EXPECT_EQ(u->单位灵根, "四灵根");
  EXPECT_EQ(日志(u).back(), "天道赐福，洗髓经洗去一条杂质灵根，从五灵根进化为四灵根，灵气吸收效率大增");
  for (int i = 0; i < 20; ++i) {
    机缘(u, "洗髓经");
    EXPECT_EQ(日志(u).back(), "灵根已洗炼至当前极限，无法继续净化灵根");
  }
  EXPECT_EQ(u->资质, 24);
}

TEST_F(Fortune, ARareRootKeepsDrawingAndStaysUnwashed) {
  Unit* u = 修士();
  u->资质 = 105;
  u->单位灵根 = "冰灵根";
  int lines = 0;
  for (int i = 0; i < 200; ++i) {
    机缘(u, "洗髓经");
    // About 20 of the 200 sutras should write this line, and the bounds are wide around that. Only
    // the last line is read, so the count relies on a failed sutra writing a line of its own;
    // otherwise one hit would be counted again on every later turn.
    if (日志(u).back() == "天灵根已达灵根极致，洗髓经已无法继续提升灵根品质") ++lines;
  }
  EXPECT_GT(lines, 5);
  EXPECT_LT(lines, 50);
  EXPECT_FALSE(u->已洗髓);
  EXPECT_EQ(u->单位灵根, "冰灵根");
  EXPECT_EQ(u->资质, 105);
}

TEST_F(Fortune, AGoneOrPlainTargetGivesNothing) {
  Unit* u = 修士();
  const size_t n = u->日志记录数组.size();
  u->攻击目标.reset();
  u->获得机缘();
  spawner->remove_child(礼物(u, "陨铁"));  // gone before the report
  u->获得机缘();
  // A monster is a living target but no gift. Together with the empty target and the removed gift
  // it covers the three ways to end up with nothing.
  木人* monster = 放木人({30, 0});
  u->攻击目标 = monster;
  u->获得机缘();
  EXPECT_EQ(u->日志记录数组.size(), n);
}

// The whole road: the unit finds the gift, casts at it, the gift vanishes, and the report of the
// nameless victim brings the effect.
TEST_F(Fortune, CastingAtABreakthroughPillGivesItsEffect) {
  Unit* u = 修士();
  game::拾取物* pill = 放拾取物(game::k破阶丹预制, {40, 0});
  ASSERT_TRUE(pill);
  // The pickup is freed during the loop, so the raw pointer must not be used afterwards. The Ref
  // turns empty instead and can be asked.
  eng::Ref<game::拾取物> ref(pill);
  // Up to six seconds of frames are allowed for the walk and the cast. The loop ends with the
  // effect, and running out of time shows up in the checks below.
  for (int i = 0; i < 60 * 6 && u->破阶丹丹毒 == 0; ++i) tree->step(1.0 / 60);
  EXPECT_EQ(u->破阶丹丹毒, 1);
  EXPECT_EQ(u->破阶丹加成, 4);
  EXPECT_TRUE(含(日志(u), "偶得破阶丹一枚，丹入腹中，药力化作澎湃灵力，修为壁垒顿有松动之意。突破成功率+4"));
  EXPECT_FALSE(ref.get()) << "the pill is gone";
}

// The foundation pill the toolbar drops is a gift like the others: the unit goes for it, and it
// counts as three tries at 筑基.
TEST_F(Fortune, TheToolbarsFoundationPillIsSoughtAndCountsThreeTries) {
  Unit* u = 修士();
  const game::生成条目* e = game::查找生成条目(19);
  ASSERT_TRUE(e);
  game::拾取物* pill = 放拾取物(e->预制体[0], {40, 0});
  ASSERT_TRUE(pill);
  // The effect goes by group name, so this is checked first to tell a wrong prefab from a unit
  // that never went for the pill.
  ASSERT_TRUE(pill->is_in_group("筑基丹"));
  eng::Ref<game::拾取物> ref(pill);
  const int tries = u->灵根突破次数;
  for (int i = 0; i < 60 * 6 && u->灵根突破次数 == tries; ++i) tree->step(1.0 / 60);
  EXPECT_EQ(u->灵根突破次数, tries + 3);
  EXPECT_TRUE(含(日志(u), "吸收筑基丹精华,药力流转，境界松动"));
  EXPECT_FALSE(ref.get()) << "the pill is gone";
}

}  // namespace
}  // namespace unit_test
