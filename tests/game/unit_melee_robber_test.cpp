// The melee robbers: birth values, the sword school's blow with a robber's reward, the robbers'
// friendship across both schools, the swords bought where they stand or won from the sky, the sword's
// look after a load, and their breakthroughs.

#include <array>

#include "game/units/market.h"
#include "tests/game/unit_robber_world.h"

namespace unit_test {
namespace {

using game::Unit;

// The order matters: tests pick a robber by index, 0 being born with 铁脊剑 and 1 with 灵剑.
constexpr std::array<std::string_view, 2> k两员 = {game::k04号近战劫修预制, game::k04_02号近战劫修预制};

TEST_F(RobberWorld, MeleeRobbersAreBornAsRobbers) {
  const std::array<std::string_view, 2> 剑 = {"铁脊剑", "灵剑"};
  for (size_t i = 0; i < 2; ++i) {
    Unit* u = 劫修(k两员[i]);
    SCOPED_TRACE(std::string(k两员[i]));
    EXPECT_DOUBLE_EQ(u->血量, 70);
    EXPECT_DOUBLE_EQ(u->最大血量, 70);
    EXPECT_DOUBLE_EQ(u->攻击力, 13);
    EXPECT_DOUBLE_EQ(u->攻击范围, 20);
    EXPECT_EQ(u->当前武器名称, 剑[i]);
    EXPECT_EQ(u->武器攻击力值, 5);
    EXPECT_EQ(u->破阶丹加成, 0);
    EXPECT_EQ(u->当前门派, "劫修");
    EXPECT_EQ(u->目前职位, "劫修");
    EXPECT_EQ(u->炸弹单位当前势力单位, "") << "its burst spares nobody";
    EXPECT_EQ(分组(*u), k三组);
    EXPECT_EQ(u->裁剪区域.position.x, 0);
    EXPECT_EQ(u->裁剪区域.size.y, 28);
    // The weapon bonus of the attribute tick comes once in a life: 13, then 18 for good.
    u->_on_初始化属性_timeout();
    // The second tick must add nothing: 13 + 5 = 18 after the first, and a repeated bonus would
    // show as 23.
    u->_on_初始化属性_timeout();
    EXPECT_DOUBLE_EQ(u->攻击力, 18);
  }
  // rfind with position 0 matches only at the start, so this is a prefix test on the path.
  EXPECT_EQ(劫修(k两员[0])->选择的皮肤包.待机.rfind("苍梧翠屿图片素材/新人物素材/8号人物素材/型号1/", 0), 0u);
  EXPECT_NE(劫修(k两员[1])->选择的皮肤包.打坐.find("/打坐/npc8"), std::string::npos);
}

TEST_F(RobberWorld, RobbersOfBothSchoolsAreFriends) {
  Unit* melee = 劫修(k两员[0], {0, 0});
  Unit* area = 劫修(game::k05号范围劫修预制, {15, 0});
  melee->find_target();
  area->缓存时间 = 0;
  area->find_target();
  EXPECT_EQ(melee->目标单位.get(), nullptr);
  EXPECT_EQ(area->目标单位.get(), nullptr);
  木人* prey = 放木人({0, 40});
  // The prey was placed after melee's first search, so the cache time is cleared to keep the
  // second from answering with the earlier neighbours.
  melee->缓存时间 = 0;
  melee->find_target();
  EXPECT_EQ(melee->目标单位.get(), prey);
}

TEST_F(RobberWorld, TheBlowRobsAQuarterOfANamedVictimsPurse) {
  Unit* u = 劫修(k两员[1], {0, 0});
  木人* prey = 放木人({10, 0}, 5, 41);
  u->find_target();
  ASSERT_EQ(u->目标单位.get(), prey);
  const int64_t purse = u->总灵石;
  // At most 120 steps of 1/60, two seconds of play, for the blow to land; the loop ends early once
  // the prey has no health left.
  for (int i = 0; i < 120 && prey->血量 > 0; ++i) {
    u->move(1.0 / 60);
    tree->step(1.0 / 60);
  }
  走(0.1);
  EXPECT_LE(prey->血量, 0);
  // A quarter of 41 is 10.25, paid as 10 whole stones.
  EXPECT_EQ(u->总灵石, purse + 10);
  EXPECT_EQ(prey->总灵石, 41) << "the victim's purse is read, not taken";
  EXPECT_EQ(日志(*u).back(), "击败敌人 木人 获得10块灵石");
}

// 灵石 is the sword's exact price, so the purse must end at 0. 加成 is the new sword's whole attack
// value, not the gain over the old one.
struct 剑案 {
  int 境界;
  const char* 倾向;
  int64_t 灵石;
  const char* 剑;
  int 加成;
  const char* 日志;
};
class RobberSwords : public RobberWorld, public ::testing::WithParamInterface<剑案> {};

TEST_P(RobberSwords, BoughtWhereTheRobberStands) {
  const 剑案& c = GetParam();
  Unit* u = 劫修(k两员[0]);
  设境界(*u, c.境界);
  u->购物倾向 = c.倾向;
  u->总灵石 = c.灵石;
  u->目标单位.reset();
  const double 攻击 = u->攻击力;
  u->执行行为坊市购物();
  EXPECT_EQ(u->当前武器名称, c.剑);
  // The start sword's 5 goes as the new value comes: 青锋剑 adds 6 - 5 = 1, 九转锋 22 and 空明剑 103.
  EXPECT_DOUBLE_EQ(u->攻击力, 攻击 + c.加成 - 5);
  EXPECT_EQ(u->总灵石, 0);
  EXPECT_EQ(日志(*u)[1], c.日志);
  EXPECT_FALSE(u->已购买[size_t(c.境界)][0]);
}

// Cases are named by index because GoogleTest accepts only letters and digits in such names, which
// rules out the sword names.
INSTANTIATE_TEST_SUITE_P(
    Ends, RobberSwords,
    ::testing::Values(剑案{0, "中品法器", 50, "青锋剑", 6, "前往坊市后，四处挑选，几经砍价后作价50灵石购买了青锋剑"},
                      剑案{2, "下品法器", 800, "九转锋", 27, "前往坊市后，私人交易会上豪掷千金800购买了九转锋"},
                      剑案{4, "下品法器", 3500, "空明剑", 108,
                           "前往坊市后，坊市主人推荐了稀世珍宝，3500灵石购买了空明剑"}),
    [](const auto& i) { return "Case" + std::to_string(i.index); });

TEST_F(RobberWorld, ASwordFromTheSkyRaisesTheAttackByTheDifference) {
  Unit* u = 劫修(k两员[0]);
  设境界(*u, game::k筑基);
  u->当前武器名称 = "青锋剑";
  // Puts the attack in step with the sword set by hand, here 6 - 5 = 1 more. It must run before
  // 武器攻击力值 is overwritten, since it reads the old value.
  u->攻击力 += 6 - u->武器攻击力值;
  u->武器攻击力值 = 6;
  const double 攻击 = u->攻击力;
  const int64_t purse = u->总灵石;
  机缘(u, "天降法宝");
  // The gift may be any of these three, so the checks look up the one received; 缠丝剑, for one, must
  // raise the attack by 19 - 6 = 13.
  const std::map<std::string, int> 筑基剑 = {{"寒铁剑", 12}, {"磐石剑", 16}, {"缠丝剑", 19}};
  ASSERT_TRUE(筑基剑.count(u->当前武器名称)) << u->当前武器名称;
  EXPECT_DOUBLE_EQ(u->攻击力, 攻击 + 筑基剑.at(u->当前武器名称) - 6);
  EXPECT_EQ(u->总灵石, purse);
  EXPECT_EQ(日志(*u).back(), "天降灵宝，获得价值" + std::to_string(u->当前武器名称 == "寒铁剑"   ? 200
                                                                  : u->当前武器名称 == "磐石剑" ? 240
                                                                                                 : 280) +
                                  "灵石的" + u->当前武器名称);
  // The realm's sword is had: another gift is sold.
  机缘(u, "天降法宝");
  EXPECT_EQ(日志(*u).back(), "天降灵宝，获得后变卖至坊市");
}

TEST_F(RobberWorld, TheSwordsLookComesBackAfterALoad) {
  Unit* u = 劫修(k两员[0]);
  // Only the name changes here, not 武器图片, so the right picture after the load must have been
  // worked out from the name.
  u->当前武器名称 = "开天锋";
  Unit* plain = 劫修(k两员[1], {40, 0});
  const std::string 原图 = plain->武器图片;
  存档再读档();
  走(1.0);
  // The load builds new units, so they are found again by weapon name, which differs between the
  // two.
  std::map<std::string, Unit*> back;
  for (auto& c : spawner->children())
    if (auto* x = dynamic_cast<Unit*>(c.get())) back[x->当前武器名称] = x;
  // Stops the test if either is missing, since operator[] would insert a null pointer that the
  // next lines dereference.
  ASSERT_TRUE(back.count("开天锋") && back.count("灵剑"));
  EXPECT_EQ(back["开天锋"]->武器图片, "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (2).png");
  EXPECT_EQ(back["灵剑"]->武器图片, 原图) << "a start sword keeps the scene's look";
  EXPECT_EQ(分组(*back["开天锋"]), k三组);
}

TEST_F(RobberWorld, MeleeRobbersClimbTheSwordLadderWithRobberyNews) {
  Unit* u = 劫修(k两员[0]);
  设境界(*u, game::k筑基);
  u->资质 = 106;
  u->性格 = "勇敢";
  u->修为 = 3001;
  const double hp = u->最大血量;
  u->突破为金丹();
  ASSERT_EQ(u->当前境界, "金丹");
  EXPECT_DOUBLE_EQ(u->最大血量, hp + 100);
  EXPECT_GE(u->攻击力, 36);
  EXPECT_LE(u->攻击力, 44 + 5);
  ASSERT_EQ(news->新闻.size(), 1u);
  EXPECT_NE(news->新闻[0].find(u->角色名), std::string::npos);
  // The news names the robber but must not contain the word 劫修, though that is its 当前门派.
  EXPECT_EQ(news->新闻[0].find("劫修"), std::string::npos);
  EXPECT_EQ(日志(*u).back(), news->新闻[0]);
}

}  // namespace
}  // namespace unit_test
