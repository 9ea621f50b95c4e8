// The map-block painter and the prototype map painter: painting by entering with "zuo_jian" held, the
// sweep of what stands inside, the layers after the clip, the decorations; the mountain's tick.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/control.h"
#include "game/prototypes/chase.h"
#include "game/prototypes/map_block.h"
#include "game/prototypes/map_painter.h"
#include "tests/game/prototype_world.h"

namespace proto_test {
namespace {

using 原型::像素地图UI;
using 原型::地块地形;

struct MapBlock : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    bare_scene(原型::k像素地图UI预制);
    frames(1);
    row = tree.current_scene()->get_node("地图块集合");
    ASSERT_NE(row, nullptr);
    // The cases rely on these three blocks, centred at -64, 0 and 64 along x.
    ASSERT_EQ(row->child_count(), 3u);
  }
  像素地图UI* block(int i) const { return static_cast<像素地图UI*>(row->child(static_cast<size_t>(i))); }
  Vec2 screen(Vec2 world) const { return eng::current_camera(tree)->world_to_screen(world); }
  // Goes through the real pointer path and not the handler. A failed ASSERT in here leaves this
  // helper only, and the calling test runs on.
  void choose(const char* button_name) {
    auto* b = dynamic_cast<eng::Control*>(tree.current_scene()->find_child(button_name, true));
    ASSERT_NE(b, nullptr);
    const Vec2 c = b->global_rect().center();
    move_pointer(c);
    button(c, eng::MouseButton::Left, true);
    button(c, eng::MouseButton::Left, false);
  }
  // Presses the left button at an empty spot and drags through the given world points.
  void paint_through(std::initializer_list<Vec2> points) {
    // The press happens outside the blocks, so the first point reached inside one is an entry with
    // the button held.
    const Vec2 start = screen({0, 200});
    move_pointer(start);
    button(start, eng::MouseButton::Left, true);
    for (Vec2 p : points) move_pointer(screen(p));
    // Releases at the last point, so the list must not be empty.
    button(screen(*std::prev(points.end())), eng::MouseButton::Left, false);
  }
  eng::Node* row = nullptr;
};

TEST_F(MapBlock, PaintingSweepsWhatStandsInsideAndTheClipEndSwitchesTheLayers) {
  像素地图UI* mid = block(1);
  EXPECT_EQ(mid->已连接按钮, 8);
  ASSERT_TRUE(mid->图层之(地块地形::草地)->enabled);
  auto* inside = target({10, -10}, {"全局单位"}, 6000);
  auto* outside = target({100, 0}, {"全局单位"}, 6000);  // in the right-hand block
  choose("选择森林");
  paint_through({{0, 0}});
  // One sweep takes 5000 of the 6000, so a second one would show as a death and not pass
  // unnoticed.
  EXPECT_EQ(inside->血量, 1000) << "5000 once";
  EXPECT_EQ(outside->血量, 6000);
  EXPECT_TRUE(mid->图层之(地块地形::草地)->enabled) << "the layers wait for the clip's end";
  EXPECT_TRUE(mid->放置播放器[1]->is_playing());
  seconds(0.6);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(mid->图层[static_cast<size_t>(i)]->enabled, i == 1) << i;
  // By its use this flag means that a roll is pending: it is true after the clip and turns false
  // once the roll has been made.
  EXPECT_TRUE(mid->树木已随机完毕);
  EXPECT_TRUE(mid->左森林检测范围->monitoring && mid->左森林检测范围->monitorable);
  EXPECT_TRUE(block(0)->图层之(地块地形::草地)->enabled) << "only the entered block paints";
  // Something walking in afterwards is not hit: the sweep belongs to the entry.
  outside->position = {0, 0};
  frames(10);
  EXPECT_EQ(outside->血量, 6000);
}

