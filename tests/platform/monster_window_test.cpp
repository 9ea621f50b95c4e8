// Placed monsters in a real window (under Xvfb in CI): the monster buttons and presses on the map put
// a bat, a crab and a rock giant there, and each is drawn with its picture where it stands.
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
#include "game/monsters/monster.h"
#include "game/assembly/spawner.h"
#include "game/assembly/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

// Builds the whole world on a real platform, presses each monster button and then a spot on the
// map, and takes the unit that appears. Two frames are then drawn, with the monsters shown and
// hidden, and the pixels around each one are compared. Services and the data directory are set
// before the world is built. The world lives in an inner block, so it is destroyed before the
// services are cleared and the directory is removed.
TEST(MonsterWindow, PlacedMonstersAreDrawnWithTheirPictures) {
  std::string why;
  auto platform = plat::SdlPlatform::create({}, &why);
  if (!platform) GTEST_SKIP() << why;
  eng::set_services({&platform->window(), &platform->canvas(), &platform->audio()});
  std::string tmpl = (fs::temp_directory_path() / "qp-monster-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so from here on tmpl is the path of the
  // new directory.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  setenv("QINGPING_DATA_DIR", tmpl.c_str(), 1);
  {
    eng::SceneTree tree;
    // A fixed seed makes the random choices drawn from this tree repeat from run to run.
    tree.rng().seed(11);
    game::构建世界(tree);
    for (int i = 0; i < 10; ++i) game::世界步进(tree);
    eng::Camera2D* cam = eng::current_camera(tree);
    ASSERT_NE(cam, nullptr);
    // The camera must use the size of the surface drawn on, since the spots to press and
    // world_to_screen below both depend on it.
    cam->viewport_size = platform->canvas().surface_size();
    const char* buttons[] = {"紫色飞行怪物", "红色钳子", "岩石怪"};
    std::vector<game::怪物单位*> placed;
    for (int k = 0; k < 3; ++k) {
      auto* button = dynamic_cast<eng::Control*>(tree.root()->find_child(buttons[k], true));
      ASSERT_NE(button, nullptr) << buttons[k];
      click_at(tree, button->global_rect().center());
      // The spots lie 140 above the middle of the view and 220 apart; on a 1280 x 720 surface they
      // are (420, 220), (640, 220) and (860, 220).
      const eng::Vec2 spot = cam->viewport_size * 0.5f + eng::Vec2{-220.f + 220.f * float(k), -140};
      click_at(tree, spot);
      game::世界步进(tree);
      eng::Node* spawner = game::当前单位根节点();
      ASSERT_NE(spawner, nullptr);
      // Takes the last child as the new monster, which relies on units being appended; the cast
      // gives null if the last child is of another kind.
      auto* m = dynamic_cast<game::怪物单位*>(spawner->child(spawner->child_count() - 1));
      ASSERT_NE(m, nullptr) << buttons[k] << ": the press placed no monster";
      placed.push_back(m);
    }
    for (int i = 0; i < 40; ++i) game::世界步进(tree);  // past the placement puff
    ASSERT_EQ(placed.size(), 3u);

    eng::Canvas& c = platform->canvas();
    auto shot = [&] {
      c.begin_frame(eng::Color::rgba8(24, 32, 40));
      eng::draw_tree(tree, c, cam);
      // Pixels are read before end_frame, because what the render target holds after presenting is
      // not guaranteed.
      eng::Image img = platform->sdl_canvas().read_pixels({{0, 0}, platform->sdl_canvas().view().output});
      c.end_frame();
      return img;
    };
    for (auto* m : placed) m->set_process(false);  // they stand still for the two pictures
    eng::Image with = shot();
    // Hiding keeps the monsters in the tree, and no world step runs between the two pictures.
    for (auto* m : placed) m->visible = false;
    eng::Image without = shot();
    // Turns surface units into output pixels, the units of the pictures; the horizontal scale
    // serves for both axes.
    const float px = platform->sdl_canvas().view().pixel_scale().x;
    for (auto* m : placed) {
      const eng::Vec2 at = cam->world_to_screen(m->global_position()) * px;
      int changed = 0;
      // The box reaches from 120 pixels above the monster's position to 30 below, because the
      // picture rises from there. It is 160 wide, so more than 150 of its 24000 pixels must
      // change.
      for (int y = int(at.y) - 120; y < int(at.y) + 30; ++y)
        for (int x = int(at.x) - 80; x < int(at.x) + 80; ++x) changed += with.get(x, y) != without.get(x, y);
      EXPECT_GT(changed, 150) << m->角色名 << " left no mark on the screen";
    }
#ifdef QP_BUILD_DIR
    (void)eng::atomic_write(fs::path(QP_BUILD_DIR) / "monster-window-shot.png", eng::encode_png(with));
#endif
  }
  eng::set_services({});
  std::error_code ec;
  // With an error code, a directory that cannot be removed does not throw and fail the test.
  fs::remove_all(tmpl, ec);
}
