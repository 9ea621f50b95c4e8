// The main scene: what a new world starts with, the brush, its reveal and removals, the placement
// sound and the navigation re-bake.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/scene_archive.h"
#include "game/monsters/birds.h"
#include "game/units/cultivator.h"
#include "game/world/lod.h"
#include "game/monsters/kinds.h"
#include "game/monsters/monster.h"
#include "game/world/shipped_map.h"
#include "game/assembly/spawner.h"
#include "game/world/terrain.h"
#include "game/world/world_navigation.h"
#include "world_fixture.h"

using eng::Vec2;
using eng::Vec2i;

namespace {
constexpr const char* kCloud = "地图场景/祥云场景";
constexpr const char* kShadow = "地图场景/阴影场景";

// A building stand-in: something in "全部建筑" and "全局单位" with a position.
class FakeBuilding : public eng::Node2D {
 public:
  FakeBuilding() : eng::Node2D("建筑") {}
  void ready() override {
    add_to_group("全部建筑");
    add_to_group("全局单位");
  }
};
}  // namespace

// Each test gets its own started world from SetUp. Terrain and size are picked by calling the
// button handlers directly, while strokes go through input dispatch as real presses do.
class MainSceneTest : public WorldTest {
 protected:
  void SetUp() override { start(); }

  // Events carry screen positions, so world points pass through the current camera. With no camera
  // the world position is used unchanged.
  eng::Vec2 to_screen(Vec2 world) {
    auto* cam = eng::current_camera(tree());
    return cam ? cam->world_to_screen(world) : world;
  }
  void send(eng::InputEvent ev) { tree().dispatch_input(ev); }
  // Sends the press alone, with no release after it. The screen position is worked out at the
  // call, so it fits the camera as it stands then.
  void press_at(Vec2 world, eng::MouseButton b = eng::MouseButton::Left) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::MouseButton;
    ev.button = b;
    ev.pressed = true;
    ev.position = to_screen(world);
    send(ev);
  }
  Vec2 centre(Vec2i c) { return main()->墙体层()->map_to_local(c); }
  // Bare ground around a cell: no terrain, no decoration, nothing listed.
  void clear_around(Vec2i c, int r) {
    // The square is 2r + 1 cells wide: r = 5 clears 11 by 11, which leaves a bare rim around a 5
    // by 5 stroke.
    for (int x = -r; x <= r; ++x)
      for (int y = -r; y <= r; ++y) {
        main()->墙体层()->erase_cell(c + Vec2i{x, y});
        main()->装饰图层()->erase_cell(c + Vec2i{x, y});
      }
    // This empties the whole list, not just the cells near c. A test that counts listed cells has
    // to do all its clearing before its first stroke.
    lan().temp_center_grids.clear();
  }
  size_t monsters() { return count_prefab(game::k怪物01); }
};

TEST_F(MainSceneTest, ANewWorldStartsWithSkyBirdsAndMonsters) {
  EXPECT_EQ(count_prefab(kCloud), 30u);
  EXPECT_EQ(count_prefab(kShadow), 55u);
  EXPECT_EQ(count_prefab(game::k飞鸟预制体), 6u);
  // No building stands yet, so every monster lands at its first try.
  EXPECT_EQ(monsters(), 10u);
  // The counter matches the monsters alone: the six birds, the clouds and the shadows are not in
  // it.
  EXPECT_EQ(lan().当前全局单位数量, 10);
  EXPECT_TRUE(main()->已初始化);
  EXPECT_FALSE(lan().地块已选择);
  for (const char* t : game::k世界定时器) EXPECT_FALSE(main()->世界定时器(t)->is_stopped()) << t;
}

TEST_F(MainSceneTest, NewMonstersJoinTheirGroupsTheGridAndLod) {
  step(2);
  for (eng::Node* n : tree().members("紫色飞行怪物")) {
    auto* m = dynamic_cast<game::怪物单位*>(n);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->is_in_group("全局单位") && m->is_in_group("全局敌人"));
    EXPECT_TRUE(m->has_mark(eng::kDynamicMark));
    EXPECT_TRUE(m->has_mark("LOD_ID"));
    const Vec2 p = m->global_position();
    // A search of radius 1 around the monster's own position has to return the monster itself,
    // which shows that the grid holds it where it stands now.
    auto near = lan().spatial_grid.get_nearby_units(p, 1);
    EXPECT_NE(std::find(near.begin(), near.end(), m), near.end());
    EXPECT_GE(p.x, -650.f);
    EXPECT_LT(p.x, 3134.f);
    EXPECT_GE(p.y, -1046.f);
    EXPECT_LT(p.y, 1046.f);
  }
  EXPECT_EQ(tree().members("紫色飞行怪物").size(), 10u);
}

