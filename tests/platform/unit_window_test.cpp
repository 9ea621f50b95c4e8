// A placed cultivator in a real window (under Xvfb in CI): the area-magic button and a press on the
// map put a cultivator there, and its painted skin shows where it stands.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "engine/camera.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/files.h"
#include "engine/png.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/world/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

namespace {
namespace fs = std::filesystem;

void click(eng::SceneTree& tree, eng::Vec2 screen) {
  eng::InputEvent ev;
  ev.type = eng::InputEvent::Type::MouseMotion;
  ev.position = screen;
  tree.dispatch_input(ev);
  ev.type = eng::InputEvent::Type::MouseButton;
  ev.button = eng::MouseButton::Left;
  ev.pressed = true;
  tree.dispatch_input(ev);
  ev.pressed = false;
  ev.handled = false;
  tree.dispatch_input(ev);
}
}  // namespace

TEST(UnitWindow, APlacedCultivatorIsDrawnInItsSkin) {
  std::string why;
  auto platform = plat::SdlPlatform::create({}, &why);
  if (!platform) GTEST_SKIP() << why;
  eng::set_services({&platform->window(), &platform->canvas(), &platform->audio()});
  std::string tmpl = (fs::temp_directory_path() / "qp-unit-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  setenv("QINGPING_DATA_DIR", tmpl.c_str(), 1);
  {
    eng::SceneTree tree;
    tree.rng().seed(11);
    game::构建世界(tree);
    for (int i = 0; i < 10; ++i) game::世界步进(tree);
    auto* button = dynamic_cast<eng::Control*>(tree.root()->find_child("范围法修", true));
    ASSERT_NE(button, nullptr);
    click(tree, button->global_rect().center());
    eng::Camera2D* cam = eng::current_camera(tree);
    ASSERT_NE(cam, nullptr);
    cam->viewport_size = platform->canvas().surface_size();
    const eng::Vec2 spot = cam->viewport_size * 0.5f - eng::Vec2{0, 120};
    click(tree, spot);
    for (int i = 0; i < 3; ++i) game::世界步进(tree);

    game::Unit* unit = nullptr;
    for (eng::Node* n : tree.members("全局好人"))
      if ((unit = dynamic_cast<game::Unit*>(n))) break;
    ASSERT_NE(unit, nullptr) << "the press placed no cultivator";
    int textured = 0;
    std::vector<eng::Node*> stack{unit};
    while (!stack.empty()) {
      eng::Node* n = stack.back();
      stack.pop_back();
      if (auto* s = dynamic_cast<game::皮肤精灵*>(n); s && !s->图集路径.empty() && s->texture != eng::kNoTexture) ++textured;
      for (size_t i = 0; i < n->child_count(); ++i) stack.push_back(n->child(i));
    }
    EXPECT_GT(textured, 0) << "no skin sprite has a picture";

    eng::Canvas& c = platform->canvas();
    c.begin_frame(eng::Color::rgba8(24, 32, 40));
    eng::draw_tree(tree, c, cam);
    eng::Image with_unit = platform->sdl_canvas().read_pixels({{0, 0}, platform->sdl_canvas().view().output});
    c.end_frame();
    unit->visible = false;
    c.begin_frame(eng::Color::rgba8(24, 32, 40));
    eng::draw_tree(tree, c, cam);
    eng::Image without = platform->sdl_canvas().read_pixels({{0, 0}, platform->sdl_canvas().view().output});
    c.end_frame();
    const eng::Vec2 at = cam->world_to_screen(unit->global_position()) * platform->sdl_canvas().view().pixel_scale().x;
    int changed = 0;
    for (int y = int(at.y) - 90; y < int(at.y) + 40; ++y)
      for (int x = int(at.x) - 60; x < int(at.x) + 60; ++x) changed += with_unit.get(x, y) != without.get(x, y);
    EXPECT_GT(changed, 200) << "the cultivator left no mark on the screen";
#ifdef QP_BUILD_DIR
    (void)eng::atomic_write(fs::path(QP_BUILD_DIR) / "unit-window-shot.png", eng::encode_png(with_unit));
#endif
  }
  eng::set_services({});
  std::error_code ec;
  fs::remove_all(tmpl, ec);
}