TEST_F(MapBlock, OnlyAnEntryWithTheActionHeldAndATerrainChosenPaints) {
  像素地图UI* mid = block(1);
  auto* inside = target({0, 0}, {"全局单位"}, 6000);
  // No terrain chosen: nothing at all.
  paint_through({{0, 0}});
  EXPECT_EQ(inside->血量, 6000);
  EXPECT_FALSE(mid->放置播放器[0]->is_playing());
  // Pressing while already inside paints nothing.
  choose("选择沙地");
  // The pointer enters with the button up, so that entry is spent before the press comes.
  move_pointer(screen({0, 0}));
  button(screen({0, 0}), eng::MouseButton::Left, true);
  move_pointer(screen({5, 5}));
  button(screen({5, 5}), eng::MouseButton::Left, false);
  EXPECT_EQ(inside->血量, 6000);
  EXPECT_FALSE(mid->放置播放器[4]->is_playing());
  // Entering with it held does.
  move_pointer(screen({0, 200}));
  paint_through({{0, 0}});
  EXPECT_EQ(inside->血量, 1000);
  seconds(0.6);
  EXPECT_TRUE(mid->图层之(地块地形::沙地)->enabled);
}

TEST_F(MapBlock, TheClipThatEndsLastDecidesTheTerrain) {
  像素地图UI* mid = block(1);
  choose("选择森林");
  paint_through({{0, 0}});
  // The forest clip starts at 0 and the grass clip at about 0.2. At 0.55 the first is over and the
  // second still runs; by 0.85 both are over, and the later one has replaced the forest.
  seconds(0.2);
  choose("选择草地");
  paint_through({{0, 0}});
  seconds(0.35);  // the forest clip has ended, the grass clip not yet
  EXPECT_TRUE(mid->图层之(地块地形::森林)->enabled);
  seconds(0.3);
  EXPECT_TRUE(mid->图层之(地块地形::草地)->enabled);
  EXPECT_FALSE(mid->图层之(地块地形::森林)->enabled);
  EXPECT_FALSE(mid->左森林检测范围->monitoring);
}

TEST_F(MapBlock, ForestBesideForestGrowsOneTreeOnTheLeftAndTriesOnceOnTheRight) {
  choose("选择森林");
  paint_through({{-64, 0}, {0, 0}});  // the left block, then the middle one
  seconds(0.7);
  像素地图UI* left = block(0);
  像素地图UI* mid = block(1);
  EXPECT_TRUE(mid->左兼顾树木显示) << "its left range meets the left block's right range";
  EXPECT_TRUE(left->右兼顾树木显示);
  // The draws are random, so the time is long enough for the left side to repeat its roll until a
  // tree shows.
  seconds(40);
  // Counts visible trees in a half-open range: 0 to 4 are the left side, 5 to 9 the right. Tree 10
  // belongs to neither and is checked apart.
  auto shown = [](像素地图UI* b, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to; ++i) n += b->树木[i]->visible;
    return n;
  };
  EXPECT_EQ(shown(mid, 0, 5), 1) << "the left side draws until a tree shows";
  EXPECT_FALSE(mid->树木已随机完毕);
  EXPECT_LE(shown(left, 5, 10), 1) << "the right side has one try";
  EXPECT_FALSE(left->树木已随机完毕);
  for (像素地图UI* b : {left, mid}) EXPECT_FALSE(b->树木[10]->visible);
}

TEST_F(MapBlock, ALoneForestShowsNoTreeAndKeepsItsRollPending) {
  choose("选择森林");
  paint_through({{64, 0}});
  seconds(0.7);
  像素地图UI* right = block(2);
  // Set by hand, so the check proves that the tick hides trees and not just that none had
  // appeared.
  right->树木[0]->visible = true;  // whatever shows is hidden on the next tick
  seconds(3);
  for (auto* t : right->树木) EXPECT_FALSE(t->visible);
  // With no forest beside it the roll is not used up and stays pending.
  EXPECT_TRUE(right->树木已随机完毕);
}

