// The outlaw stance: a cultivator outside every sect. Its groups at birth and after a load, who it
// counts as a friend, the target it picks, and what of the sect life it leaves out (position, tithe,
// flight, the walk to the market).

#include <map>
#include <set>

#include "tests/game/unit_life_world.h"

namespace unit_test {
namespace {

using game::Unit;

// Outlaw members built on the core's profile with only the stance changed: what this file tests is
// the stance, whatever the school.
const game::流派档案& 外道档案(const game::立场层& 立场, std::string_view key) {
  static std::map<std::string_view, game::流派档案> 表;
  auto [it, fresh] = 表.try_emplace(key, game::档案_01号范围法修());
  if (fresh) {
    it->second.名称 = key.substr(key.rfind('/') + 1);  // a node's name, as the game's own: no "/" in it
    it->second.预制键 = key;
    it->second.立场 = &立场;
    it->second.当前门派 = 立场.名称();
    it->second.目前职位 = 立场.名称();
  }
  return it->second;
}
constexpr std::string_view k劫修键 = "测试/外道/劫修";
constexpr std::string_view k邪修键 = "测试/外道/邪修";

class OutlawWorld : public LifeWorld {
 protected:
  void SetUp() override {
    LifeWorld::SetUp();
    auto& reg = eng::PrefabRegistry::instance();
    reg.add(std::string(k劫修键), [] { return game::创建修士(外道档案(game::劫修立场(), k劫修键)); });
    reg.add(std::string(k邪修键), [] { return game::创建修士(外道档案(game::邪修立场(), k邪修键)); });
  }
  // Placed as the spawner's monster path places it: no group from outside.
  Unit* 外道(Vec2 at, std::string_view key = k劫修键) {
    Unit* u = 放置(at, {}, key);
    等待出生(u);
    u->路径.clear();
    u->velocity = {};
    u->position = at;
    u->更新碰撞矩形();
    u->缓存时间 = 0;
    u->日志记录数组.clear();
    return u;
  }
  static std::set<std::string> 分组(const Unit& u) {
    std::set<std::string> s;
    for (eng::GroupId g : u.groups()) s.insert(eng::group_name(g));
    return s;
  }
  static bool 写过(const Unit& u, std::string_view part) {
    for (const std::string& l : u.日志记录数组.全部())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

const std::set<std::string> k劫修三组 = {"劫修", "全局敌人", "全局单位"};

TEST_F(OutlawWorld, JoinsExactlyItsThreeGroupsAtBirthAndAfterALoad) {
  Unit* u = 外道({0, 0});
  EXPECT_EQ(分组(*u), k劫修三组);
  EXPECT_TRUE(u->成为散修);
  EXPECT_EQ(u->当前门派, "劫修");
  EXPECT_EQ(u->目前职位, "劫修");
  EXPECT_TRUE(lan->spatial_grid.listed_cell(u).has_value());

  // A group a save should not hold (an edited file, an older game) is not joined again.
  u->add_to_group("全局好人");
  u->add_to_group("一号势力单位");
  u->搜索半径 = 321;  // kept for life: no start-up puts it back
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_NE(back, nullptr);
  等待出生(back);
  EXPECT_EQ(分组(*back), k劫修三组);
  EXPECT_DOUBLE_EQ(back->搜索半径, 321);
  EXPECT_TRUE(back->成为散修);
  EXPECT_EQ(back->当前门派, "劫修");
  EXPECT_TRUE(lan->spatial_grid.listed_cell(back).has_value());
  EXPECT_EQ(lan->spatial_grid.listing_count(), 1u) << "in the grid once";
}

TEST_F(OutlawWorld, EvilKindJoinsItsOwnGroup) {
  Unit* u = 外道({0, 0}, k邪修键);
  EXPECT_EQ(分组(*u), (std::set<std::string>{"邪修", "全局敌人", "全局单位"}));
  EXPECT_EQ(u->当前门派, "邪修");
}

TEST_F(OutlawWorld, FriendsAreOnlyItsOwnKind) {
  Unit* a = 外道({0, 0});
  Unit* b = 外道({30, 0});
  Unit* evil = 外道({0, 30}, k邪修键);
  Unit* member = 成员(1, {-30, 0});
  木人* dummy = 放木人({0, -30});
  eng::Node2D* plain = 放建筑({40, 40});  // in no group at all: prey all the same

  EXPECT_TRUE(a->is_in_same_group(b));
  EXPECT_TRUE(a->is_in_same_group(nullptr));
  EXPECT_FALSE(a->is_in_same_group(evil));
  EXPECT_FALSE(evil->is_in_same_group(a));
  EXPECT_FALSE(a->is_in_same_group(member));
  EXPECT_FALSE(a->is_in_same_group(dummy));
  EXPECT_FALSE(a->is_in_same_group(plain));
  EXPECT_FALSE(member->is_in_same_group(a)) << "sect cultivators hunt outlaws";
}

TEST_F(OutlawWorld, TargetsTheNearestThatIsNotARobber) {
  Unit* u = 外道({0, 0});
  外道({10, 0});                       // a fellow robber, nearest of all
  Unit* member = 成员(1, {0, 60});     // a sect cultivator
  放木人({0, -120});                   // farther prey
  u->缓存时间 = 0;
  u->find_target();
  EXPECT_EQ(u->目标单位.get(), member);
  EXPECT_TRUE(u->附近敌人存在);
  EXPECT_TRUE(u->寻路建筑.empty());
}

TEST_F(OutlawWorld, PreyAtExactlyTheRadiusIsSeenButNotTaken) {
  Unit* u = 外道({0, 0});
  放木人({250, 0});
  u->缓存时间 = 0;
  u->find_target();
  EXPECT_EQ(u->目标单位.get(), nullptr);
  EXPECT_FALSE(u->附近敌人存在);
}

TEST_F(OutlawWorld, NoEnemyMeansNoErrandToAnyBuilding) {
  Unit* u = 外道({0, 0});
  auto* b = 放建筑({100, 0});
  b->add_to_group("一号势力建筑建筑4号");
  for (int i = 0; i < 50; ++i) u->散修随机行为();
  u->缓存时间 = 0;
  u->find_target();
  EXPECT_EQ(u->目标单位.get(), nullptr);
  EXPECT_TRUE(u->寻路建筑.empty());
}

TEST_F(OutlawWorld, LifespanTickTakesNoPositionAndPaysNoTithe) {
  Unit* u = 外道({0, 0});
  设境界(*u, game::k金丹);
  u->上缴灵石 = 40;
  u->_on_寿命消耗_timeout();
  EXPECT_EQ(u->目前职位, "劫修");
  EXPECT_EQ(u->上缴灵石, 40);
  EXPECT_FALSE(写过(*u, "为宗门大业贡献"));
  ASSERT_FALSE(ranking->条目们.empty());
  EXPECT_EQ(ranking->条目们.back().门派, "劫修");
}

TEST_F(OutlawWorld, AWoundedCautiousOutlawDoesNotFlee) {
  Unit* u = 外道({0, 0});
  设境界(*u, game::k筑基);
  u->性格 = "谨慎";
  u->血量 = 10;
  木人* prey = 放木人({50, 0});
  u->目标单位 = prey;
  u->_on_元婴化神攻击逻辑_timeout();
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  EXPECT_EQ(u->目标单位.get(), prey);
  EXPECT_EQ(u->血量百分比, 10) << "the health stage is still refreshed";
  EXPECT_FALSE(写过(*u, "金蝉脱壳"));
}

TEST_F(OutlawWorld, ElderOutlawKeepsItsRadiusWhateverTheWar) {
  Unit* u = 外道({0, 0});
  设境界(*u, game::k元婴);
  假主建筑* one = 建主建筑(1);
  建主建筑(2, {-300, -300});
  成员(1, {200, 0});
  成员(2, {-200, 0});
  one->宣战(2);
  走(0.1);
  for (int i = 0; i < 30; ++i) {
    u->_on_元婴化神攻击逻辑_timeout();
    u->_on_扩大检测敌人范围_timeout();
  }
  one->和谈(2);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  for (const std::string& s : u->宣战势力) EXPECT_EQ(s, "");
  for (const std::string& s : u->宣战势力建筑) EXPECT_EQ(s, "");
  EXPECT_TRUE(u->当前和平状态);
}

TEST_F(OutlawWorld, WeaponBonusIsAddedOnceInALife) {
  Unit* u = 外道({0, 0});
  const double after_birth = u->攻击力;
  u->_on_初始化属性_timeout();
  EXPECT_DOUBLE_EQ(u->攻击力, after_birth + u->武器攻击力值);
  u->_on_初始化属性_timeout();
  EXPECT_DOUBLE_EQ(u->攻击力, after_birth + u->武器攻击力值);
}

TEST_F(OutlawWorld, BuysWhereItStandsWithoutAnErrand) {
  Unit* u = 外道({0, 0});
  u->目标单位.reset();
  u->附近敌人存在 = false;
  u->购物倾向 = "下品法器";  // no 练气 weapon, robe or boots of this tier: sundries, then the ring
  u->总灵石 = 100;
  u->执行行为坊市购物();
  EXPECT_EQ(u->戒指槽 != "木戒", true) << "the ring is bought where the outlaw stands";
  EXPECT_LT(u->总灵石, 20);
  EXPECT_TRUE(u->寻路建筑.empty());
  EXPECT_FALSE(写过(*u, "前往坊市进行了购物"));
  EXPECT_EQ(u->正在行为, "") << "the market leaves the status as it was";
}

TEST_F(OutlawWorld, AnEnemyNearCancelsTheVisit) {
  Unit* u = 外道({0, 0});
  u->附近敌人存在 = true;
  u->总灵石 = 100;
  u->执行行为坊市购物();
  EXPECT_EQ(u->总灵石, 100);
  EXPECT_TRUE(u->日志记录数组.empty());
}

TEST_F(OutlawWorld, TheDaysRollKeepsItsBands) {
  using B = game::散修行为;
  const std::vector<std::pair<int, B>> cases = {
      {0, B::谋生},  {19, B::谋生},  {20, B::打坐},  {29, B::打坐}, {30, B::游走}, {39, B::游走},
      {40, B::购物}, {59, B::购物},  {60, B::游走},  {89, B::游走}, {90, B::谋生}, {100, B::谋生},
  };
  for (auto [r, want] : cases) EXPECT_EQ(game::散修行为档(r), want) << "r = " << r;
}

TEST_F(OutlawWorld, ItsDaysNeverTakeASectJob) {
  Unit* u = 外道({0, 0});
  u->总灵石 = 0;
  for (int i = 0; i < 200; ++i) {
    u->附近敌人存在 = false;
    u->_on_随机行为_timeout();
  }
  EXPECT_EQ(u->上缴灵石, 0);
  EXPECT_TRUE(u->寻路建筑.empty());
  EXPECT_FALSE(写过(*u, "前往坊市进行了购物"));
  EXPECT_NE(u->正在行为, "正在种田");
}

}  // namespace
}  // namespace unit_test
