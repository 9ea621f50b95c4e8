// The lifespan tick (age, position, tithe, ranking, in that order) and the flight of cautious units.

#include "tests/game/unit_life_world.h"

namespace unit_test {
namespace {

using game::Unit;

bool 在世(const Unit& u) { return u.离世 == game::离世状态::在世; }

// Sixty ticks take the unit from age 20 to 80, which equals its limit, and it still lives. The
// comparison is strict, so only the tick to 81 kills.
TEST_F(LifeWorld, AUnitDiesOnTheTickThatTakesItPastItsLimit) {
  Unit* u = 成员(1);
  u->寿命上限 = 80;
  for (int i = 0; i < 60; ++i) u->_on_寿命消耗_timeout();
  EXPECT_EQ(u->寿命, 80);
  EXPECT_TRUE(在世(*u));
  u->_on_寿命消耗_timeout();
  EXPECT_EQ(u->寿命, 81);
  EXPECT_FALSE(在世(*u));
}

TEST_F(LifeWorld, AFoundationBreakthroughRaisesOnlyTheLimit) {
  Unit* u = 成员(1);
  u->寿命上限 = 80;
  u->资质 = 105;
  u->修为 = 1001;
  u->突破为筑基();
  ASSERT_EQ(u->寿命上限, 210);
  EXPECT_EQ(u->寿命, 20);
  // The age stays 20 through the breakthrough, so 190 ticks reach the new limit of 210 exactly and
  // the next one passes it.
  for (int i = 0; i < 190; ++i) u->_on_寿命消耗_timeout();
  EXPECT_TRUE(在世(*u));
  u->_on_寿命消耗_timeout();
  EXPECT_EQ(u->寿命, 211);
  EXPECT_FALSE(在世(*u));
}

TEST_F(LifeWorld, ADyingUnitStillSettlesItsYear) {
  假主建筑* hall = 建主建筑(1);
  Unit* u = 成员(1);
  // Starting at the limit makes the very next tick the fatal one, so the position, tithe and
  // ranking entry checked below must all come from the tick that kills.
  u->寿命 = u->寿命上限;
  u->上缴灵石 = 33;
  设境界(*u, 1);
  const size_t reports = ranking->条目们.size();
  u->_on_寿命消耗_timeout();
  EXPECT_FALSE(在世(*u));
  EXPECT_EQ(u->目前职位, "内门弟子");
  EXPECT_EQ(hall->上缴, std::vector<int64_t>{33});
  EXPECT_EQ(ranking->条目们.size(), reports + 1);
  // Position first, then the tithe.
  const auto& log = u->日志记录数组;
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], 行("突破筑基后，因为对宗门兢兢业业的贡献成为了内门弟子"));
  EXPECT_EQ(log[1], 行("完成了任务，为宗门大业贡献了33 灵石"));
}

TEST_F(LifeWorld, APromotionIsLoggedOnceAndARogueHoldsNoPosition) {
  Unit* u = 成员(1);
  设境界(*u, 3);
  u->成为散修 = false;
  // Only the first call changes the position, so the two repeats must add no line. Turning rogue
  // later empties the position, also without a line.
  for (int i = 0; i < 3; ++i) u->确定职位();
  EXPECT_EQ(u->目前职位, "宗门长老");
  EXPECT_EQ(u->日志记录数组.size(), 1u);
  u->成为散修 = true;
  u->确定职位();
  EXPECT_EQ(u->目前职位, "");
  EXPECT_EQ(u->日志记录数组.size(), 1u);
}

// ---- the flight ---------------------------------------------------------------------------------------------

struct 逃跑案例 {
  const char* 名;
  std::string 性格;
  int 境界;
  double 血量;
  bool 逃;
  // The test starts the radius at 333, so 333 here means the check left it alone, 0 goes with a
  // flight and 200 with a cautious unit that is fit to stay.
  double 半径;  // after the check
};
class Flight : public LifeWorld, public ::testing::WithParamInterface<逃跑案例> {};

TEST_P(Flight, OnlyWoundedCautiousUnitsFlee) {
  const 逃跑案例& c = GetParam();
  Unit* u = 成员(2);
  u->性格 = c.性格;
  设境界(*u, c.境界);
  u->血量 = c.血量;
  u->搜索半径 = 333;
  u->目标单位 = 放建筑(u->position + Vec2{50, 0});
  u->行为逃跑();
  EXPECT_DOUBLE_EQ(u->搜索半径, c.半径);
  EXPECT_EQ(u->目标单位.alive(), !c.逃);
  if (c.逃) {
    EXPECT_EQ(u->寻路建筑, "二号势力建筑建筑1号") << "it heads for its sect's fields";
    EXPECT_EQ(u->日志记录数组.back(), 行("激烈战斗后负伤严重，金蝉脱壳逃出了战场"));
  } else {
    EXPECT_TRUE(u->日志记录数组.empty());
  }
}

// Health 29 flees and 30 does not, which pins the threshold. Realm 0 and the brave unit stay even
// at health 5, with the radius untouched.
INSTANTIATE_TEST_SUITE_P(Cases, Flight,
                         ::testing::Values(逃跑案例{"Wounded", "谨慎", 1, 29, true, 0},
                                           逃跑案例{"WoundedElder", "谨慎", 4, 10, true, 0},
                                           逃跑案例{"Healthy", "谨慎", 2, 30, false, 200},
                                           逃跑案例{"QiRefining", "谨慎", 0, 5, false, 333},
                                           逃跑案例{"Brave", "勇敢", 1, 5, false, 333}),
                         [](const auto& info) { return std::string(info.param.名); });

}  // namespace
}  // namespace unit_test
