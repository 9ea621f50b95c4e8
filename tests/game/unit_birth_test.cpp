// A cultivator placed in the world: its birth, its first report and log line, its skin, and the
// weapon bonus of its first moments.

#include <map>
#include <set>

#include "engine/utf8.h"

#include "game/units/identity_tables.h"
#include "game/units/schools/area_magic.h"
#include "game/units/schools/area_robber.h"
#include "game/units/schools/demonic.h"
#include "game/units/schools/evil.h"
#include "game/units/schools/melee_robber.h"
#include "game/units/schools/ranged_magic.h"
#include "game/units/schools/sword.h"
#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

using game::Unit;

size_t 字数(const std::string& s) { return eng::utf8::length(s); }

bool 在表中(std::string_view ch, game::字表 table) {
  for (auto e : table)
    if (e == ch) return true;
  return false;
}

TEST_F(UnitWorld, NewUnitIsBornWithTheCoreValues) {
  Unit* u = 放置({0, 0});
  等待出生(u);
  EXPECT_DOUBLE_EQ(u->血量, 75);
  EXPECT_DOUBLE_EQ(u->最大血量, 75);
  EXPECT_DOUBLE_EQ(u->攻击力, 12);
  EXPECT_DOUBLE_EQ(u->攻击范围, 90);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  EXPECT_EQ(u->总灵石, 10);
  EXPECT_EQ(u->寿命, 20);
  EXPECT_GE(u->寿命上限, 80);
  EXPECT_LE(u->寿命上限, 100);
  EXPECT_EQ(u->修为, 0);
  EXPECT_EQ(u->当前境界, "练气");
  ASSERT_EQ(u->日志记录数组.size(), 1u);
  EXPECT_EQ(u->日志记录数组[0], "[仙历第1年] 开启了修仙之路");
  EXPECT_TRUE(u->已出生);

  // The first ranking report went out before the gear bonuses, with no sect yet.
  ASSERT_EQ(ranking->条目们.size(), 1u);
  EXPECT_EQ(ranking->条目们[0].名, u->角色名);
  EXPECT_EQ(ranking->条目们[0].门派, "");
  EXPECT_DOUBLE_EQ(ranking->条目们[0].战力, 58 + u->资质);

  // Born rolls: a name of three characters from the three tables, a personality, a root, a skin.
  ASSERT_EQ(字数(u->角色名), 3u);
  EXPECT_TRUE(在表中(std::string(eng::utf8::truncate(u->角色名, 1)), game::名表::k姓));
  EXPECT_NE(u->性格, "");
  EXPECT_NE(u->单位灵根, "");
  EXPECT_FALSE(u->选择的皮肤包.为空());
  EXPECT_EQ(u->待机时皮肤[0]->图集路径, u->选择的皮肤包.待机);
  EXPECT_EQ(u->角色移动时皮肤[3]->图集路径, u->选择的皮肤包.移动);
  EXPECT_EQ(u->打坐时皮肤[2]->图集路径, u->选择的皮肤包.打坐);
  EXPECT_EQ(u->角色道号, "");  // titles come at 金丹
}

TEST_F(UnitWorld, UnitIsListedInTheGridAndRegisteredAfterItsPlacementClip) {
  Unit* u = 放置({100, 50});
  EXPECT_TRUE(lan->spatial_grid.listed_cell(u).has_value());  // filed during the placing call itself
  EXPECT_FALSE(u->已初始化);
  EXPECT_FALSE(u->has_mark("LOD_ID"));
  等待出生(u);
  EXPECT_TRUE(u->has_mark("LOD_ID"));
  EXPECT_EQ(u->当前LOD模式, game::LOD模式::近处);
}

TEST_F(UnitWorld, AptitudePersonalityAndTendencyFollowTheirTables) {
  // Over many births every root and personality turns up with its own aptitude, and greed fixes the
  // top shopping tier however the later tendency roll would have gone.
  std::set<int> aptitudes;
  std::set<std::string> characters;
  for (int i = 0; i < 300; ++i) {
    Unit* u = 放置({static_cast<float>(i % 20) * 10, static_cast<float>(i / 20) * 10});
    aptitudes.insert(u->资质);
    characters.insert(u->性格);
    if (u->性格 == "贪婪") {
      EXPECT_EQ(u->购物倾向, "上品法器");
      EXPECT_FALSE(u->购物倾向已选择);
    } else {
      EXPECT_TRUE(u->购物倾向 == "上品法器" || u->购物倾向 == "中品法器" || u->购物倾向 == "下品法器");
    }
    const std::map<int, std::set<std::string>> roots = {{18, {"五灵根"}},  {24, {"四灵根"}},
                                                        {37, {"三灵根"}},  {63, {"双灵根"}},
                                                        {105, {"天灵根", "冰灵根", "风灵根"}}, {106, {"雷灵根"}}};
    ASSERT_TRUE(roots.count(u->资质)) << u->资质;
    EXPECT_TRUE(roots.at(u->资质).count(u->单位灵根)) << u->单位灵根;
    u->queue_free();
    tree->step(1.0 / 60);
  }
  EXPECT_EQ(aptitudes, (std::set<int>{18, 24, 37, 63, 105, 106}));
  EXPECT_EQ(characters, (std::set<std::string>{"贪婪", "谨慎", "勇敢", "勤奋", "懒惰"}));
}

