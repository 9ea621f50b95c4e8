// A placed cultivator in a real window (under Xvfb in CI): the area-magic button and a press on the
// map put a cultivator there, and its painted skin shows where it stands. A world at war shows the
// same pixels whether the draw walk passes over what is off screen or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/full_world.h"
#include "engine/camera.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/files.h"
#include "engine/png.h"
#include "engine/sprite.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/assembly/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"
#include "window_fixture.h"

namespace {
namespace fs = std::filesystem;

// A window, a data folder of its own, and the shipped world where the area-magic button and a press
// above the middle of the screen place one cultivator.
class UnitWindow : public WindowTest {
 protected:
  // Builds the world in `tree`, places the cultivator through the toolbar and the map, and steps
  // `frames` more; the camera is left drawing the window's whole surface.
  eng::Camera2D* place_cultivator(eng::SceneTree& tree, int frames) {
    tree.rng().seed(11);
    game::构建世界(tree);
    for (int i = 0; i < 10; ++i) game::世界步进(tree);
    auto* button = dynamic_cast<eng::Control*>(tree.root()->find_child("范围法修", true));
    EXPECT_NE(button, nullptr);
    eng::Camera2D* cam = eng::current_camera(tree);
    EXPECT_NE(cam, nullptr);
    if (!button || !cam) return nullptr;
    click_at(tree, button->global_rect().center());
    cam->viewport_size = platform_->canvas().surface_size();
    click_at(tree, cam->viewport_size * 0.5f - eng::Vec2{0, 120});
    for (int i = 0; i < frames; ++i) game::世界步进(tree);
    return cam;
  }

  static game::Unit* placed(eng::SceneTree& tree) {
    for (eng::Node* n : tree.members("全局好人"))
      if (auto* u = dynamic_cast<game::Unit*>(n)) return u;
    return nullptr;
  }

  // Where a world point is drawn, in the pixels `shot` reads.
  eng::Vec2 pixel_of(eng::Camera2D* cam, eng::Vec2 world) const {
    return cam->world_to_screen(world) * platform_->sdl_canvas().view().pixel_scale().x;
  }

  static bool same_pixels(const eng::Image& a, const eng::Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
  }
};
}  // namespace

TEST_F(UnitWindow, APlacedCultivatorIsDrawnInItsSkin) {
  {
    eng::SceneTree tree;
    eng::Camera2D* cam = place_cultivator(tree, 3);
    ASSERT_NE(cam, nullptr);

    game::Unit* unit = placed(tree);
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

    eng::Image with_unit = shot(tree, cam);
    unit->visible = false;
    eng::Image without = shot(tree, cam);
    const eng::Vec2 at = pixel_of(cam, unit->global_position());
    int changed = 0;
    for (int y = int(at.y) - 90; y < int(at.y) + 40; ++y)
      for (int x = int(at.x) - 60; x < int(at.x) + 60; ++x) changed += with_unit.get(x, y) != without.get(x, y);
    EXPECT_GT(changed, 200) << "the cultivator left no mark on the screen";
#ifdef QP_BUILD_DIR
    (void)eng::atomic_write(fs::path(QP_BUILD_DIR) / "unit-window-shot.png", eng::encode_png(with_unit));
#endif
  }
}