TEST_F(MainSceneTest, TheScatterKeepsAwayFromBuildings) {
  // Buildings every 300 units over the whole scatter area: many tries fail, some monsters may not be
  // placed at all, and none lands within 150 of a building.
  for (float x = -600; x < 3200; x += 300)
    for (float y = -1000; y < 1100; y += 300) {
      // Circles of 150 around points 300 apart just touch and cover about 79% of the ground. The
      // middle of four buildings is about 212 from each, so there are still gaps where a monster
      // may land.
      auto b = std::make_unique<FakeBuilding>();
      b->position = {x, y};
      main()->单位根节点()->add_child(std::move(b));
    }
  const size_t before = monsters();
  const int counted = lan().当前全局单位数量;
  main()->生成怪物(game::k怪物01, 10);
  const size_t placed = monsters() - before;
  EXPECT_LE(placed, 10u);
  // The counter rises by the monsters really placed, not by the ten asked for.
  EXPECT_EQ(lan().当前全局单位数量, counted + static_cast<int>(placed));
  size_t seen = 0;
  for (eng::Node* n : tree().members("紫色飞行怪物")) {
    // This relies on members() listing earlier joiners first. The first ten were scattered before
    // any building stood, so they may well be closer than 150.
    if (++seen <= before) continue;  // the first world's own
    auto* m = static_cast<eng::Node2D*>(n);
    for (eng::Node* b : tree().members("全部建筑"))
      EXPECT_GE(m->global_position().distance_to(static_cast<eng::Node2D*>(b)->global_position()), 150.f);
  }
}

TEST_F(MainSceneTest, TheScatterStopsAtTheUnitCounter) {
  // Only the number is raised; no 800 units exist. The scatter must go by the counter, not by what
  // is in the tree.
  lan().当前全局单位数量 = 800;
  const size_t before = monsters();
  main()->生成怪物(game::k怪物01, 10);
  EXPECT_EQ(monsters(), before);
}

TEST_F(MainSceneTest, PointerOffTheMapSaysSoWhateverTheEvent) {
  eng::InputEvent motion;
  motion.type = eng::InputEvent::Type::MouseMotion;
  motion.position = to_screen({-700, 0});
  send(motion);
  EXPECT_EQ(main()->当前提示词(), "当前位置有限制");
  // The prompt is emptied so that the same words below can only come from the key event, which is
  // given no position of its own.
  main()->播放提示词("");
  eng::InputEvent key;
  key.type = eng::InputEvent::Type::Key;
  key.key = eng::Key::Space;
  key.pressed = true;
  send(key);  // judged where the pointer last was: still off the map
  EXPECT_EQ(main()->当前提示词(), "当前位置有限制");
  // Off the map a selected brush paints nothing.
  main()->_on_选择沙地_pressed();
  press_at({3140, 100});
  EXPECT_FALSE(main()->地图已更改);
}

TEST_F(MainSceneTest, AFiveByFiveStrokeTwiceMakesFifteenInteriorCells) {
  const Vec2i c{40, 10};
  clear_around(c, 5);
  main()->_on_选择沙地_pressed();
  main()->_on_大_button_down();
  press_at(centre(c));
  EXPECT_EQ(lan().temp_center_grids.size(), 0u) << "a first stroke on bare ground";
  run_seconds(0.3);
  press_at(centre(c));
  // A cell is interior when its left and right neighbours already hold terrain. On the second
  // stroke the columns x = -2 and x = 2 still have bare ground on one side, so 3 columns of 5
  // cells remain. Rows y = -2 and y = 2 count too, as the cells above and below do not matter.
  EXPECT_EQ(lan().temp_center_grids.size(), 15u);
  for (int x = -1; x <= 1; ++x)
    for (int y = -2; y <= 2; ++y) EXPECT_TRUE(lan().temp_center_grids.contains(c + Vec2i{x, y}));
  run_seconds(0.3);
  // All 25 cells keep the sand edge tile on the wall layer, the 15 interior ones included,
  // although the sand brush also has a separate centre id.
  for (int x = -2; x <= 2; ++x)
    for (int y = -2; y <= 2; ++y) EXPECT_EQ(main()->墙体层()->get_cell_source_id(c + Vec2i{x, y}), game::地形::沙地);
  EXPECT_EQ(main()->墙体层()->get_cell_source_id(c + Vec2i{3, 0}), -1);
}

