// The global state: tool toggles, the map and its obstacle tests, the building placement search, the
// year text and the new-game file.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/dict_store.h"
#include "engine/files.h"
#include "engine/tile_layer.h"
#include "engine/tree.h"
#include "game/world/lan.h"
#include "game/world/terrain.h"
#include "world_fixture.h"

using eng::Vec2;
using eng::Vec2i;
using game::Lan;

namespace {
// The flags' own on-show state, 正在显示旗帜, is not counted here, since it outlives the tool that
// switches it. 生成数字 counts as soon as it holds a value, even 0.
bool any_tool(const Lan& l) {
  return l.选中单位信息 || l.选中显示星标 || l.选中恢复生命 || l.选中更改姓名 || l.选中增加寿命 || l.选中显示旗帜 ||
         l.选中显示天骄榜 || l.选中兽巢 || l.地块已选择 || l.生成单位 || l.生成怪物单位 || l.生成一次性伤害 ||
         l.生成数字.has_value() || !l.当前选中类型.empty();
}
// Fills the spawn and terrain selections together, so a test can tell which of them a later call
// clears.
void select_spawn(Lan& l) {
  l.生成单位 = true;
  l.生成数字 = 2;
  l.当前选中类型 = "单位";
  l.地块已选择 = true;
}
}  // namespace

TEST(LanToolsTest, EachToggleFlipsItselfAndEndsEverythingElse) {
  // Member pointers pair each toggle with the one flag it may leave set, so a new tool needs only
  // one more row.
  struct Case {
    const char* name;
    void (Lan::*toggle)();
    bool Lan::*flag;
  } cases[] = {
      {"info", &Lan::选中单位信息面板, &Lan::选中单位信息},   {"star", &Lan::选中显示星标ui, &Lan::选中显示星标},
      {"rename", &Lan::选中更改姓名按钮, &Lan::选中更改姓名}, {"heal", &Lan::选中恢复生命按钮, &Lan::选中恢复生命},
      {"life", &Lan::选中增加寿命按钮, &Lan::选中增加寿命},   {"flag", &Lan::选中显示旗帜按钮, &Lan::选中显示旗帜},
      {"nest", &Lan::选中兽巢按钮, &Lan::选中兽巢},
  };
  for (auto& c : cases) {
    Lan l;
    select_spawn(l);
    (l.*c.toggle)();
    EXPECT_TRUE(l.*c.flag) << c.name;
    // The tool's own flag is taken away by hand so that any_tool reports only what the toggle
    // failed to clear. It is then put back, because the second press must start from the
    // switched-on state.
    l.*c.flag = false;
    EXPECT_FALSE(any_tool(l)) << c.name << " left something selected";
    l.*c.flag = true;
    (l.*c.toggle)();
    EXPECT_FALSE(any_tool(l)) << c.name << " pressed twice stays on";
  }
}

TEST(LanToolsTest, HealThenStarLeavesOnlyStar) {
  Lan l;
  l.选中恢复生命按钮();
  l.选中显示星标ui();
  EXPECT_TRUE(l.选中显示星标);
  EXPECT_FALSE(l.选中恢复生命);
}

TEST(LanToolsTest, FlagsOnShowChangeOnlyWithTheirOwnToggle) {
  Lan l;
  l.选中显示旗帜按钮();
  EXPECT_TRUE(l.正在显示旗帜);
  l.选中恢复生命按钮();  // another tool between: the flags stay on show
  l.关闭所有按钮选项();
  EXPECT_TRUE(l.正在显示旗帜);
  EXPECT_FALSE(l.选中显示旗帜);
  // The flags are on show at this point. These two presses hide them and show them again, and the
  // single press after the check hides them.
  l.选中显示旗帜按钮();
  l.选中显示旗帜按钮();
  EXPECT_TRUE(l.正在显示旗帜) << "two more presses flip it twice";
  l.选中显示旗帜按钮();
  EXPECT_FALSE(l.正在显示旗帜);
}

