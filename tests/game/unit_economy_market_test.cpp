// The market trip: what a cultivator buys by its realm, tendency and purse, what it buys instead, the
// lines it writes, and when the trip does nothing at all.

#include <set>

#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::Unit;

// The tests share one reading of 已购买: the first index is the realm from 练气 at 0, the second the
// slot in the order weapon, robe, boots, ring, and true means the slot is still open.
class Market : public EconomyWorld {
 protected:
  // A unit standing at its market: its target is a building right beside it.
  Unit* 赶集的修士(std::string_view 境界, int64_t 灵石, std::string_view 倾向) {
    Unit* u = 修士();
    auto* stall = spawner->make_child<eng::Node2D>("坊市");
    stall->position = {10, 0};
    // A trip needs a target close by and no enemy near. At 10 units the stall counts as reached;
    // at 25, as a later test shows, it does not.
    u->目标单位 = stall;
    u->附近敌人存在 = false;
    u->当前境界 = std::string(境界);
    u->总灵石 = 灵石;
    u->购物倾向 = std::string(倾向);
    return u;
  }
  static size_t 杂项行数(const std::vector<std::string>& lines, std::string_view 开场) {
    size_t n = 0;
    // A sundry's line goes straight from the opening to 购买了, while a gear line has its price
    // between the two, so gear is not counted here.
    for (const auto& l : lines)
      if (l.starts_with(std::string(开场) + "购买了")) ++n;
    return n;
  }
};

TEST_F(Market, AGoldenCoreWithTwoThousandFiveHundredBuysTheTopTierAndEndsWithNothing) {
  Unit* u = 赶集的修士("金丹", 2500, "上品法器");
  const double atk = u->攻击力, hp = u->血量, max = u->最大血量;
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  // The slots are served in order, each from what the one before left: 2500 - 1200 - 800 - 500 =
  // 0. The ring comes last and finds an empty purse, so its slot stays open.
  EXPECT_EQ(u->总灵石, 0);
  EXPECT_EQ(u->当前武器名称, "\u200B玄元云帛") << "the stored name keeps its zero-width space";
  EXPECT_EQ(u->武器路径, "一次性伤害场景/远程伤害2/范围9");
  EXPECT_EQ(u->法袍槽, "火凤袍");
  EXPECT_EQ(u->法靴槽, "北斗靴");
  EXPECT_EQ(u->戒指槽, "木戒") << "the ring (1200) is out of reach";
  EXPECT_EQ(u->攻击力, atk + 32 - 4);
  // New gear takes the old bonus off before adding its own: the robe brings 80 and the boots 30,
  // so current and maximum health both rise by 110.
  EXPECT_EQ(u->血量, hp + (100 - 20) + (35 - 5));
  EXPECT_EQ(u->最大血量, max + (100 - 20) + (35 - 5));
  EXPECT_FALSE(u->已购买[2][0]);
  EXPECT_FALSE(u->已购买[2][1]);
  EXPECT_FALSE(u->已购买[2][2]);
  EXPECT_TRUE(u->已购买[2][3]);
  EXPECT_EQ(新日志(u, n), (std::vector<std::string>{
                              "前往坊市后，私人交易会上豪掷千金1200灵石购买了\u200B玄元云帛",
                              "前往坊市后，私人交易会上豪掷千金800灵石购买了火凤袍",
                              "前往坊市后，私人交易会上豪掷千金500灵石购买了北斗靴",
                          }));
  EXPECT_EQ(u->节点.头顶图标->图标名, "购物");

  // The realm's slots are closed and the ring is still too dear: a second trip buys nothing.
  u->总灵石 = 100;
  const size_t m = u->日志记录数组.size();
  u->执行行为坊市购物();
  EXPECT_EQ(u->日志记录数组.size(), m);
  EXPECT_EQ(u->总灵石, 100);
  EXPECT_EQ(u->攻击力, atk + 28);
}

// Every irregular price word, as its purchase line reads.
struct 价词案例 {
  const char* 名;
  const char* 境界;
  const char* 倾向;
  int64_t 灵石;     // enough for every slot before the one the line is about
  const char* 日志;
};
class PriceWords : public Market, public ::testing::WithParamInterface<价词案例> {};

TEST_P(PriceWords, AsTheMarketWritesThem) {
  Unit* u = 赶集的修士(GetParam().境界, GetParam().灵石, GetParam().倾向);
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  const auto lines = 新日志(u, n);
  // The slots before the tested one write their lines first, so the expected line is searched for
  // among all the new ones.
  EXPECT_TRUE(含(lines, GetParam().日志)) << (lines.empty() ? "" : lines[0]);
}

