// The toolbar's world buttons pressed as a player presses them, through pointer events: each acts
// once. And the brush as a player holds it: presses that a control takes paint nothing, a held
// button drags a stroke.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/services.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"
#include "game/ui/unit_panel.h"
#include "engine/window.h"
#include "game/world/terrain.h"
#include "world_fixture.h"

using eng::Vec2;
using eng::Vec2i;

namespace {

class ButtonsTest : public WorldTest {
 protected:
  void SetUp() override {
    start();
    step();
  }
  void send(eng::InputEvent ev) { tree().dispatch_input(ev); }
  void mouse(Vec2 at, bool pressed, eng::MouseButton b = eng::MouseButton::Left) {
    send({.type = eng::InputEvent::Type::MouseMotion, .position = at});
    send({.type = eng::InputEvent::Type::MouseButton, .position = at, .button = b, .pressed = pressed});
  }
  void move(Vec2 at) { send({.type = eng::InputEvent::Type::MouseMotion, .position = at}); }
  void click(Vec2 at) {
    mouse(at, true);
    mouse(at, false);
  }
  eng::Control* control(const char* name) {
    return dynamic_cast<eng::Control*>(main()->界面层()->find_child(name, true));
  }
  void open_tab(int k) {
    auto* bar = dynamic_cast<eng::TabBar*>(control("选项卡"));
    ASSERT_NE(bar, nullptr);
    click(bar->tab_rect(k).center());
  }
  // A press and release on the control where it is drawn.
  void press(const char* name) {
    eng::Control* c = control(name);
    ASSERT_NE(c, nullptr) << name;
    ASSERT_TRUE(c->is_visible_in_tree()) << name;
    click(c->global_rect().center());
  }
  Vec2 screen(Vec2i cell) {
    const Vec2 w = main()->墙体层()->to_global(main()->墙体层()->map_to_local(cell));
    return eng::current_camera(tree())->world_to_screen(w);
  }
};

TEST_F(ButtonsTest, TheFullScreenButtonFlipsTheWindowOncePerPress) {
  eng::Window& w = eng::window();
  w.set_fullscreen(true);
  press("全屏按钮");
  EXPECT_FALSE(w.fullscreen());
  EXPECT_EQ(main()->当前窗口状态, game::WindowState::窗口模式);
  EXPECT_EQ(w.size(), (eng::Vec2i{1280, 720}));
  press("全屏按钮");
  EXPECT_TRUE(w.fullscreen());
  EXPECT_EQ(main()->当前窗口状态, game::WindowState::全屏模式);
}

TEST_F(ButtonsTest, AutoSaveSwitchesOffAndOnAgain) {
  ASSERT_TRUE(main()->自动存档开关);
  press("自动存档");
  EXPECT_FALSE(main()->自动存档开关);
  EXPECT_FALSE(main()->自动存档状态);
  EXPECT_EQ(main()->当前提示词(), "自动存档(关)");
  press("自动存档");
  EXPECT_TRUE(main()->自动存档开关);
  EXPECT_EQ(main()->当前提示词(), "自动存档(开)");
}

TEST_F(ButtonsTest, OneSavePressWritesOnceAndOneLoadPressLoadsOnce) {
  press("存档");
  EXPECT_EQ(main()->存档次数, 1);
  ASSERT_TRUE(std::filesystem::exists(data_.file("游戏存档")));
  game::主场景* before = main();
  press("读档");
  EXPECT_TRUE(tree().scene_change_pending());
  step();
  ASSERT_NE(main(), nullptr);
  EXPECT_NE(main(), before);
  EXPECT_EQ(main()->存档次数, 0);
  // The new world's buttons act once too.
  press("存档");
  EXPECT_EQ(main()->存档次数, 1);
}

TEST_F(ButtonsTest, TerrainAndBrushButtonsSelectOnce) {
  open_tab(1);
  press("选择森林");
  EXPECT_TRUE(lan().地块已选择);
  EXPECT_TRUE(main()->当前森林地块);
  EXPECT_EQ(main()->墙体边缘图块ID, game::地形::森林);
  for (auto [name, size] : {std::pair{"大", 5}, {"中", 3}, {"小", 1}}) {
    press(name);
    EXPECT_EQ(main()->当前放置尺寸, size) << name;
  }
  // A sea button says its word and keeps the forest.
  press("选择浅海");
  EXPECT_EQ(main()->当前提示词(), "敬请期待");
  EXPECT_TRUE(main()->当前森林地块);
}

TEST_F(ButtonsTest, APressOnAControlPaintsNothingBeneathIt) {
  open_tab(1);
  press("选择山峰");
  ASSERT_TRUE(lan().地块已选择);
  step(40);
  const bool changed_before = main()->地图已更改;
  EXPECT_FALSE(changed_before);
  // The brush buttons sit over the map: pressing them paints nothing.
  press("大");
  press("小");
  EXPECT_FALSE(main()->地图已更改);
  // The close-all button ends the selection without a stroke under it.
  step(20);
  press("关闭按钮");
  EXPECT_FALSE(lan().地块已选择);
  EXPECT_FALSE(main()->地图已更改);
}

TEST_F(ButtonsTest, AHeldButtonDragsAStrokeThroughEveryCellEntered) {
  open_tab(1);
  press("选择山峰");
  press("小");
  const Vec2i a{40, 10}, b{48, 10};
  for (int x = a.x - 1; x <= b.x + 1; ++x) {
    main()->墙体层()->erase_cell({x, a.y});
    main()->装饰图层()->erase_cell({x, a.y});
  }
  mouse(screen(a), true);
  // One jump of eight cells: the cells between are entered too.
  move(screen(b));
  mouse(screen(b), false);
  for (int x = a.x; x <= b.x; ++x) EXPECT_EQ(main()->墙体层()->get_cell_source_id({x, a.y}), game::地形::山峰) << x;
  EXPECT_EQ(main()->墙体层()->get_cell_source_id({b.x + 1, a.y}), -1);
  // Released: moving on paints nothing more.
  move(screen(b + Vec2i{0, 3}));
  EXPECT_EQ(main()->墙体层()->get_cell_source_id(b + Vec2i{0, 3}), -1);
  EXPECT_TRUE(main()->地图已更改);
}

TEST_F(ButtonsTest, EachOreButtonPlacesTheOreItNames) {
  const Vec2 at = screen({44, 20});
  for (const char* ore : {"玄铁矿", "庚金矿"}) {
    SCOPED_TRACE(ore);
    const size_t before = tree().group_size(ore);
    open_tab(2);
    press(ore);
    click(at);
    step(2);
    EXPECT_EQ(tree().group_size(ore), before + 1);
    press("关闭按钮");
  }
  EXPECT_EQ(count_prefab("已完成人物/杂项单位/玄铁矿"), 1u);
  EXPECT_EQ(count_prefab("已完成人物/杂项单位/庚金矿"), 1u);
}

}  // namespace

namespace {
TEST_F(ButtonsTest, AWheelNotchOverTheLifeLogScrollsIt) {
  auto* panel = dynamic_cast<game::单位信息面板*>(tree().first_in_group("单位信息节点"));
  ASSERT_NE(panel, nullptr);
  panel->显示菜单();
  panel->_on_单位信息02_pressed();
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back("[仙历第" + std::to_string(i + 1) + "年] 打坐修炼");
  panel->接收单位经历(lines);
  step();
  eng::draw_tree(tree(), eng::canvas(), eng::current_camera(tree()));  // the log lays itself out as it draws
  auto* log = dynamic_cast<eng::RichTextLabel*>(panel->部件("经历"));
  ASSERT_NE(log, nullptr);
  ASSERT_TRUE(log->is_visible_in_tree());
  ASSERT_GT(log->max_scroll(), 0);
  const float at_end = log->scroll_offset();
  const Vec2 over = log->global_rect().center();
  mouse(over, true, eng::MouseButton::WheelUp);
  EXPECT_LT(log->scroll_offset(), at_end);
  const float up = log->scroll_offset();
  mouse(over, true, eng::MouseButton::WheelDown);
  EXPECT_GT(log->scroll_offset(), up);
}
}  // namespace