// Every pack of a member's list is worn by someone over many births, and nothing outside the list.
struct 皮肤案例 {
  std::string_view 预制;
  size_t 包数;
  std::string_view 不可有;  // a sheet folder the member never wears
};

class SkinPacks : public UnitWorld, public ::testing::WithParamInterface<皮肤案例> {};

TEST_P(SkinPacks, EveryPackOfTheListAndNoOther) {
  const 皮肤案例 c = GetParam();
  const game::流派档案& p = c.预制 == game::k01号范围法修预制 ? game::档案_01号范围法修() : game::档案_01_02号范围法修();
  ASSERT_EQ(p.皮肤包表.size(), c.包数);
  std::set<std::string> worn, listed;
  for (const auto& pack : p.皮肤包表)
    listed.insert("单位图包/09人物/全部09/" + std::string(pack.身体) + "/" + std::string(pack.颜色) + "/待机/npc9-Sheet.png");
  for (int i = 0; i < 400; ++i) {
    Unit* u = 放置({0, 0}, {}, c.预制);
    worn.insert(u->选择的皮肤包.待机);
    EXPECT_EQ(u->选择的皮肤包.移动.find("/走路/") != std::string::npos, true);
    EXPECT_EQ(u->选择的皮肤包.打坐.find("/打坐/") != std::string::npos, true);
    u->queue_free();
    tree->step(1.0 / 60);
  }
  EXPECT_EQ(worn, listed);
  for (const auto& w : worn) EXPECT_EQ(w.find(c.不可有), std::string::npos) << w;
}

INSTANTIATE_TEST_SUITE_P(
    AreaSchool, SkinPacks,
    ::testing::Values(皮肤案例{game::k01号范围法修预制, 22, "09人物/橙色"},
                      皮肤案例{game::k01号范围法修预制, 22, "29人物(9号变种)/绿色"},
                      皮肤案例{game::k01_02号范围法修预制, 24, "全部09/09人物"}));

TEST_F(UnitWorld, TwinDrawsFromItsLongerNameTablesAndShowsAWalkingPortrait) {
  const auto& core = game::档案_01号范围法修();
  const auto& twin = game::档案_01_02号范围法修();
  EXPECT_EQ(core.前名.size(), 221u);
  EXPECT_EQ(core.后名.size(), 101u);
  ASSERT_EQ(twin.前名.size(), 222u);
  EXPECT_EQ(twin.后名.size(), 102u);
  EXPECT_EQ(twin.前名[95], "远");
  EXPECT_EQ(twin.前名[96], "一");
  EXPECT_EQ(twin.后名.back(), "诺");
  EXPECT_EQ(core.头像精灵路径, "角色图包/待机时/待机1");
  EXPECT_EQ(twin.头像精灵路径, "角色图包/角色移动时/角色移动1");
  Unit* t = 放置({0, 0}, {}, game::k01_02号范围法修预制);
  auto* portrait = dynamic_cast<game::皮肤精灵*>(t->get_node(twin.头像精灵路径));
  ASSERT_TRUE(portrait);
  EXPECT_EQ(portrait->图集路径, t->选择的皮肤包.移动);
}

TEST_F(UnitWorld, WeaponBonusOfTheFirstMomentsIsAddedOnceInALife) {
  Unit* u = 放置({0, 0});
  等待出生(u);
  EXPECT_DOUBLE_EQ(u->攻击力, 12);
  走(3);  // the one-shot 初始化属性 has fired
  EXPECT_DOUBLE_EQ(u->攻击力, 16);
  EXPECT_TRUE(u->武器加成已生效);
  // However often the unit comes back out of a save, the bonus stays the one it got.
  for (int i = 0; i < 3; ++i) {
    存档再读档();
    走(3);
    ASSERT_TRUE(第一个修士());
    EXPECT_DOUBLE_EQ(第一个修士()->攻击力, 16);
  }
}

TEST_F(UnitWorld, EverySchoolIsBornShowingItsOwnFirstThreshold) {
  struct Case {
    std::string_view prefab;
    int 瓶颈;
  } cases[] = {
      {game::k剑修预制, 1000},          {game::k01号范围法修预制, 1000}, {game::k03号远程法修预制, 1000},
      {game::k04号近战劫修预制, 1000},  {game::k05号范围劫修预制, 1000}, {game::k06号远程邪修预制, 1000},
      {game::k07号远程魔修预制, 900},   {game::k07_02号远程魔修预制, 900},
  };
  game::注册修士预制体();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    Unit* u = 放置({x += 40, 0}, {"全局单位"}, c.prefab);
    等待出生(u);
    EXPECT_EQ(u->当前瓶颈, c.瓶颈);
  }
}

TEST_F(UnitWorld, LogKeepsTheLatestThousandLines) {
  Unit* u = 放置({0, 0});
  for (int i = 0; i < 1000; ++i) u->添加日志("第" + std::to_string(i) + "行");
  ASSERT_EQ(u->日志记录数组.size(), 1000u);
  EXPECT_EQ(u->日志记录数组.front(), "[仙历第1年] 第0行");  // the birth line went first
  lan->当前年份数字 = 3;
  u->添加日志("感悟了道法");
  EXPECT_EQ(u->日志记录数组.size(), 1000u);
  EXPECT_EQ(u->日志记录数组.front(), "[仙历第1年] 第1行");
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第3年] 感悟了道法");
}

}  // namespace
}  // namespace unit_test