// Each purse is the sum of the prices up to the tested slot. For YuanYingBoots, 3400 goes to the
// book and 2400 to the robe, which leaves exactly 1800 for the boots. The wording differs from
// item to item and is compared literally, so it must not be evened out.
INSTANTIATE_TEST_SUITE_P(
    Lines, PriceWords,
    ::testing::Values(
        价词案例{"LianQiBook", "练气", "中品法器", 50, "前往坊市后，四处挑选，几经砍价后花费灵石50购买了沉石玉简"},
        价词案例{"LianQiRobe", "练气", "上品法器", 60 + 55, "前往坊市后，四处挑选，几经砍价后作价55灵石购买了云纹袍"},
        价词案例{"ZhuJiBoots", "筑基", "下品法器", 200 + 150 + 100, "前往坊市后，四处挑选后作价100灵石购买了遁地靴"},
        价词案例{"JinDanRobe", "金丹", "下品法器", 800 + 600, "前往坊市后，私人交易会上豪掷千金600灵石购买了雷纹袍"},
        价词案例{"YuanYingBook", "元婴", "中品法器", 3400, "前往坊市后，拍卖会上力压群雄花费灵石3400购买了乾元道典"},
        价词案例{"YuanYingRobe", "元婴", "下品法器", 3200 + 2300, "前往坊市后，拍卖会上力压群雄作价2300灵石购买了星辉袍"},
        价词案例{"YuanYingBoots", "元婴", "中品法器", 3400 + 2400 + 1800, "前往坊市后，拍卖会上力压群雄1800灵石购买了八荒靴"},
        价词案例{"HuaShenLowBook", "化神", "下品法器", 3500,
                 "前往坊市后，坊市主人推荐了稀世珍宝，花费灵石3500购买了太乙青皇仙箓"},
        价词案例{"HuaShenMidBook", "化神", "中品法器", 4200,
                 "前往坊市后，坊市主人推荐了稀世珍宝，花费4200灵石购买了焚天灵卷"},
        价词案例{"HuaShenBoots", "化神", "上品法器", 4400 + 3700 + 2400, "前往坊市后，坊市主人推荐了稀世珍宝，作价2400灵石购买了天罡履"}),
    [](const auto& i) { return std::string(i.param.名); });

TEST_F(Market, ANewLianQiUnitCanAffordOnlySundries) {
  Unit* u = 赶集的修士("练气", 10, "中品法器");
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  const auto lines = 新日志(u, n);
  EXPECT_EQ(杂项行数(lines, "前往坊市后，四处挑选，几经砍价后"), 3u) << "weapon, robe and boots each a sundry";
  // A sundry costs 1 or 2 here, so three of them leave between 4 and 7 of the 10 stones.
  EXPECT_GE(u->总灵石, 10 - 3 * 2);
  EXPECT_LE(u->总灵石, 10 - 3 * 1);
  EXPECT_TRUE(std::find(game::练气杂项列表.begin(), game::练气杂项列表.end(), u->选中物品) != game::练气杂项列表.end());
  EXPECT_EQ(u->当前武器名称, "流波真解");
  EXPECT_EQ(u->戒指槽, "木戒");
  // A sundry closes no slot: the gear of this realm can still be bought once the purse allows it.
  for (bool open : u->已购买[0]) EXPECT_TRUE(open);
}

TEST_F(Market, TheLowTierAtLianQiBuysSundriesHoweverFullThePurse) {
  Unit* u = 赶集的修士("练气", 1000, "下品法器");
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  EXPECT_EQ(杂项行数(新日志(u, n), "前往坊市后，四处挑选，几经砍价后"), 3u);
  EXPECT_TRUE(u->已购买[0][0] && u->已购买[0][1] && u->已购买[0][2]);
  // The ring is bought in the same trip, so after the three sundries its slot is the only one to
  // close.
  EXPECT_FALSE(u->已购买[0][3]) << "the ring ignores the tendency";
  EXPECT_TRUE(std::find(game::修仙戒指列表.begin(), game::修仙戒指列表.end(), u->戒指槽) != game::修仙戒指列表.end());
  // The ring's health bonus is drawn and not fixed, so only its range can be checked.
  EXPECT_GE(u->戒指血量加成, 2);
  EXPECT_LE(u->戒指血量加成, 4);
}

TEST_F(Market, APurseExactlyThePriceBuys) {
  // The purse equals the price of 碧华宝卷. If the price had to be less than the purse, the unit would
  // leave without the book.
  Unit* u = 赶集的修士("筑基", 240, "中品法器");
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, "碧华宝卷");
  EXPECT_EQ(u->武器攻击力值, 14);
}

TEST_F(Market, ABoughtRingSendsTheUnitToTheSundries) {
  Unit* u = 赶集的修士("筑基", 1000, "上品法器");
  u->已购买[1] = {false, false, false, false};
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  // With all four slots closed, only the ring slot falls back to a sundry. The closed weapon, robe
  // and boots add nothing, hence one line and not four.
  EXPECT_EQ(杂项行数(新日志(u, n), "前往坊市后，四处挑选后"), 1u);
  EXPECT_LT(u->总灵石, 1000);
  // One sundry at this realm costs between 1 and 4 stones.
  EXPECT_GE(u->总灵石, 996);
}

