// The area robbers and what every robber shares: birth values, groups and their book after a load, the
// blast that spares robbers, the pay of a kill, the book table and its lines, the ores, the living by
// robbery and the news of a breakthrough that names no sect.

#include <array>

#include "game/units/market.h"
#include "tests/game/unit_robber_world.h"

namespace unit_test {
namespace {

using game::Unit;

// Both members run through the same birth checks in the first test, so a value that differed
// between them would show under its own key in the trace.
constexpr std::array<std::string_view, 2> k两员 = {game::k05号范围劫修预制, game::k05_02号范围劫修预制};

TEST_F(RobberWorld, AreaRobbersAreBornAsRobbers) {
  for (std::string_view key : k两员) {
    // The ranking keeps growing across the loop, so its size before the birth is the index of this
    // unit's own first report.
    const size_t reports = ranking->条目们.size();
    Unit* u = 劫修(key);
    SCOPED_TRACE(std::string(key));
    EXPECT_DOUBLE_EQ(u->攻击力, 12);
    EXPECT_DOUBLE_EQ(u->血量, 70);
    EXPECT_DOUBLE_EQ(u->最大血量, 70);
    EXPECT_EQ(u->总灵石, 10);
    EXPECT_EQ(u->当前武器名称, "土布云帛");
    EXPECT_EQ(u->武器路径, "一次性伤害场景/远程伤害2/范围1");
    EXPECT_EQ(u->当前门派, "劫修");
    EXPECT_EQ(u->目前职位, "劫修");
    EXPECT_TRUE(u->成为散修);
    EXPECT_EQ(u->炸弹单位当前势力单位, "劫修");
    EXPECT_EQ(u->破阶丹加成, 4);
    EXPECT_DOUBLE_EQ(u->攻击范围, 90);
    EXPECT_EQ(分组(*u), k三组);
    EXPECT_GE(u->寿命上限, 80);
    EXPECT_LE(u->寿命上限, 100);
    ASSERT_FALSE(日志(*u).empty());
    EXPECT_EQ(日志(*u).front(), "开启了修仙之路");
    ASSERT_GT(ranking->条目们.size(), reports);
    // That is 53 plus the aptitude. The attack of 12 and health of 70 checked above would make it
    // 82 plus the aptitude, so a report sent after the gear went on fails here.
    EXPECT_DOUBLE_EQ(ranking->条目们[reports].战力, 8 + 45 + u->资质) << "reported before the gear";
    EXPECT_EQ(ranking->条目们[reports].门派, "劫修");
  }
  // Each member wears its own packs.
  EXPECT_EQ(劫修(k两员[0])->选择的皮肤包.待机.rfind("苍梧翠屿图片素材/新人物素材/4号人物素材/型号1/", 0), 0u);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(劫修(k两员[1])->选择的皮肤包.移动.rfind("单位图包/人物04/", 0), 0u);
  EXPECT_NE(劫修(k两员[1])->选择的皮肤包.移动.find("/走路/npc4-Sheet (3).png"), std::string::npos);
}

TEST_F(RobberWorld, FactionTicksLeaveARobberAsItWas) {
  Unit* u = 劫修(k两员[0]);
  // Ten rounds make a repeated bonus visible: 4 added on each call would end at 52 instead of 16.
  for (int i = 0; i < 10; ++i) {
    u->_on_确认组_timeout();
    u->_on_初始化属性_timeout();
  }
  EXPECT_EQ(u->单位当前势力, "");
  EXPECT_EQ(u->炸弹单位当前势力单位, "劫修");
  EXPECT_EQ(u->炸弹单位当前势力建筑, "");
  EXPECT_DOUBLE_EQ(u->攻击力, 16) << "the weapon bonus once in a life: 12 then 16";
}

TEST_F(RobberWorld, ItsBlastSparesRobbersAndHitsTheRest) {
  Unit* a = 劫修(k两员[0], {0, 0});
  Unit* b = 劫修(k两员[1], {60, 0});
  // The dummy shares the second robber's point, so distance can't decide between them; only the
  // rule about robbers can. At 60 it is also inside the attack range of 90.
  木人* dummy = 放木人({60, 0});
  a->缓存时间 = 0;
  a->find_target();
  ASSERT_EQ(a->目标单位.get(), dummy) << "the other robber is no target";
  const double hp = b->血量;
  // Two seconds of frames at most, ending with the first hit, so a blast that never comes fails
  // the check below instead of hanging the test.
  for (int i = 0; i < 120 && dummy->受击次数 == 0; ++i) {
    a->move(1.0 / 60);
    tree->step(1.0 / 60);
  }
  EXPECT_GE(dummy->受击次数, 1);
  // The blast went off where this robber stands too, so unchanged health means it was spared and
  // not merely missed.
  EXPECT_DOUBLE_EQ(b->血量, hp);
}

TEST_F(RobberWorld, AKillPaysAQuarterOfTheNamedVictimsStones) {
  Unit* u = 劫修(k两员[0]);
  struct 案 {
    int64_t 报 , 得;
  };
  // A quarter rounded down: 10 pays 2, 400 pays 100, and 3 pays 0 but still writes its line.
  for (案 c : {案{10, 2}, 案{3, 0}, 案{400, 100}}) {
    // A fresh target for each case, because the call clears it and the check below must see that
    // happen each time.
    u->目标单位 = 放木人({30, 0});
    const int64_t before = u->总灵石;
    u->_on_炸弹_敌人被击败("王二", c.报);
    EXPECT_EQ(u->总灵石 - before, c.得);
    EXPECT_EQ(日志(*u).back(), "击败敌人 王二 获得" + std::to_string(c.得) + "块灵石");
    EXPECT_EQ(u->目标单位.get(), nullptr);
    EXPECT_EQ(u->当前状态, game::状态组::攻击结束);
  }
}

// ---- the books ------------------------------------------------------------------------------------------

struct 书案 {
  int 境界;
  const char* 倾向;
  int64_t 灵石;
  const char* 书;  // "" buys none
  int 加成;
  const char* 日志;
  std::string_view 爆破;
};

class RobberBooks : public RobberWorld, public ::testing::WithParamInterface<书案> {};

TEST_P(RobberBooks, TheMarketSellsTheRealmsBookOfTheTendency) {
  const 书案& c = GetParam();
  Unit* u = 劫修(k两员[0]);
  设境界(*u, c.境界);
  u->购物倾向 = c.倾向;
  u->总灵石 = c.灵石;
  // Read after the realm is set, so that the difference below comes from the purchase alone.
  const double 攻击 = u->攻击力;
  u->执行行为坊市购物();
  // An empty name marks a row where nothing may be bought; its bonus, line and blast path are then
  // not looked at.
  if (*c.书) {
    EXPECT_EQ(u->当前武器名称, c.书);
    EXPECT_EQ(u->武器攻击力值, c.加成);
    // The new bonus takes the place of the 4 worn before: a book of 5 raises the attack by 1, one
    // of 105 by 101.
    EXPECT_DOUBLE_EQ(u->攻击力, 攻击 + c.加成 - 4);
    EXPECT_EQ(u->武器路径, c.爆破);
    // Entry 0 is the birth line, so the purchase must be the very next thing written.
    EXPECT_EQ(日志(*u)[1], c.日志);
  } else {
    EXPECT_EQ(u->当前武器名称, "土布云帛");
    EXPECT_DOUBLE_EQ(u->攻击力, 攻击);
  }
}

// The rows sit on the edges of the table: 60 stones buy the book of 60 and 59 buy nothing. In
// realm 0 the lowest tendency buys nothing even with 1000, while in realm 2 it buys for 800.
INSTANTIATE_TEST_SUITE_P(
    Ends, RobberBooks,
    ::testing::Values(
        书案{0, "中品法器", 50, "火炼真解", 5, "前往坊市后，四处挑选，几经砍价后作价50灵石购买了火炼真解",
             "一次性伤害场景/远程伤害2/范围2"},
        书案{0, "上品法器", 60, "水浸玉简", 6, "前往坊市后，四处挑选，几经砍价后作60价灵石购买了水浸玉简",
             "一次性伤害场景/远程伤害2/范围3"},
        书案{0, "上品法器", 59, "", 0, "", ""},
        书案{0, "下品法器", 1000, "", 0, "", ""},
        书案{2, "下品法器", 800, "元磁灵卷", 22, "前往坊市后，私人交易会上豪掷千金800购买了元磁灵卷",
             "一次性伤害场景/远程伤害2/范围7"},
        书案{4, "上品法器", 4400, "太初玉简", 105, "前往坊市后，坊市主人推荐了稀世珍宝，作价4400灵石购买了太初玉简",
             "一次性伤害场景/远程伤害2/范围13"}),
    [](const auto& i) { return "Case" + std::to_string(i.index); });

TEST_F(RobberWorld, ABoughtBookSurvivesASaveAndLoad) {
  Unit* u = 劫修(k两员[1]);
  设境界(*u, game::k筑基);
  u->购物倾向 = "中品法器";
  u->总灵石 = 240;
  u->执行行为坊市购物();
  ASSERT_EQ(u->当前武器名称, "青云云帛");
  const double 攻击 = u->攻击力;
  const std::string 名 = u->角色名;
  // Different from the 4 of birth, so a load that merely ran the birth again would be noticed.
  u->破阶丹加成 = 8;
  存档再读档();
  // From here on the checks use the unit found after the load; what they need from the old one was
  // copied beforehand.
  Unit* back = 第一个修士();
  ASSERT_NE(back, nullptr);
  等待出生(back);
  EXPECT_EQ(back->角色名, 名);
  EXPECT_EQ(back->当前武器名称, "青云云帛");
  EXPECT_EQ(back->武器路径, "一次性伤害场景/远程伤害2/范围5") << "a robber's own book passes the save check";
  EXPECT_TRUE(back->武器槽);
  // Equal attack shows that putting the book back in the hand does not add its bonus a second
  // time.
  EXPECT_DOUBLE_EQ(back->攻击力, 攻击);
  EXPECT_EQ(back->武器图片, "苍梧翠屿图片素材/武器包/书/分类2/书26");
  EXPECT_EQ(back->破阶丹加成, 8) << "the pill bonus is saved";
  EXPECT_EQ(分组(*back), k三组);
}

TEST_F(RobberWorld, AGiftBookWritesItsPurchaseLineAndCostsNothing) {
  Unit* u = 劫修(k两员[0]);
  设境界(*u, game::k金丹);
  const int64_t purse = u->总灵石;
  机缘(u, "天降法宝");
  EXPECT_EQ(u->总灵石, purse);
  const std::string line = 日志(*u).back();
  // The gift may end as a book or be sold, so both outcomes are accepted and each must have its
  // own line. The purse stays the same either way.
  const bool 书 = u->当前武器名称 != "土布云帛";
  if (书) EXPECT_EQ(line.rfind("前往坊市后，私人交易会上豪掷千金", 0), 0u) << line << " / " << u->当前武器名称;
  else EXPECT_EQ(line, "天降灵宝，获得后变卖至坊市");
  // A gift leaves the realm's purchase flag unset, although its line reads like a purchase.
  EXPECT_EQ(u->已购买[game::k金丹][0], false);
}

// ---- what every robber shares -------------------------------------------------------------------------------

TEST_F(RobberWorld, OresGoToTheRobbersOwnPurse) {
  Unit* u = 劫修(k两员[0]);
  const int64_t purse = u->总灵石;
  机缘(u, "玄铁矿");
  EXPECT_EQ(u->总灵石, purse + 240);
  EXPECT_EQ(日志(*u).back(), "于玄铁矿脉采得灵矿，炼化得240灵石。");
  机缘(u, "庚金矿");
  // Measured from the same starting purse: 240 from the first ore plus 120 from the second.
  EXPECT_EQ(u->总灵石, purse + 360);
  EXPECT_EQ(日志(*u).back(), "于庚金矿脉采得精矿，炼化得120灵石。");
  EXPECT_EQ(u->上缴灵石, 0);
}

TEST_F(RobberWorld, RobberyPaysByRealm) {
  struct 行 {
    int 境界;
    int64_t 灵石;
    const char* 状态;
    const char* 日志;
  };
  const 行 rows[] = {
      {0, 20, "劫掠中", "劫掠得手，获得灵石20"},     {1, 40, "杀人夺宝", "袭杀修士，夺得灵石40"},
      {2, 80, "截杀夺宝", "半路截杀，收获灵石80"},   {3, 160, "洗劫资源", "攻破据点，掠得灵石160"},
      {4, 320, "镇压掠夺", "镇压一方，收缴灵石320"},
  };
  for (const 行& r : rows) {
    // A new unit for each realm, 100 apart, so no row inherits stones or log lines from the one
    // before. The pay doubles with each realm, from 20 up to 320.
    Unit* u = 劫修(k两员[0], {float(100 * r.境界), 300});
    设境界(*u, r.境界);
    const int64_t purse = u->总灵石;
    u->附近敌人存在 = false;
    u->行为散修谋生();
    EXPECT_EQ(u->总灵石 - purse, r.灵石) << r.境界;
    EXPECT_EQ(u->正在行为, r.状态);
    EXPECT_EQ(日志(*u).back(), r.日志);
    EXPECT_EQ(u->上缴灵石, 0);
    if (r.境界 == game::k筑基) {
      EXPECT_EQ(u->节点.头顶图标->图标名, "种田");
      EXPECT_FLOAT_EQ(u->节点.头顶图标->scale.x, 0.35f);
    }
  }
}

TEST_F(RobberWorld, TheWanderAlwaysWritesItsOneLine) {
  Unit* u = 劫修(k两员[0]);
  for (int i = 0; i < 5; ++i) u->行为随机移动();
  for (const std::string& l : 日志(*u)) {
    if (l == "开启了修仙之路") continue;
    EXPECT_EQ(l, "四处搜寻修炼资源");
  }
  EXPECT_EQ(u->正在行为, "正在游玩");
}

TEST_F(RobberWorld, ABreakthroughMakesRobberyNewsWithoutASect) {
  const std::array<std::string, 4> 模板 = {"【%】强夺灵脉一气，硬生生将法力压缩，终成劫丹！",
                                          "%不愿苦熬岁月，半道劫掠灵物，险之又险踏入金丹！",
                                          "【%】于厮杀中悟道，借敌手精气，一举凝结金丹！",
                                          "灵气不足便夺天地，【%】以此狠辣手段，终证金丹大道！"};
  Unit* u = 劫修(k两员[0]);
  设境界(*u, game::k筑基);
  u->资质 = 106;  // always passes 金丹
  u->性格 = "勇敢";
  u->修为 = 3001;
  u->突破为金丹();
  ASSERT_EQ(u->当前境界, "金丹");
  ASSERT_EQ(news->新闻.size(), 1u);
  const std::string& n = news->新闻[0];
  bool one_of = false;
  // Taken by value because the name is written into the copy. Each template holds one percent
  // sign, a single byte, so replacing one byte is enough even in this multi-byte text.
  for (std::string t : 模板) {
    t.replace(t.find('%'), 1, u->角色名);
    one_of = one_of || t == n;
  }
  EXPECT_TRUE(one_of) << n;
  EXPECT_EQ(n.find("劫修"), std::string::npos);
  const auto lines = 日志(*u);
  ASSERT_GE(lines.size(), 3u);
  // Counted from the end: the success line is third from last and the news text closes the log.
  EXPECT_EQ(lines[lines.size() - 3], "突破成功，进入了金丹期！");
  EXPECT_EQ(lines.back(), n);
  EXPECT_DOUBLE_EQ(u->最大血量, 70 + 90) << "the area robber's gains are the core's";

  // A realm without a list of its own takes the name, then the realm.
  u->记录突破日志(u->角色名, u->当前门派, "筑基");
  EXPECT_EQ(news->新闻.back(), "【" + u->角色名 + "】一路劫掠，一路苦修，终在今朝踏入筑基！");
}

}  // namespace
}  // namespace unit_test