// What a unit shows besides its skin is drawn: the star, the halo's tint and the rename box each
// change the pixels of the unit's rectangle; so does a shown head icon.
TEST_F(UnitWindow, TheStarTheHaloAndTheRenameBoxAreDrawn) {
  {
    eng::SceneTree tree;
    eng::Camera2D* cam = place_cultivator(tree, 60);  // past the placement clip
    ASSERT_NE(cam, nullptr);
    game::Unit* unit = placed(tree);
    ASSERT_NE(unit, nullptr) << "the press placed no cultivator";
    unit->set_process(false);  // it stands still while we look

    auto shot = [&] { return this->shot(tree, cam); };
    auto changed = [&](const eng::Image& a, const eng::Image& b) {
      const eng::Vec2 at = pixel_of(cam, unit->global_position());
      int n = 0;
      for (int y = std::max(0, int(at.y) - 160); y < std::min(a.height, int(at.y) + 40); ++y)
        for (int x = std::max(0, int(at.x) - 100); x < std::min(a.width, int(at.x) + 100); ++x) n += a.get(x, y) != b.get(x, y);
      return n;
    };
    eng::Image before = shot();
    unit->显示星标 = true;
    unit->初始化星标();
    eng::Image star = shot();
    EXPECT_GT(changed(before, star), 20) << "the star mark is not drawn";

    auto* halo = dynamic_cast<eng::CanvasItem*>(unit->节点.光环);
    ASSERT_NE(halo, nullptr);
    ASSERT_TRUE(halo->is_visible_in_tree());
    const eng::Color tint = halo->modulate;
    halo->modulate = eng::Color{1, 0.1f, 0.1f, 1};
    eng::Image red = shot();
    EXPECT_GT(changed(star, red), 10) << "the halo's tint does not show";
    halo->modulate = tint;

    unit->节点.输入框->text = "韩立";
    unit->节点.输入框->show();
    unit->节点.输入框->获得焦点();
    eng::Image box = shot();
    EXPECT_GT(changed(star, box), 200) << "the rename box is not drawn";
    unit->节点.输入框->hide();

    unit->设置图标并播放动画("书籍");
    eng::Image icon = shot();
    EXPECT_GT(changed(star, icon), 20) << "the head icon is not drawn";

    // Walking, its feet kick up dust.
    unit->更新单位状态(game::状态组::移动);
    auto* feet = dynamic_cast<eng::Sprite2D*>(unit->节点.移动时->find_child("脚步"));
    ASSERT_NE(feet, nullptr);
    ASSERT_TRUE(feet->is_visible_in_tree());
    feet->frame = 1;
    eng::Image dust = shot();
    feet->visible = false;
    EXPECT_GT(changed(dust, shot()), 4) << "the steps' dust is not drawn";
    feet->visible = true;
#ifdef QP_BUILD_DIR
    (void)eng::atomic_write(fs::path(QP_BUILD_DIR) / "unit-steps-shot.png", eng::encode_png(dust));
    (void)eng::atomic_write(fs::path(QP_BUILD_DIR) / "unit-parts-shot.png", eng::encode_png(box));
#endif
  }
}

// A world at war looks the same, pixel for pixel, whether the draw walk passes over what is off
// screen or walks into every subtree.
TEST_F(UnitWindow, AWorldAtWarShowsTheSamePixelsWithTheWalkEnteringEverySubtree) {
  bench_world::设置 s;
  s.修士 = 200;
  s.怪物 = 30;
  s.交战 = true;
  bench_world::满世界 w(s, 9);
  w.走(2);
  eng::Camera2D* cam = eng::current_camera(*w.tree);
  ASSERT_NE(cam, nullptr);
  ASSERT_FALSE(w.halls.empty());
  cam->viewport_size = platform_->canvas().surface_size();
  struct View {
    eng::Vec2 at;
    float zoom;
  };
  // Over a sect; then units just beyond each edge of the view by a few steps, their pictures
  // reaching into it.
  std::vector<View> views{{w.halls.front()->position, 1}, {w.halls.front()->position, 3}};
  const float zoom = 3;
  const eng::Vec2 half = cam->viewport_size * (0.5f / zoom);
  int picked = 0;
  for (const auto& c : game::当前单位根节点()->children()) {
    auto* u = dynamic_cast<game::UnitBase*>(c.get());
    if (!u || picked == 3) continue;
    const eng::Vec2 p = u->global_position();
    // Only a unit that shows in a view of its own tells anything.
    cam->position = p;
    cam->zoom = zoom;
    const eng::Image with = shot(*w.tree, cam, {.whole = true});
    u->visible = false;
    const eng::Image without = shot(*w.tree, cam, {.whole = true});
    u->visible = true;
    if (same_pixels(with, without)) continue;
    ++picked;
    for (float d = 3; d < 50; d += 5)
      for (const eng::Vec2 off : {eng::Vec2{0, -(half.y + d)}, eng::Vec2{0, half.y + d}, eng::Vec2{half.x + d, 0},
                                  eng::Vec2{-(half.x + d), 0}})
        views.push_back({p + off, zoom});
  }
  ASSERT_EQ(picked, 3);
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << v.at.x << "," << v.at.y << " zoom " << v.zoom);
    cam->position = v.at;
    cam->zoom = v.zoom;
    const eng::Image whole = shot(*w.tree, cam, {.whole = true});
    const eng::Image skipping = shot(*w.tree, cam, {});
    EXPECT_TRUE(same_pixels(whole, skipping));
  }
}
