// Pressing a walking cultivator in a real window (under Xvfb in CI) with the 观命 tool: a press
// anywhere on its drawn picture, head and body included, opens its panel, at the camera's zooms,
// facing either way and riding its cloud. The presses are SDL's own mouse events at the pixels the
// frame drew for the unit.
#include <gtest/gtest.h>


#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/tab_bar.h"
#include "game/ui/panels.h"
#include "game/ui/unit_panel.h"
#include "game/units/schools/area_magic.h"
#include "game/units/schools/demonic.h"
#include "game/units/schools/sword.h"
#include "game/world/player_camera.h"
#include "game/assembly/main_scene.h"
#include "game/units/cultivator.h"
#include "game/assembly/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"
#include "window_fixture.h"

namespace {

class UnitClickWindow : public WorldWindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    build(7);
    step(10);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) step_with_events();
  }
  // A press and release where a logical point of the surface is shown, as SDL reports a mouse click.
  void press_at(eng::Vec2 logical) {
    queue_press(logical);
    step();
  }
  eng::Control* control(const char* name) {
    return dynamic_cast<eng::Control*>(tree_->root()->find_child(name, true));
  }

  // One frame drawn and read back, in logical units of the surface (one pixel per unit here).
  eng::Image shot() { return WorldWindowTest::shot(*tree_, camera()); }

  // The points of the surface the body covers (head to feet, with what it holds): what changes when
  // its poses are hidden.
  std::vector<eng::Vec2i> drawn_points(game::Unit* u) {
    const eng::Image with = shot();
    std::vector<eng::CanvasItem*> shown;
    auto* gear = dynamic_cast<eng::CanvasItem*>(u->get_node("角色图包/装备及攻击时"));
    for (eng::CanvasItem* pose : {u->节点.待机时, u->节点.角色移动时, u->节点.打坐时, gear})
      if (pose && pose->visible) shown.push_back(pose);
    for (eng::CanvasItem* pose : shown) pose->visible = false;
    const eng::Image without = shot();
    for (eng::CanvasItem* pose : shown) pose->visible = true;
    const float px = platform_->sdl_canvas().view().pixel_scale().x;
    std::vector<eng::Vec2i> out;
    for (int y = 0; y < with.height; ++y)
      for (int x = 0; x < with.width; ++x)
        if (with.get(x, y) != without.get(x, y)) out.push_back({int(float(x) / px), int(float(y) / px)});
    return out;
  }
};