TEST_F(MainSceneTest, APaintedCellRevealsInThreeFrames) {
  const Vec2i c{60, 20};
  clear_around(c, 2);
  main()->_on_选择雪地_pressed();
  press_at(centre(c));
  auto atlas = [&] { return main()->墙体层()->get_cell_atlas_coords(c); };
  // Read before any frame has run: the press itself lays the first reveal tile.
  EXPECT_EQ(atlas(), game::kRevealFirst);
  run_seconds(0.12);
  EXPECT_EQ(atlas(), game::kRevealSecond);
  run_seconds(0.1);
  EXPECT_EQ(atlas(), game::kLasting);
  EXPECT_EQ(main()->墙体层()->get_cell_source_id(c), game::地形::雪地);
}

TEST_F(MainSceneTest, AWheelNotchPaints) {
  const Vec2i c{70, 30};
  clear_around(c, 2);
  main()->_on_选择山峰_pressed();
  // The wheel arrives as a mouse button press, so a notch takes the same road as a click.
  press_at(centre(c), eng::MouseButton::WheelUp);
  EXPECT_EQ(main()->墙体层()->get_cell_source_id(c), game::地形::山峰);
  EXPECT_TRUE(main()->地图已更改);
}

TEST_F(MainSceneTest, TwoPressesCloseTogetherSoundOnceAndBakeOnce) {
  const Vec2i c{30, 0};
  clear_around(c, 4);
  main()->_on_选择沙地_pressed();
  run_seconds(1.0);  // past the first half second and the sound's least gap
  const int sounds = main()->放置音效次数, bakes = main()->导航烘焙次数;
  press_at(centre(c));
  step(3);  // 0.05 s
  press_at(centre(c + Vec2i{1, 0}));
  EXPECT_EQ(main()->放置音效次数, sounds + 1);
  // Longer than the half-second bake interval, so both presses have been picked up, and by a
  // single bake.
  run_seconds(0.6);
  EXPECT_EQ(main()->导航烘焙次数, bakes + 1);
  // Several more intervals pass without a bake, so the first one must have used up the change.
  run_seconds(2.0);
  EXPECT_EQ(main()->导航烘焙次数, bakes + 1);
  // Far enough apart, each press sounds.
  press_at(centre(c));
  // The cell at c already holds sand, so the sound follows the press and not newly covered ground.
  EXPECT_EQ(main()->放置音效次数, sounds + 2);
}

TEST_F(MainSceneTest, NoPaintingNoBake) {
  // Both counters are read after the start-up, so bakes made while the world was built do not
  // matter here.
  const int bakes = main()->导航烘焙次数;
  const int world_bakes = game::世界导航::instance()->烘焙次数;
  run_seconds(3.0);
  EXPECT_EQ(main()->导航烘焙次数, bakes);
  EXPECT_EQ(game::世界导航::instance()->烘焙次数, world_bakes);
}

TEST_F(MainSceneTest, PaintedBlockingTerrainLeavesTheWalkersMap) {
  const Vec2i c{100, 10};
  clear_around(c, 4);
  run_seconds(0.6);
  // The reference is taken before the painting and read after the re-bake, so it must still show
  // the current mesh then.
  auto& nav = game::世界导航::instance()->地图();
  const Vec2 p = centre(c);
  // closest_point gives the nearest point on the mesh. A distance near zero means p itself can be
  // walked on; a large one means the mesh has been cut away around it.
  EXPECT_LT(nav.closest_point(p).distance_to(p), 1.f) << "bare ground is walkable";
  main()->_on_选择高峰_pressed();
  main()->_on_中_button_down();
  press_at(p);
  run_seconds(0.6);
  EXPECT_GT(nav.closest_point(p).distance_to(p), 8.f) << "the peak is off the mesh";
}