TEST_F(Market, ATwoStonePurseBuysNoSundryButMaySighAnyway) {
  Unit* u = 赶集的修士("练气", 2, "中品法器");
  int sighs = 0;
  const std::set<std::string_view> lines(game::囊中羞涩表达.begin(), game::囊中羞涩表达.end());
  for (int i = 0; i < 200; ++i) {
    const size_t n = u->日志记录数组.size();
    // The sundry step is called directly, without the rest of the trip. A purse of 2 is below what
    // it asks for, even though a sundry costs no more than that.
    u->练气期购买杂项();
    const auto added = 新日志(u, n);
    ASSERT_LE(added.size(), 1u);
    if (!added.empty()) {
      EXPECT_TRUE(lines.count(added[0])) << added[0];
      ++sighs;
    }
  }
  EXPECT_EQ(u->总灵石, 2);
  // At even odds 200 calls give about 100 sighs with a spread of about 7, so the bounds lie some
  // four spreads away on either side.
  EXPECT_GT(sighs, 70) << "about half the time";
  EXPECT_LT(sighs, 130);
}

TEST_F(Market, AtDuJieTheTripOnlyShowsItsIcon) {
  Unit* u = 赶集的修士("渡劫", 100000, "上品法器");
  const size_t n = u->日志记录数组.size();
  u->执行行为坊市购物();
  // The icon is set before the realm decides what can be bought, so it shows even on a trip
  // without a purchase.
  EXPECT_EQ(u->节点.头顶图标->图标名, "购物");
  EXPECT_EQ(u->日志记录数组.size(), n);
  EXPECT_EQ(u->总灵石, 100000);
}

TEST_F(Market, AwayFromTheMarketOrWithAnEnemyNearNothingHappens) {
  struct 情形 {
    const char* 名;
    Vec2 摊位;
    bool 有敌人;
    bool 有目标;
  };
  for (const 情形& c : {情形{"TooFar", {25, 0}, false, true}, 情形{"EnemyNear", {10, 0}, true, true},
                        情形{"NoTarget", {10, 0}, false, false}}) {
    Unit* u = 赶集的修士("筑基", 5000, "上品法器");
    u->目标单位.get()->position = c.摊位;
    u->附近敌人存在 = c.有敌人;
    // The stall is moved through the target above, so the target may be cleared only after that.
    if (!c.有目标) u->目标单位.reset();
    const size_t n = u->日志记录数组.size();
    u->执行行为坊市购物();
    EXPECT_EQ(u->日志记录数组.size(), n) << c.名;
    EXPECT_EQ(u->总灵石, 5000) << c.名;
    // The empty icon shows that distance, enemy and target are checked before anything else in the
    // trip, unlike the realm.
    EXPECT_EQ(u->节点.头顶图标->图标名, "") << c.名 << ": not even the icon";
  }
}

// The greedy tendency of some schools, "上级法器", names no tier: it buys no weapon, robe or boots.
TEST_F(Market, ATendencyThatNamesNoTierBuysOnlySundriesAndRings) {
  // 5000 stones would pay for all the gear of this realm, so it is the tendency and not the purse
  // that holds back the weapon, robe and boots.
  Unit* u = 赶集的修士("筑基", 5000, "上级法器");
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, "流波真解");
  EXPECT_EQ(u->法袍槽, "制式法袍");
  EXPECT_EQ(u->法靴槽, "制式法靴");
  EXPECT_FALSE(u->已购买[1][3]) << "the ring is bought all the same";
}

TEST_F(Market, TheTendencyIsDrawnOnlyWhileItIsNotFrozen) {
  Unit* u = 修士();
  std::map<std::string, int> seen;
  for (int i = 0; i < 400; ++i) {
    u->随机购物倾向属性();
    ++seen[u->购物倾向];
  }
  EXPECT_EQ(seen.size(), 3u);
  // Half of 400 draws is about 200, and the other two tiers share the rest, so neither should
  // catch up with 下品.
  EXPECT_GT(seen["下品法器"], seen["上品法器"]) << "下品 takes half the draws";
  u->购物倾向 = "上品法器";
  // False is the frozen state, although the name reads the other way round: the tendency is drawn
  // only while the flag is true.
  u->购物倾向已选择 = false;
  // More than half of free draws would give something other than 上品, so 20 of them leaving it
  // unchanged by luck is less likely than one in a million.
  for (int i = 0; i < 20; ++i) u->随机购物倾向属性();
  EXPECT_EQ(u->购物倾向, "上品法器");
}

}  // namespace
}  // namespace unit_test