TEST_F(UnitClickWindow, PressesOnTheDrawnPictureOfAWalkingCultivatorOpenItsPanel) {
  // The 观命 tool from the tools tab.
  auto* bar = dynamic_cast<eng::TabBar*>(control("选项卡"));
  ASSERT_NE(bar, nullptr);
  press_at(bar->tab_rect(3).center());
  ASSERT_NE(control("查看单位"), nullptr);
  ASSERT_TRUE(control("查看单位")->is_visible_in_tree());
  press_at(control("查看单位")->global_rect().center());
  auto* panel = dynamic_cast<game::单位信息面板*>(tree_->first_in_group("单位信息节点"));
  ASSERT_NE(panel, nullptr);

  eng::Camera2D* cam = camera();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(game::当前主场景(), nullptr);
  eng::Node2D* parent = game::当前主场景()->单位根节点();
  ASSERT_NE(parent, nullptr);
  struct Case {
    const char* what;
    float zoom;
    float walk;  // + right, - left
    const char* realm;
    int crowd;  // walkers of its own around it
    std::string_view prefab = game::k01号范围法修预制;
  } cases[] = {{"right at zoom 3", 3.f, 1, "练气", 0},
               {"left at zoom 2", 2.f, -1, "练气", 0},
               {"zoomed out to 1", 1.f, 1, "练气", 0},
               {"zoomed in to 4", 4.f, -1, "练气", 0},
               {"on its cloud", 1.5f, -1, "元婴", 0},
               {"in a crowd", 3.f, 1, "练气", 80},
               {"a swordsman holding its sword", 1.f, -1, "筑基", 0, game::k剑修预制},
               {"a demonic cultivator on its cloud", 1.f, 1, "化神", 0, game::k07号远程魔修预制}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam->zoom = c.zoom;
    if (auto* game_cam = dynamic_cast<game::相机*>(cam)) game_cam->缩放比例 = c.zoom;
    std::vector<game::Unit*> crowd;
    for (int i = 0; i < c.crowd; ++i) {
      auto w = eng::instantiate_as<game::Unit>(game::k01号范围法修预制);
      w->position = cam->global_position() + eng::Vec2{float(i % 10 - 5) * 24, float(i / 10 - 4) * 20};
      w->set_mark(eng::kDynamicMark);
      crowd.push_back(parent->add_child(std::move(w)));
      crowd.back()->add_to_group("全局单位");
    }
    auto made = eng::instantiate_as<game::Unit>(c.prefab);
    ASSERT_TRUE(made);
    made->position = cam->global_position();
    made->set_mark(eng::kDynamicMark);
    game::Unit* u = parent->add_child(std::move(made));
    u->add_to_group("全局单位");
    for (int i = 0; i < 120 && !u->已初始化; ++i) step();
    ASSERT_TRUE(u->已初始化);
    u->set_process(false);  // the test walks it
    u->血量 = u->最大血量 = 1e9;  // and no monster of the world ends the walk early
    u->寿命上限 = 10000;
    u->当前境界 = c.realm;
    u->更新单位状态(game::状态组::待机);
    u->当前朝向 = c.walk > 0 ? 0 : 1;
    u->更新单位状态(game::状态组::移动);

    step();
    if (c.crowd == 0) {
      // Open ground beside it, six units off its side, is not the unit.
      const std::vector<eng::Vec2i> pts = drawn_points(u);
      ASSERT_FALSE(pts.empty());
      const int right = std::max_element(pts.begin(), pts.end(), [](auto a, auto b) { return a.x < b.x; })->x;
      const int top = std::min_element(pts.begin(), pts.end(), [](auto a, auto b) { return a.y < b.y; })->y;
      panel->当前单位数据.clear();
      const eng::Vec2 beside(float(right) + 6 * cam->effective_zoom(), float(top) + 10);
      press_at(beside);
      step(90);
      EXPECT_FALSE(panel->当前单位数据.contains("角色名")) << "a press beside the unit opened its panel";
      panel->隐藏菜单();
    }
    // Five points of its picture: the top (its head), the middle, low on the body, the left and right.
    for (int k = 0; k < 5; ++k) {
      u->position += eng::Vec2{c.walk * 3, 0};  // a few steps on before each press
      step();
      const std::vector<eng::Vec2i> pts = drawn_points(u);
      ASSERT_GT(pts.size(), 60u) << "the unit is not drawn";
      auto [minx, maxx] = std::minmax_element(pts.begin(), pts.end(), [](auto a, auto b) { return a.x < b.x; });
      auto [miny, maxy] = std::minmax_element(pts.begin(), pts.end(), [](auto a, auto b) { return a.y < b.y; });
      const eng::Vec2i mid{(minx->x + maxx->x) / 2, (miny->y + maxy->y) / 2};
      // The drawn point nearest to each aim, a little inside the edge.
      const eng::Vec2i aims[5] = {{mid.x, miny->y + 2}, mid, {mid.x, maxy->y - 4}, {minx->x + 2, mid.y}, {maxx->x - 2, mid.y}};
      const eng::Vec2i aim = aims[k];
      const eng::Vec2i at = *std::min_element(pts.begin(), pts.end(), [&](auto a, auto b) {
        auto d = [&](eng::Vec2i p) { return (p.x - aim.x) * (p.x - aim.x) + (p.y - aim.y) * (p.y - aim.y); };
        return d(a) < d(b);
      });
      SCOPED_TRACE(testing::Message() << "press " << k << " at " << at.x << "," << at.y << " (unit drawn "
                                      << minx->x << ".." << maxx->x << " x " << miny->y << ".." << maxy->y << ")");
      panel->当前单位数据.clear();
      press_at(eng::Vec2(float(at.x) + 0.5f, float(at.y) + 0.5f));
      step(90);  // the click clip plays out before the panel is sent the unit
      ASSERT_TRUE(panel->当前单位数据.contains("角色名")) << "the press did not open the panel";
      EXPECT_EQ(game::面板取文本(panel->当前单位数据, "角色名"), u->角色名);
      panel->隐藏菜单();
    }
    u->queue_free();
    for (game::Unit* w : crowd) w->queue_free();
    step();
  }
}

}  // namespace