TEST_F(MainSceneTest, PaintingRemovesWhatStandsThereWithoutADeath) {
  const Vec2i c{50, 40};
  clear_around(c, 3);
  auto m = eng::instantiate(game::k怪物01);
  // Slightly off the cell's centre: removal must go by the cell a unit stands in, not by an exact
  // position.
  static_cast<eng::Node2D*>(m.get())->position = centre(c) + Vec2{3, -3};
  // The Ref does not keep the node alive, so alive() can report the removal later without touching
  // freed memory.
  eng::Ref<eng::Node> monster = main()->单位根节点()->add_child_node(std::move(m));
  auto b = std::make_unique<FakeBuilding>();
  b->position = centre(c + Vec2i{1, 0});
  eng::Ref<eng::Node> building = main()->单位根节点()->add_child(std::move(b));
  auto b2 = std::make_unique<FakeBuilding>();
  b2->position = centre(c + Vec2i{3, 0});  // outside a 3 x 3 brush
  eng::Ref<eng::Node> spared = main()->单位根节点()->add_child(std::move(b2));
  const int counted = lan().当前全局单位数量;
  main()->_on_选择森林_pressed();
  main()->_on_中_button_down();
  press_at(centre(c));
  EXPECT_TRUE(monster.alive()) << "removed at the end of the frame";
  step();
  EXPECT_FALSE(monster.alive());
  EXPECT_FALSE(building.alive());
  EXPECT_TRUE(spared.alive());
  // A death would lower the counter; removal by the brush leaves it as it was.
  EXPECT_EQ(lan().当前全局单位数量, counted);
}

TEST_F(MainSceneTest, SeaButtonsOfferNothingYet) {
  main()->播放提示词("");
  main()->_on_选择近海_pressed();
  EXPECT_EQ(main()->当前提示词(), "");
  main()->_on_选择沙地_pressed();
  lan().生成单位 = true;
  main()->_on_选择深海_pressed();
  EXPECT_EQ(main()->当前提示词(), "敬请期待");
  EXPECT_TRUE(lan().地块已选择);
  EXPECT_FALSE(lan().生成单位);
  // The sand picked before is still in the brush, so the sea button has not replaced it.
  EXPECT_EQ(main()->墙体边缘图块ID, game::地形::沙地);
}

TEST_F(MainSceneTest, TerrainButtonsSetTheBrushAndEndOtherTools) {
  struct Case {
    void (game::主场景::*button)();
    int edge, centre_id;
    bool forest, grass;
  } cases[] = {
      {&game::主场景::_on_选择沙地_pressed, 4, 5, false, false}, {&game::主场景::_on_选择森林_pressed, 2, 1, true, false},
      {&game::主场景::_on_选择草地_pressed, 7, 3, false, true},  {&game::主场景::_on_选择山峰_pressed, 6, 5, false, false},
      {&game::主场景::_on_选择高峰_pressed, 8, 5, false, false}, {&game::主场景::_on_选择雪地_pressed, 0, 5, false, false},
  };
  for (auto& k : cases) {
    // Set again before every button, so each handler has to end the other tools by itself.
    lan().选中恢复生命 = true;
    lan().生成怪物单位 = true;
    (main()->*k.button)();
    EXPECT_TRUE(lan().地块已选择);
    EXPECT_FALSE(lan().选中恢复生命 || lan().生成怪物单位);
    EXPECT_EQ(main()->墙体边缘图块ID, k.edge);
    EXPECT_EQ(main()->墙体中心图块ID, k.centre_id);
    // The brush is not reset between cases: grass must lower the flag forest raised, and the
    // mountain must lower the one grass raised.
    EXPECT_EQ(main()->当前森林地块, k.forest);
    EXPECT_EQ(main()->当前草地地块, k.grass);
  }
}