TEST(LanToolsTest, RankingToggleKeepsNoFlag) {
  Lan l;
  // The ranking flag is set before the press, so the press has to clear it along with the heal
  // tool.
  l.选中显示天骄榜 = true;
  l.选中恢复生命 = true;
  l.选中显示天骄榜按钮();
  EXPECT_FALSE(any_tool(l));
}

TEST(LanToolsTest, PartialClearings) {
  Lan l;
  select_spawn(l);
  l.选中兽巢 = true;
  l.选中恢复生命 = true;
  l.关闭功能按钮();
  EXPECT_TRUE(l.生成单位 && l.地块已选择);
  EXPECT_FALSE(l.选中兽巢 || l.选中恢复生命);
  // Set again because 关闭功能按钮 has just cleared it; otherwise the next check could not show that
  // 关闭生成单位按钮 clears the nest tool too.
  l.选中兽巢 = true;
  l.关闭生成单位按钮();
  EXPECT_FALSE(l.生成单位 || l.生成数字 || l.选中兽巢 || !l.当前选中类型.empty());
  EXPECT_TRUE(l.地块已选择);
  l.关闭地形按钮();
  EXPECT_FALSE(l.地块已选择);
}

TEST(LanMapTest, MapAreaEdges) {
  Lan l;
  // The area is half-open: x = -640 and y = -1024 are inside, while x = 3136 and y = 1408 are
  // already outside.
  struct Case {
    Vec2 p;
    bool in;
  } cases[] = {{{-640, -1024}, true},    {{3136, 0}, false},     {{0, 1408}, false},
               {{-640.01f, 0}, false},   {{3135.99f, 1407.99f}, true}, {{0, -1024.01f}, false}};
  for (auto& c : cases) EXPECT_EQ(l.is_in_map(c.p), c.in) << c.p.x << "," << c.p.y;
}

class LanLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lan.墙体图层 = &wall;
    lan.装饰层 = &deco;
  }
  Lan lan;
  eng::TileMapLayer wall{"WallLayer", 16, game::kMapCells};
  eng::TileMapLayer deco{"装饰层", 16, game::kMapCells};
};

TEST_F(LanLayersTest, WallsByTerrainAndDecoration) {
  // Either layer alone can block: terrain 7 is passable by itself, but with decoration 9 on it the
  // cell is a wall. -1 in both layers leaves the cell open.
  struct Case {
    int terrain, decoration;
    bool blocks;
  } cases[] = {
      {-1, -1, false}, {2, -1, false}, {7, -1, false}, {4, -1, true}, {0, -1, true},  {11, -1, true},
      {-1, 0, true},   {-1, 2, false}, {-1, 10, true}, {-1, 5, false}, {7, 9, true},
  };
  Vec2i c{3, 3};
  for (auto& k : cases) {
    wall.set_cell(c, k.terrain);
    deco.set_cell(c, k.decoration);
    EXPECT_EQ(lan.has_wall(c), k.blocks) << k.terrain << "/" << k.decoration;
  }
}

TEST_F(LanLayersTest, CloseToDecorationsLooksAtTheFourSidesOnly) {
  const Vec2i c{10, 10};
  deco.set_cell(c, 30);
  // This decoration is diagonal to c, so radius 1 does not see it, nor the one on c itself. With
  // radius 0 the tested cells fall together on c, and its decoration is found.
  deco.set_cell({11, 11}, 30);
  EXPECT_FALSE(lan.is_too_close_to_decorations(c, 1));
  EXPECT_TRUE(lan.is_too_close_to_decorations(c, 0));
  EXPECT_FALSE(lan.is_too_close_to_decorations(c, 3)) << "a wider radius tests the same four cells";
  // Centre cells count like decorations: {10, 9} lies directly beside c, so the same call with
  // radius 1 now answers true.
  lan.temp_center_grids.push_back({10, 9});
  EXPECT_TRUE(lan.is_too_close_to_decorations(c, 1));
  EXPECT_TRUE(lan.has_center_tile({10, 9}));
  lan.temp_center_grids.remove_one({10, 9});
  EXPECT_FALSE(lan.has_center_tile({10, 9}));
}

