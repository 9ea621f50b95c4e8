// A cultivator's days: the sect jobs and their pay, the arrival and lost tests, the rogue's living,
// the market errand, the tithe to the main building and the life log.

#include <set>

#include "game/assembly/main_scene.h"
#include "tests/game/unit_life_world.h"

namespace unit_test {
namespace {

using game::Unit;

// ---- the jobs ---------------------------------------------------------------------------------------------

struct 工作案例 {
  const char* 名;
  // A pointer to member lets one test body run every job.
  void (Unit::*活)();
  int 境界;
  // The two amounts are separate: farming at realm 0 adds 20 to the unit's own stones and 10 to
  // what it owes, and the 10 is not taken out of the 20.
  int64_t 灵石, 上缴;  // 0: this realm earns nothing at the job
  std::string 状态, 日志;
  // Kept without the sect's prefix, because 随机建筑 holds the bare ending while 寻路建筑 holds it with
  // the prefix in front.
  std::string 建筑;    // workshop-group ending ("" for the jobs without a workshop)
};

class JobPay : public LifeWorld, public ::testing::WithParamInterface<工作案例> {};

TEST_P(JobPay, PaysTheRealmsShareAtTheWorkshop) {
  const 工作案例& c = GetParam();
  Unit* u = 成员(1);
  设境界(*u, c.境界);
  // Ten away is within the arrival distance, so a workshop job counts as arrived at once.
  u->目标单位 = 放建筑(u->position + Vec2{10, 0});
  // A value other than zero tells the two outcomes apart: workshop jobs reset it to 0, teaching
  // and guarding leave the 7. The radius of 1000 below likewise makes the return to 250 visible.
  u->找不到家 = 7;
  u->搜索半径 = 1000;
  const int64_t 灵石 = u->总灵石;
  (u->*c.活)();

  EXPECT_EQ(u->总灵石 - 灵石, c.灵石);
  EXPECT_EQ(u->上缴灵石, c.上缴);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  EXPECT_FALSE(u->附近敌人存在);
  // A realm too low for the job gets no pay, no status and no log line, yet its arrival still
  // clears the failures and names the workshop.
  if (c.灵石 > 0) {
    EXPECT_EQ(u->正在行为, c.状态);
    ASSERT_FALSE(u->日志记录数组.empty());
    EXPECT_EQ(u->日志记录数组.back(), 行(c.日志));
  } else {
    EXPECT_EQ(u->正在行为, "");
    EXPECT_TRUE(u->日志记录数组.empty());
  }
  if (!c.建筑.empty()) {
    EXPECT_EQ(u->找不到家, 0) << "an arrival clears the failures";
    EXPECT_EQ(u->随机建筑, c.建筑);
    if (!u->寻路建筑.empty()) EXPECT_EQ(u->寻路建筑, "一号势力" + c.建筑);  // (a wander after the pay drops it)
  } else {
    EXPECT_EQ(u->找不到家, 7) << "teaching and guarding leave the failures alone";
  }
}

// The cases sit on both sides of the realm limits: alchemy pays nothing at realm 0 and 34 at realm
// 1, formations nothing at 1 and 55 at 2. Log texts are compared whole, and guarding is worded
// differently at realms 3 and 4, so each realm needs its own string.
INSTANTIATE_TEST_SUITE_P(
    Jobs, JobPay,
    ::testing::Values(
        工作案例{"Farm", &Unit::行为宗门种田, 0, 20, 10, "正在种田", "种田增加了灵石20", "建筑建筑1号"},
        工作案例{"MineAtFoundation", &Unit::行为宗门挖矿, 1, 22, 12, "正在挖矿", "挖矿增加了灵石22", "建筑建筑2号"},
        工作案例{"BeastsAtGoldenCore", &Unit::行为养殖御兽, 2, 25, 15, "正在养殖御兽", "养殖御兽增加了灵石25", "建筑建筑3号"},
        工作案例{"TalismansAtNascentSoul", &Unit::行为工坊制符, 3, 30, 20, "正在制符", "制符增加了灵石30", "建筑建筑5号"},
        工作案例{"ForgeAtDeity", &Unit::行为开炉炼器, 4, 40, 30, "正在炼器", "炼器增加了灵石40", "建筑建筑7号"},
        工作案例{"AlchemyAtQiRefining", &Unit::行为开炉炼丹, 0, 0, 0, "", "", "建筑建筑6号"},
        工作案例{"AlchemyAtFoundation", &Unit::行为开炉炼丹, 1, 34, 24, "正在炼丹", "炼丹增加了灵石34", "建筑建筑6号"},
        工作案例{"AlchemyAtGoldenCore", &Unit::行为开炉炼丹, 2, 45, 40, "正在炼丹", "炼丹增加了灵石45", "建筑建筑6号"},
        工作案例{"AlchemyAtDeity", &Unit::行为开炉炼丹, 4, 200, 160, "正在炼丹", "炼丹增加了灵石200", "建筑建筑6号"},
        工作案例{"FormationsAtFoundation", &Unit::行为炼制法阵, 1, 0, 0, "", "", "建筑建筑8号"},
        工作案例{"FormationsAtGoldenCore", &Unit::行为炼制法阵, 2, 55, 48, "正在炼制法阵", "炼制法阵增加了灵石55", "建筑建筑8号"},
        工作案例{"FormationsAtNascentSoul", &Unit::行为炼制法阵, 3, 130, 96, "正在炼制法阵", "炼制法阵增加了灵石130", "建筑建筑8号"},
        工作案例{"FormationsAtDeity", &Unit::行为炼制法阵, 4, 240, 190, "正在炼制法阵", "炼制法阵增加了灵石240", "建筑建筑8号"},
        工作案例{"TeachingAtGoldenCore", &Unit::行为功法传道, 2, 55, 40, "正在传道授业", "传道授业得到宗门供奉灵石55", ""},
        工作案例{"TeachingAtDeity", &Unit::行为功法传道, 4, 210, 160, "正在传道授业", "传道授业得到宗门供奉灵石210", ""},
        工作案例{"GuardingAtNascentSoul", &Unit::行为领地镇守, 3, 180, 120, "正在镇守宗门", "镇守宗门得到宗门供奉增加了灵石180", ""},
        工作案例{"GuardingAtDeity", &Unit::行为领地镇守, 4, 300, 240, "正在镇守宗门", "镇守宗门得到宗门供奉灵石300", ""}),
    [](const auto& info) { return std::string(info.param.名); });

TEST_F(LifeWorld, ArrivalIsStrictlyCloserThanTwentyFive) {
  Unit* u = 成员(1);
  u->目标单位 = 放建筑(u->position + Vec2{25, 0});
  u->行为养殖御兽();
  EXPECT_EQ(u->找不到家, 1) << "exactly 25 away is not there";
  EXPECT_EQ(u->上缴灵石, 0);

  // Just inside the limit, the same job now pays and clears the one failure counted above.
  u->目标单位 = 放建筑(u->position + Vec2{0, 24.9f});
  u->行为养殖御兽();
  EXPECT_EQ(u->找不到家, 0);
  EXPECT_EQ(u->上缴灵石, 15);
}

TEST_F(LifeWorld, AJobWithNoTargetOnlyNamesTheWorkshop) {
  Unit* u = 成员(2);
  // Set beforehand so that the job's clearing of it can be seen.
  u->附近敌人存在 = true;
  // Without a target the distance test has nothing to measure, so the call counts neither as an
  // arrival nor as a failure: the counter stays 0 and the stones stay at the starting 10.
  u->目标单位.reset();
  u->行为宗门挖矿();
  EXPECT_EQ(u->随机建筑, "建筑建筑2号");
  EXPECT_EQ(u->寻路建筑, "二号势力建筑建筑2号");
  EXPECT_FALSE(u->附近敌人存在);
  EXPECT_EQ(u->找不到家, 0);
  EXPECT_EQ(u->总灵石, 10);
  EXPECT_TRUE(u->日志记录数组.empty());
}

TEST_F(LifeWorld, TheTwentiethFailedArrivalWidensTheSearchUntilTheNextArrival) {
  Unit* u = 成员(1);
  u->目标单位 = 放建筑(u->position + Vec2{200, 0});
  // Two misses from 18 show both sides of the step: the first gives 19 and keeps the radius at
  // 250, the second makes twenty, which resets the counter to 0 and widens the radius to 1000.
  u->找不到家 = 18;
  u->行为工坊制符();
  EXPECT_EQ(u->找不到家, 19);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  u->行为工坊制符();
  EXPECT_EQ(u->找不到家, 0);
  EXPECT_DOUBLE_EQ(u->搜索半径, 1000);
  // An offset of (3, 3) is about 4.2 away, so this call arrives and the radius narrows again.
  u->目标单位 = 放建筑(u->position + Vec2{3, 3});
  u->行为工坊制符();
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
}

TEST_F(LifeWorld, AFarmerStandingAtTheMarketIsPaidForFarming) {
  Unit* u = 成员(1);
  eng::Node2D* market = 放建筑(u->position + Vec2{5, 0});
  // The target belongs to the market's group, number 4, while farming names number 1. The job is
  // still paid, so arrival depends on the distance to the current target and not on which building
  // it is.
  market->add_to_group("一号势力建筑建筑4号");
  u->目标单位 = market;
  u->行为宗门种田();
  EXPECT_EQ(u->上缴灵石, 10);
  EXPECT_EQ(u->正在行为, "正在种田");
}

// ---- the rogue's living -----------------------------------------------------------------------------------

struct 谋生案例 {
  int 境界;
  int64_t 灵石;
  // The status differs by realm too: realm 0 expects 正在散修谋生, the higher ones 散修谋生.
  std::string 状态, 日志;
};
class RogueLiving : public LifeWorld, public ::testing::WithParamInterface<谋生案例> {};

TEST_P(RogueLiving, EarnsForItselfAlone) {
  Unit* u = 放置({0, 0}, {"空白势力单位", "全局好人", "全局单位"});
  u->成为散修 = true;
  等待出生(u);
  设境界(*u, GetParam().境界);
  // A debt of 5 rather than 0 would expose both an added share and a reset.
  u->上缴灵石 = 5;
  u->行为散修谋生();
  EXPECT_EQ(u->总灵石, 10 + GetParam().灵石);
  EXPECT_EQ(u->上缴灵石, 5) << "a rogue owes no sect anything";
  EXPECT_EQ(u->正在行为, GetParam().状态);
  EXPECT_EQ(u->日志记录数组.back(), 行(GetParam().日志));
}

INSTANTIATE_TEST_SUITE_P(Realms, RogueLiving,
                         ::testing::Values(谋生案例{0, 15, "正在散修谋生", "发现了一株灵药增加了灵石15"},
                                           谋生案例{1, 30, "散修谋生", "种田增加了灵石30"},
                                           谋生案例{2, 60, "散修谋生", "接了些杂务增加了灵石60"},
                                           谋生案例{3, 120, "散修谋生", "野外捕捉妖兽增加了灵石120"},
                                           谋生案例{4, 240, "散修谋生", "为当地修仙家族进行了灵植养护增加了灵石240"}));

TEST_F(LifeWorld, MarketErrandsNameTheSectsMarketOrAnyFactionsForARogue) {
  Unit* u = 成员(3);
  u->行为坊市购物();
  EXPECT_EQ(u->寻路建筑, "三号势力建筑建筑4号");
  EXPECT_EQ(u->日志记录数组.back(), 行("前往坊市进行了购物")) << "written far from every market too";

  Unit* r = 放置({50, 0}, {"空白势力单位", "全局好人", "全局单位"});
  r->成为散修 = true;
  等待出生(r);
  std::set<std::string> markets;
  // If the draws are even, 200 of them miss a given market with a chance of (7/8)^200, about 2 in
  // a trillion, so the full set can be expected. Comparing whole sets also catches a name outside
  // the eight.
  for (int i = 0; i < 200; ++i) {
    r->行为坊市购物();
    markets.insert(r->寻路建筑);
  }
  std::set<std::string> all;
  for (int n = 1; n <= 8; ++n) all.insert(势力(n) + "建筑建筑4号");
  EXPECT_EQ(markets, all);
}

TEST_F(LifeWorld, AnArrivalAtTheMarketClearsTheFailures) {
  Unit* u = 成员(1);
  u->找不到家 = 4;
  // A hundred away is no arrival. Unlike the workshop jobs, the errand then leaves the counter at
  // 4 instead of raising it.
  u->目标单位 = 放建筑(u->position + Vec2{100, 0});
  u->行为坊市购物();
  EXPECT_EQ(u->找不到家, 4) << "a trip that did not arrive is no failure";
  u->目标单位 = 放建筑(u->position + Vec2{1, 0});
  u->行为坊市购物();
  EXPECT_EQ(u->找不到家, 0);
}

// ---- the tithe --------------------------------------------------------------------------------------------

TEST_F(LifeWorld, TheTitheGoesWholeToTheMainBuildingEveryTickZeroIncluded) {
  假主建筑* hall = 建主建筑(1);
  Unit* u = 成员(1);
  u->上缴宗门();
  EXPECT_EQ(u->日志记录数组.back(), 行("完成了任务，为宗门大业贡献了0 灵石"));
  EXPECT_EQ(hall->上缴, std::vector<int64_t>{0});

  eng::Node2D* forge = 放建筑(u->position + Vec2{1, 1});
  // Two turns at the forge owe 30 each, which makes the 60 handed over below. The debt builds up
  // between tithes and drops to 0 once the hall has taken it.
  for (int i = 0; i < 2; ++i) {
    u->目标单位 = forge;  // (a wander after the pay may drop the target)
    u->行为开炉炼器();
  }
  u->上缴宗门();
  EXPECT_EQ(u->日志记录数组.back(), 行("完成了任务，为宗门大业贡献了60 灵石"));
  EXPECT_EQ(hall->上缴, (std::vector<int64_t>{0, 60}));
  EXPECT_EQ(u->上缴灵石, 0);
}

TEST_F(LifeWorld, WithoutAMainBuildingTheTitheStaysOwed) {
  // No hall is built for sect 2. The log line is written all the same, but the 12 stay owed
  // because nobody took them.
  Unit* u = 成员(2);
  u->上缴灵石 = 12;
  u->上缴宗门();
  EXPECT_EQ(u->日志记录数组.back(), 行("完成了任务，为宗门大业贡献了12 灵石"));
  EXPECT_EQ(u->上缴灵石, 12);
}

TEST_F(LifeWorld, ARogueWritesNoTitheAndKeepsWhatItOwed) {
  // The hall stands ready for this sect, so only the rogue flag can be what stops the tithe.
  建主建筑(1);
  Unit* u = 成员(1);
  u->成为散修 = true;
  u->上缴灵石 = 40;
  u->上缴宗门();
  EXPECT_TRUE(u->日志记录数组.empty());
  EXPECT_EQ(u->上缴灵石, 40);
}

// ---- the life log ---------------------------------------------------------------------------------------

TEST_F(LifeWorld, TheThousandAndFirstLineDropsTheOldest) {
  Unit* u = 成员(1);
  for (int i = 0; i < 1000; ++i) u->添加日志("第" + std::to_string(i) + "行");
  u->添加日志("最新");
  ASSERT_EQ(u->日志记录数组.size(), 1000u);
  EXPECT_EQ(u->日志记录数组.front(), 行("第1行"));
  EXPECT_EQ(u->日志记录数组[998], 行("第999行"));
  EXPECT_EQ(u->日志记录数组.back(), 行("最新"));
  // Read as a list, the ring is in order too.
  const std::vector<std::string> list = u->日志记录数组;
  EXPECT_EQ(list.front(), 行("第1行"));
  EXPECT_EQ(list.back(), 行("最新"));
}

TEST_F(LifeWorld, UnitsWritingTheSameLineShareOneCopy) {
  Unit* a = 成员(1, {0, 0});
  Unit* b = 成员(1, {40, 0});
  // Counted after both units exist, so lines written at their birth do not disturb the differences
  // below.
  const size_t before = game::日志行::共享行数();
  for (int i = 0; i < 50; ++i) {
    a->添加日志("进行了潜心修炼");
    b->添加日志("进行了潜心修炼");
  }
  EXPECT_EQ(game::日志行::共享行数(), before + 1);
  // The year is part of the stored text, so the same words in year 2 make a second shared line.
  lan->当前年份数字 = 2;
  a->添加日志("进行了潜心修炼");
  EXPECT_EQ(game::日志行::共享行数(), before + 2) << "another year is another line";
  EXPECT_EQ(a->日志记录数组.back(), "[仙历第2年] 进行了潜心修炼");
  a->日志记录数组.clear();
  b->日志记录数组.clear();
  EXPECT_EQ(game::日志行::共享行数(), before) << "a line nobody holds is gone";
}

TEST_F(LifeWorld, TheLogComesBackFromASaveLineForLine) {
  Unit* u = 成员(1);
  // Three lines more than the log holds, so the save meets a ring that has already turned and must
  // still write it oldest first.
  for (int i = 0; i < 1003; ++i) u->添加日志("第" + std::to_string(i) + "行");
  const std::vector<std::string> before = u->日志记录数组;
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->日志记录数组, before);
  back->添加日志("又一行");
  EXPECT_EQ(back->日志记录数组.size(), 1000u);
  // The loaded log is full again, so one more line drops its oldest and the former second line
  // comes to the front.
  EXPECT_EQ(back->日志记录数组.front(), before[1]);
}

// ---- a sect's years ------------------------------------------------------------------------------------

TEST_F(LifeWorld, ASectsMembersLiveTheirYearsOnTheirTimers) {
  假主建筑* hall = 建主建筑(1, {0, 0});
  // The workshops stand in a row 40 below the members, farther than the arrival distance of 25, so
  // nobody is at work without walking there first.
  for (int k = 1; k <= 8; ++k) {
    eng::Node2D* w = 放建筑({float(k * 12 - 50), 40});
    w->add_to_group("一号势力建筑建筑" + std::to_string(k) + "号");
  }
  std::vector<Unit*> members;
  for (int i = 0; i < 6; ++i) members.push_back(放置({float(i * 15 - 40), 0}, {单位组(1), "全局好人", "全局单位"}));
  走(6 * game::k世界定时周期[0] + 5);  // six years of the calendar, and the first one's stagger
  // Six members over six years could give 36 tithes. Asking for 30 leaves each of them one year of
  // slack.
  EXPECT_GE(hall->上缴.size(), 6u * 5) << "every member hands in its tithe once a year";
  int64_t 修为 = 0;
  for (Unit* u : members) {
    EXPECT_FALSE(u->成为散修);
    EXPECT_EQ(u->单位当前势力, "一号势力");
    EXPECT_GT(u->日志记录数组.size(), 5u);
    修为 += u->修为;
  }
  // Summed over the sect, since no single member is certain to have meditated.
  EXPECT_GT(修为, 0) << "somebody meditated";
}

}  // namespace
}  // namespace unit_test