TEST_F(MainSceneTest, InteriorForestCellsGrowTreesAboutOneTimeInFive) {
  // Many size-1 strokes on cells whose side neighbours are forest already.
  main()->_on_选择森林_pressed();
  // Thirty columns and five rows, 6 cells apart, so the strokes never touch each other. Clearing
  // is a loop of its own because clear_around would drop the interior cells listed by earlier
  // strokes.
  for (int i = 0; i < 150; ++i) clear_around({-30 + (i % 30) * 6, -40 + (i / 30) * 6}, 2);
  int interior = 0;
  for (int i = 0; i < 150; ++i) {
    const Vec2i c{-30 + (i % 30) * 6, -40 + (i / 30) * 6};
    // Forest on both sides makes c interior at its very first stroke.
    main()->墙体层()->set_cell(c + Vec2i{-1, 0}, game::地形::森林);
    main()->墙体层()->set_cell(c + Vec2i{1, 0}, game::地形::森林);
    press_at(centre(c));
    ++interior;
  }
  // No time has passed since the presses, so every cell is still listed; those that grow trees
  // leave the list during the run below.
  EXPECT_EQ(lan().temp_center_grids.size(), 150u);
  run_seconds(0.3);
  int decorated = 0;
  for (int i = 0; i < 150; ++i) {
    const Vec2i c{-30 + (i % 30) * 6, -40 + (i / 30) * 6};
    const int d = main()->装饰图层()->get_cell_source_id(c);
    if (d >= 0) {
      ++decorated;
      EXPECT_LE(d, 13);
      EXPECT_FALSE(lan().temp_center_grids.contains(c)) << "a decorated cell leaves the list";
    }
  }
  EXPECT_EQ(lan().temp_center_grids.size(), static_cast<size_t>(interior - decorated));
  // One in five of 150 is 30, with a standard deviation near 5. The bounds lie about four and five
  // deviations away, so chance alone will hardly ever break them.
  EXPECT_GT(decorated, 10);
  EXPECT_LT(decorated, 55);
}

TEST_F(MainSceneTest, TheShippedMapIsTheSameEveryStartAndRoomy) {
  // One map is generated afresh and compared cell by cell with the stored one, so any unseeded
  // randomness in the generator would show here.
  const auto a = game::生成出厂地图();
  const auto& b = game::出厂地图数据();
  size_t walkable = 0, blocked_terrain = 0, trees = 0, sea = 0;
  for (int y = 0; y < game::kMapCells.size.y; ++y)
    for (int x = 0; x < game::kMapCells.size.x; ++x) {
      const Vec2i c{game::kMapCells.position.x + x, game::kMapCells.position.y + y};
      ASSERT_EQ(a.墙体.get_cell(c), b.墙体.get_cell(c));
      ASSERT_EQ(a.装饰.get_cell(c), b.装饰.get_cell(c));
      ASSERT_EQ(a.地面.get_cell(c), b.地面.get_cell(c));
      if (game::可通行(c)) ++walkable;
      const int s = b.墙体.get_cell_source_id(c);
      // The edge ids of mountain, high peak and snow, as in the button table above. Bare cells
      // give -1 and fall into neither this count nor the sea's.
      if (s == 6 || s == 8 || s == 0) ++blocked_terrain;
      if (s >= 9) ++sea;
      if (b.装饰.get_cell_source_id(c) >= 0 && b.装饰.get_cell_source_id(c) <= 13) ++trees;
      EXPECT_TRUE(b.地面.has_cell(c));
    }
  // The cast comes first so that the product is computed as size_t, like the counts it is compared
  // with.
  const size_t total = static_cast<size_t>(game::kMapCells.size.x) * game::kMapCells.size.y;
  EXPECT_GT(walkable, total * 55 / 100) << "room for eight sects";
  EXPECT_GT(blocked_terrain, total / 20) << "mountains";
  EXPECT_GT(sea, total / 20) << "a sea";
  EXPECT_GT(trees, 200u) << "forests";
}

TEST_F(MainSceneTest, ACultivatorAgesOneYearPerCalendarYear) {
  game::单位根节点* spawner = game::当前单位根节点();
  ASSERT_NE(spawner, nullptr);
  // A calendar year lasts 30 seconds, so the cultivator arrives about 10 seconds into the second
  // one.
  run_seconds(40);  // into the calendar's second year
  const int placed_in = lan().当前年份数字;
  spawner->生成单位(2, {800, 0});
  game::Unit* u = nullptr;
  // The cast skips the monsters, which share this parent; the last match is kept.
  for (auto& c : spawner->children())
    if (auto* x = dynamic_cast<game::Unit*>(c.get())) u = x;
  ASSERT_NE(u, nullptr);
  step();
  const int born_at = u->寿命;
  for (int k = 1; k <= 12; ++k) {
    run_seconds(30);
    if (u->离世 != game::离世状态::在世) break;  // old age cannot come this early, but a monster may
    const int years = lan().当前年份数字 - placed_in;
    // The unit's birthdays need not fall on the calendar's new year, so the two counts may differ
    // by one, but the gap must not grow over twelve years.
    EXPECT_NEAR(u->寿命 - born_at, years, 1) << "after " << k << " calendar years";
  }
}