TEST_F(MapBlock, GrasslandHasOnePlantTry) {
  choose("选择草地");
  paint_through({{0, 0}});
  seconds(0.6);
  像素地图UI* mid = block(1);
  EXPECT_TRUE(mid->植物已随机完毕);
  // Long enough for the single try to be spent; it may fail, so no plant at all is also right.
  seconds(5);
  int shown = 0;
  for (auto* p : mid->植物) shown += p->visible;
  EXPECT_LE(shown, 1);
  EXPECT_FALSE(mid->植物已随机完毕);
}

TEST_F(MapBlock, DeepSeaStartsAWaveOnAboutOneTickInTwo) {
  像素地图UI* mid = block(1);
  int started = 0;
  mid->深海已显示 = true;
  for (int i = 0; i < 400; ++i) {
    mid->随机大海浪();
    if (mid->大海浪动画->is_playing()) ++started;
    // Stopped after each call, so a wave is counted for the call that started it.
    mid->大海浪动画->stop();
  }
  // At one in two, 400 calls give about 200 starts with a standard deviation of 10, so these
  // bounds lie five deviations out.
  EXPECT_GT(started, 150);
  EXPECT_LT(started, 250);
  mid->深海已显示 = false;
  for (int i = 0; i < 50; ++i) mid->随机大海浪();
  EXPECT_FALSE(mid->大海浪动画->is_playing());
  mid->随机横海浪();
  EXPECT_FALSE(mid->横海浪动画->is_playing()) << "no near sea, no cross wave";
}

// ---- the prototype map painter -----------------------------------------------------------------------------

struct MapPainter : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    piece = add<原型::地图>(原型::k地图预制, {0, 0});
    frames(1);
  }
  // The points go to the pointer unconverted, unlike in the block cases, so this relies on screen
  // and world coordinates agreeing.
  void enter_held(Vec2 world) {
    move_pointer({0, 300});
    button({0, 300}, eng::MouseButton::Left, true);
    move_pointer(world);
    button(world, eng::MouseButton::Left, false);
  }
  原型::地图* piece = nullptr;
};

TEST_F(MapPainter, TheChosenLookShowsAloneAndOnlyTheMountainHurts) {
  auto* blue = add<原型::蓝方脚本>(原型::k蓝方预制, {10, 10});
  frames(1);
  enter_held({0, 0});
  EXPECT_TRUE(console_has("jghj")) << "a pass with no look chosen still writes its line";
  EXPECT_FALSE(piece->草地->visible || piece->山地->visible || piece->蓝色->visible);
  piece->选择山地按钮->button_down.emit();
  move_pointer({0, 300});
  enter_held({0, 0});
  EXPECT_TRUE(piece->山地->visible);
  EXPECT_FALSE(piece->草地->visible);
  EXPECT_TRUE(piece->山体范围->monitoring);
  ASSERT_EQ(blue->蓝方血量, 50);
  // Taken while the unit lives, because the raw pointer cannot be used after its death.
  const eng::Ref<原型::蓝方脚本> still(blue);
  seconds(1.0);
  EXPECT_EQ(still.get(), nullptr) << "500 from the mountain's tick: it died and left the world";
  // Repainted as blue: the mountain stops hurting.
  auto* dummy = target({5, 5}, {"蓝敌人"}, 2000);
  piece->选择蓝色按钮->button_down.emit();
  move_pointer({0, 300});
  enter_held({0, 0});
  EXPECT_TRUE(console_has("sdasdad"));
  EXPECT_TRUE(piece->蓝色->visible);
  EXPECT_FALSE(piece->山体范围->monitoring);
  seconds(3);
  EXPECT_EQ(dummy->血量, 2000);
}

TEST_F(MapPainter, PressingInsideDoesNotPaintAndAnEmptyGroupIsHarmless) {
  piece->_on_选择草地_button_down();
  move_pointer({0, 0});
  button({0, 0}, eng::MouseButton::Left, true);
  move_pointer({3, 3});
  EXPECT_FALSE(piece->草地->visible);
  // Switched on by hand, so the check really runs with an empty group; the case passes if it
  // returns.
  piece->山体范围->monitoring = true;
  piece->检测进入山体();  // nobody in "蓝敌人"
  SUCCEED();
}

}  // namespace
}  // namespace proto_test
