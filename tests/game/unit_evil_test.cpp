// The evil cultivators: birth values and groups, prey of everyone else and preying on robbers too, the
// shot's spacing and mirroring, a kill's quarter drawn into 修为, the trades by realm, the ladder, the
// staff table and its save, and their shorter lives.

#include <array>

#include "game/combat/combat_object.h"
#include "engine/sprite.h"
#include "tests/game/unit_robber_world.h"

namespace unit_test {
namespace {

using game::Unit;

// Tests alternate between these two prefabs or pick one, so a rule checked on a single one is
// assumed to be shared by both.
constexpr std::array<std::string_view, 2> k两员 = {game::k06号远程邪修预制, game::k06_02号远程邪修预制};
// Compared as a whole set, so an additional group fails a test just as a missing one does.
const std::set<std::string> k邪修三组 = {"邪修", "全局敌人", "全局单位"};

// Thirty births alternate the two prefabs, fifteen of each. The lifespan bounds start outside 70
// to 80, so the first unit replaces both, and the final lo < hi shows that the lifespan is drawn,
// not fixed.
TEST_F(RobberWorld, EvilCultivatorsAreBornEvil) {
  int lo = 1000, hi = 0;
  for (int i = 0; i < 30; ++i) {
    Unit* u = 劫修(k两员[size_t(i % 2)], {float(20 * i), 400});
    EXPECT_DOUBLE_EQ(u->攻击力, 14);
    EXPECT_DOUBLE_EQ(u->血量, 80);
    EXPECT_DOUBLE_EQ(u->最大血量, 80);
    EXPECT_EQ(u->当前武器名称, "银锈杖");
    EXPECT_EQ(u->当前门派, "邪修");
    EXPECT_EQ(u->目前职位, "邪修");
    EXPECT_TRUE(u->成为散修);
    EXPECT_EQ(u->炸弹单位当前势力单位, "邪修");
    EXPECT_EQ(分组(*u), k邪修三组);
    lo = std::min(lo, u->寿命上限);
    hi = std::max(hi, u->寿命上限);
  }
  EXPECT_GE(lo, 70);
  EXPECT_LE(hi, 80);
  EXPECT_LT(lo, hi);
}

// The other evil cultivator stands 10 away and the robber 60 away. Picking the robber therefore
// shows that the search passes over its own kind even when it is nearer.
TEST_F(RobberWorld, EvilCultivatorsAndRobbersHuntEachOther) {
  Unit* evil = 劫修(k两员[0], {0, 0});
  Unit* other = 劫修(k两员[1], {-10, 0});
  Unit* robber = 劫修(game::k04号近战劫修预制, {60, 0});
  evil->find_target();
  robber->缓存时间 = 0;
  robber->find_target();
  EXPECT_EQ(evil->目标单位.get(), robber);
  EXPECT_EQ(robber->目标单位.get(), evil);
  EXPECT_TRUE(other->is_in_same_group(evil));
}

TEST_F(RobberWorld, ShotsLeaveTwoSecondsApartFacingTheirSide) {
  Unit* u = 劫修(k两员[0], {0, 0});
  // The dummy stands to the left, so the shot must fly with x = -1, and its large health lets it
  // outlast the hits counted at the end.
  木人* prey = 放木人({-60, 0}, 100000);
  u->目标单位 = prey;
  u->附近敌人存在 = true;
  // A last shot further back than the two-second spacing lets the first call fire at once.
  u->上次发射时间 = -10;  // long ago
  // Finds only the shots that are still children of the spawner. One that has hit may be gone, so
  // the later counts are bounds and not exact numbers.
  auto shots = [&] {
    std::vector<game::战斗物件*> v;
    for (auto& c : spawner->children())
      if (auto* s = dynamic_cast<game::战斗物件*>(c.get())) v.push_back(s);
    return v;
  };
  u->发射攻击();
  走(1.0 / 60);
  ASSERT_EQ(shots().size(), 1u);
  game::战斗物件* s = shots()[0];
  EXPECT_FLOAT_EQ(s->direction.x, -1);
  EXPECT_EQ(s->排除分组, (std::vector<std::string>{"邪修", ""}));
  bool mirrored = false;
  for (auto& c : s->children())
    if (auto* sp = dynamic_cast<eng::Sprite2D*>(c.get())) mirrored = mirrored || sp->flip_h;
  EXPECT_TRUE(mirrored) << "a shot to the left faces left";
  // The second call comes about 1.92 s after the first and must be refused. The third comes at
  // about 2.13 s and must fire.
  走(1.9);
  u->发射攻击();
  走(1.0 / 60);
  EXPECT_LE(shots().size(), 1u) << "no second shot within 2 s";
  走(0.2);
  u->发射攻击();
  走(1.0 / 60);
  // A shot is either still in flight or already counted as a hit, so the sum reaches two wherever
  // the two shots are.
  EXPECT_GE(prey->受击次数 + int(shots().size()), 2);
}

TEST_F(RobberWorld, AKillIsDrawnIntoCultivationNotThePurse) {
  Unit* u = 劫修(k两员[0]);
  struct 案 {
    const char* 名;
    int64_t 报, 得;
  };
  // The quarter is rounded down: 10 gives 2, 3 gives 0 and 400 gives 100. A gain of 0 still writes
  // its log line, and the purse stays as it was.
  for (案 c : {案{"王二", 10, 2}, 案{"王二", 3, 0}, 案{"天降机缘", 400, 100}}) {
    const int64_t 修为 = u->修为, purse = u->总灵石;
    u->_on_炸弹_敌人被击败(c.名, c.报);
    EXPECT_EQ(u->修为 - 修为, c.得);
    EXPECT_EQ(u->总灵石, purse);
    EXPECT_EQ(日志(*u).back(), std::string("击败敌人 ") + c.名 + " 抽取" + std::to_string(c.得) + "点修为");
  }
}

TEST_F(RobberWorld, EvilTradesPayByRealm) {
  // Indexed by realm, 0 to 4: the pay and the exact log line of that realm's trade.
  const std::array<std::pair<int64_t, const char*>, 5> rows = {{{15, "劫掠散修凡人村镇，掠夺获得灵石15"},
                                                                {25, "血祭散修，搜刮获得灵石25"},
                                                                {45, "掠夺仙族修士，获得灵石45"},
                                                                {90, "炼制尸傀，获得灵石90"},
                                                                {180, "献祭一座城镇，掠夺获得灵石180"}}};
  for (int r = 0; r < 5; ++r) {
    Unit* u = 劫修(k两员[0], {float(100 * r), 300});
    设境界(*u, r);
    const int64_t purse = u->总灵石;
    u->附近敌人存在 = false;
    u->行为散修谋生();
    EXPECT_EQ(u->总灵石 - purse, rows[size_t(r)].first);
    EXPECT_EQ(日志(*u).back(), rows[size_t(r)].second);
    EXPECT_EQ(u->正在行为, "正在修炼邪法");
    // The whole pay stays in the purse; nothing is set aside as tribute.
    EXPECT_EQ(u->上缴灵石, 0);
  }
  Unit* w = 劫修(k两员[1], {0, 500});
  w->行为随机移动();
  EXPECT_EQ(w->正在行为, "正在搜寻");
  EXPECT_EQ(日志(*w).back(), "四处搜寻修炼资源");
}

TEST_F(RobberWorld, TheEvilLadderByAptitude) {
  // 106 always passes 金丹 with its set attack; the step's health, lifespan and grim news follow.
  Unit* u = 劫修(k两员[0]);
  设境界(*u, game::k筑基);
  u->资质 = 106;
  // A 谨慎 unit would hold back before the attempt, so the temperament is set to one that goes
  // ahead.
  u->性格 = "勇敢";
  // One point above the 3000 threshold, since the threshold itself starts no attempt.
  u->修为 = 3001;
  const double hp = u->最大血量;
  const int life = u->寿命上限;
  u->突破为金丹();
  ASSERT_EQ(u->当前境界, "金丹");
  // The lower bound leaves the staff's bonus out and the upper one includes it.
  EXPECT_GE(u->攻击力, 36);
  EXPECT_LE(u->攻击力, 40 + u->武器攻击力值);
  EXPECT_DOUBLE_EQ(u->最大血量, hp + 95);
  EXPECT_EQ(u->寿命上限, life + 120);
  ASSERT_EQ(news->新闻.size(), 1u);
  EXPECT_NE(news->新闻[0].find(u->角色名), std::string::npos);
  EXPECT_EQ(news->新闻[0].find("邪修"), std::string::npos) << "no sect is named";

  // 筑基 by tries: aptitude 63 passes at its second try, with the school's gains.
  Unit* v = 劫修(k两员[1], {50, 0});
  v->资质 = 63;
  v->修为 = 1001;
  const double atk = v->攻击力, vhp = v->最大血量;
  const int vlife = v->寿命上限;
  v->突破为筑基();
  EXPECT_EQ(v->当前境界, "练气");
  // Set above 1000 again, so that the second try takes place whatever the first one cost.
  v->修为 = 1001;
  v->突破为筑基();
  EXPECT_EQ(v->当前境界, "筑基");
  EXPECT_DOUBLE_EQ(v->攻击力, atk + 20);
  EXPECT_DOUBLE_EQ(v->最大血量, vhp + 48);
  EXPECT_EQ(v->寿命上限, vlife + 110);
}

TEST_F(RobberWorld, ThePillHelpsTheWeakRootsAsForEverySchool) {
  // With the core's rule a bonus only ever adds chances: aptitude 18 at 金丹 succeeds now and then,
  // where adding the bonus to the draw would fail it for good.
  int 成功 = 0;
  // At the 1 in 21 that the cultivation tests expect for this aptitude, 200 units would all fail
  // about once in 17,000 runs. Each unit is freed and a frame is stepped before the next, so they
  // do not pile up.
  for (int i = 0; i < 200; ++i) {
    Unit* u = 劫修(k两员[0], {float(i % 20) * 20, float(i / 20) * 20 + 600});
    设境界(*u, game::k筑基);
    u->资质 = 18;
    u->性格 = "勇敢";
    u->修为 = 3001;
    u->突破为金丹();
    成功 += u->当前境界 == "金丹";
    u->queue_free();
    走(1.0 / 60);
  }
  EXPECT_GT(成功, 0);
}

// One purchase: the buyer's realm, leaning and purse, then the staff expected, its attack bonus,
// the log line and the missile it fires. An empty staff name means that nothing is bought.
struct 杖案 {
  int 境界;
  const char* 倾向;
  int64_t 灵石;
  const char* 杖;
  int 加成;
  const char* 日志;
  const char* 飞弹;
};
class EvilStaves : public RobberWorld, public ::testing::WithParamInterface<杖案> {};

TEST_P(EvilStaves, TheMarketSellsTheTiersStaff) {
  const 杖案& c = GetParam();
  Unit* u = 劫修(k两员[0]);
  设境界(*u, c.境界);
  u->购物倾向 = c.倾向;
  u->总灵石 = c.灵石;
  const double atk = u->攻击力;
  u->执行行为坊市购物();
  if (*c.杖) {
    EXPECT_EQ(u->当前武器名称, c.杖);
    // The starting staff's bonus of 4 goes when the new one comes, so 火骨杖 with its 8 raises the
    // attack by 4.
    EXPECT_DOUBLE_EQ(u->攻击力, atk + c.加成 - 4);
    EXPECT_EQ(u->武器路径, c.飞弹);
    EXPECT_EQ(日志(*u)[1], c.日志);
  } else {
    EXPECT_EQ(u->当前武器名称, "银锈杖");
  }
}

// Each purse that buys holds exactly the price named in its log line. The purse of 3199 is one
// short of 魂锁杖 and leaves the old staff in hand.
INSTANTIATE_TEST_SUITE_P(
    Ends, EvilStaves,
    ::testing::Values(杖案{0, "中品法器", 50, "火骨杖", 8, "前往坊市后，四处挑选，几经砍价后作价50灵石购买了火骨杖",
                           "一次性伤害场景/远程伤害1/邪远程11"},
                      杖案{2, "下品法器", 800, "噬丹杖", 26, "前往坊市后，私人交易会上豪掷千金800购买了噬丹杖",
                           "一次性伤害场景/远程伤害1/邪远程09"},
                      杖案{3, "下品法器", 3200, "魂锁杖", 54, "前往坊市后，拍卖会上力压群雄作价3200灵石购买了魂锁杖",
                           "一次性伤害场景/远程伤害1/邪远程12"},
                      杖案{3, "下品法器", 3199, "", 0, "", ""},
                      杖案{4, "上品法器", 4400, "因果杖", 116,
                           "前往坊市后，坊市主人推荐了稀世珍宝，作价4400灵石购买了因果杖",
                           "一次性伤害场景/远程伤害1/邪远程10"}),
    [](const auto& i) { return "Case" + std::to_string(i.index); });

TEST_F(RobberWorld, ABoughtStaffSurvivesALoad) {
  Unit* u = 劫修(k两员[1]);
  设境界(*u, game::k筑基);
  u->购物倾向 = "上品法器";
  u->总灵石 = 280;
  u->执行行为坊市购物();
  ASSERT_EQ(u->当前武器名称, "金冥杖");
  const double atk = u->攻击力;
  存档再读档();
  // The unit is looked up again after the load and has to finish its start-up before its values
  // are compared; u is not used from here on.
  Unit* back = 第一个修士();
  ASSERT_NE(back, nullptr);
  等待出生(back);
  EXPECT_EQ(back->当前武器名称, "金冥杖");
  EXPECT_EQ(back->武器路径, "一次性伤害场景/远程伤害1/邪远程01");
  EXPECT_TRUE(back->武器槽);
  // Equal to the attack before the save, so the load must not add the staff's bonus a second time.
  EXPECT_DOUBLE_EQ(back->攻击力, atk);
  EXPECT_EQ(back->武器图片, "苍梧翠屿图片素材/武器包/法杖/分类3/法杖36.png");
  EXPECT_EQ(分组(*back), k邪修三组);
}

TEST_F(RobberWorld, AnEvilCultivatorDiesOfAge) {
  Unit* u = 劫修(k两员[0]);
  // The limit is random at birth, so both numbers are set: an age equal to the limit is enough for
  // the year tick to end the life.
  u->寿命上限 = 70;
  u->寿命 = 70;
  u->_on_寿命消耗_timeout();
  EXPECT_NE(u->离世, game::离世状态::在世);
}

}  // namespace
}  // namespace unit_test