// The list keeps duplicates, and remove_one drops a single entry and tells whether it found one.
// Here {1, 1} goes in twice, so the first removal still leaves it contained and the third returns
// false.
TEST(LanCenterCellsTest, ACellListedTwiceNeedsTwoRemovals) {
  game::CenterCellList l;
  l.push_back({1, 1});
  l.push_back({2, 2});
  l.push_back({1, 1});
  EXPECT_EQ(l.size(), 3u);
  EXPECT_TRUE(l.remove_one({1, 1}));
  EXPECT_TRUE(l.contains({1, 1}));
  EXPECT_TRUE(l.remove_one({1, 1}));
  EXPECT_FALSE(l.contains({1, 1}));
  EXPECT_FALSE(l.remove_one({1, 1}));
  EXPECT_EQ(l.cells(), (std::vector<Vec2i>{{2, 2}}));
}

TEST_F(LanLayersTest, PlacementSearchGivesAClearCellCentre) {
  eng::SceneTree tree;
  tree.rng().seed(7);
  // The tree owns this Lan and l only borrows it. The layers belong to the fixture and outlive the
  // tree, so the pointers set below stay valid.
  auto* l = static_cast<Lan*>(tree.add_singleton(std::make_unique<Lan>()));
  l->墙体图层 = &wall;
  l->装饰层 = &deco;
  // Scatter some decorations and sand around the point.
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y)
      if ((x * 7 + y * 3) % 5 == 0) deco.set_cell({x, y}, 40);
      else if ((x + y) % 7 == 0) wall.set_cell({x, y}, 4);
  for (int i = 0; i < 200; ++i) {
    const Vec2 p = l->随机建筑坐标({240, 240});
    // {0, 0} is the answer for "no place found", not a position to check.
    if (p == Vec2{0, 0}) continue;
    const Vec2i c = wall.local_to_map(p);
    EXPECT_EQ(wall.map_to_local(c), p) << "a cell centre";
    EXPECT_FALSE(l->has_wall(c));
    // All nine cells around and including the result must be free of centre cells, so the search
    // may not list its own result as one.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) EXPECT_FALSE(l->has_center_tile(c + Vec2i{dx, dy}));
    const float d = p.distance_to({240, 240});
    // Distances are drawn between 70 and 100, then moved to a cell centre. In a 16-unit cell that
    // shifts a point by at most half the diagonal, about 11.3, which the 12 of slack covers.
    EXPECT_GE(d, 70.f - 12.f);
    EXPECT_LE(d, 100.f + 12.f);
  }
}

TEST_F(LanLayersTest, PlacementSearchSurroundedGivesZero) {
  eng::SceneTree tree;
  auto* l = static_cast<Lan*>(tree.add_singleton(std::make_unique<Lan>()));
  l->墙体图层 = &wall;
  l->装饰层 = &deco;
  // The walls reach far beyond the search ring around cell {10, 10}, so each try lands on a
  // blocked cell.
  for (int x = -20; x < 40; ++x)
    for (int y = -20; y < 40; ++y) wall.set_cell({x, y}, 6);
  EXPECT_EQ(l->随机建筑坐标({160, 160}), (Vec2{0, 0}));
  // Off the map every try fails too.
  EXPECT_EQ(l->随机建筑坐标({-5000, -5000}, 50), (Vec2{0, 0}));
}

TEST(LanYearTest, YearText) {
  Lan l;
  EXPECT_EQ(l.当前年份(), "仙历第1年");
  l.当前年份数字 = 1024;
  EXPECT_EQ(l.当前年份(), "仙历第1024年");
}

// ---- the new-game file ----------------------------------------------------------------------------

class NewGameFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return data_.file(Lan::kNewGameFile); }
  // A failed ASSERT here ends only this helper, not the test that called it.
  void write(const nlohmann::json& v) { ASSERT_TRUE(eng::write_stored_value(file(), v).ok); }
  static void set_all(Lan& l, bool v) {
    l.新游戏 = l.达成筑基成就 = l.达成金丹成就 = l.达成元婴成就 = l.达成化神成就 = l.按钮教程开关 = v;
  }
  // The expected vectors in the tests below rely on this order: first run, 筑基, 金丹, 元婴, 化神, button
  // tutorials.
  static std::vector<bool> flags(const Lan& l) {
    return {l.新游戏, l.达成筑基成就, l.达成金丹成就, l.达成元婴成就, l.达成化神成就, l.按钮教程开关};
  }
  DataFolder data_;
};

TEST_F(NewGameFileTest, NoFileIsAFirstRun) {
  Lan l;
  set_all(l, false);
  // Set beforehand to show that a missing file resets the achievements, rather than leaving them
  // as they were.
  l.达成金丹成就 = true;
  l.读取数据();
  EXPECT_EQ(flags(l), (std::vector<bool>{true, false, false, false, false, true}));
}

TEST_F(NewGameFileTest, SavedFlagsComeBack) {
  Lan a;
  a.新游戏 = false;
  a.达成筑基成就 = true;
  a.达成元婴成就 = true;
  a.按钮教程开关 = false;
  ASSERT_TRUE(a.保存数据());
  Lan b;
  b.读取数据();
  EXPECT_EQ(flags(b), flags(a));
}

TEST_F(NewGameFileTest, ALoneTrueIsTheFirstRunFlagAlone) {
  write(true);
  Lan l;
  set_all(l, false);
  // Unlike a missing file, a bare true resets nothing else: this flag stays true and the button
  // tutorials stay off.
  l.达成化神成就 = true;
  l.读取数据();
  EXPECT_EQ(flags(l), (std::vector<bool>{true, false, false, false, true, false}));
}

TEST_F(NewGameFileTest, MissingKeysAndWrongKindsTakeTheirDefaults) {
  write({{"新游戏", false}, {"金丹", "yes"}, {"元婴", 1}, {"化神", true}});
  Lan l;
  // Starting from all true means each false expected below must come from the read itself.
  set_all(l, true);
  l.读取数据();
  // 筑基 missing -> false, 金丹 and 元婴 of the wrong kind -> false, 按钮开关 missing -> false.
  EXPECT_EQ(flags(l), (std::vector<bool>{false, false, false, false, true, false}));
}

// A stored map without the tutorial key gives false, while no file at all gives true; the two
// defaults must stay different.
TEST_F(NewGameFileTest, OnlyFirstRunKeyTurnsButtonTutorialsOff) {
  write({{"新游戏", true}});
  Lan l;
  set_all(l, true);
  l.读取数据();
  EXPECT_EQ(flags(l), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(NewGameFileTest, OtherValuesAndDamagedFilesChangeNothing) {
  // The three kinds are a readable number, a readable array holding true, and text that cannot be
  // read as a stored value.
  for (int kind = 0; kind < 3; ++kind) {
    if (kind == 0) write(42);
    if (kind == 1) write(nlohmann::json::array({true}));
    if (kind == 2) DataFolder::put(file(), "not a stored value");
    Lan l;
    set_all(l, false);
    l.达成金丹成就 = true;
    const auto before = flags(l);
    l.读取数据();
    EXPECT_EQ(flags(l), before) << kind;
  }
}

// A folder at the file's path is not taken for a missing file, which would have switched the
// first-run and tutorial flags on.
TEST_F(NewGameFileTest, AFolderInTheWayChangesNothingAndFailsToWrite) {
  std::filesystem::create_directories(file());
  Lan l;
  set_all(l, false);
  l.读取数据();
  EXPECT_EQ(flags(l), (std::vector<bool>(6, false)));
  EXPECT_FALSE(l.保存数据());
}
