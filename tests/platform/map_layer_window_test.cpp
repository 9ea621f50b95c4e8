// Tile layers kept as one picture, on a real renderer: after painting, erasing, panning, zooming or
// a quiver of one layer the window shows just what drawing every tile anew shows. Needs a display
// (Xvfb will do); without one the tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/sprite.h"
#include "engine/tile_layer.h"
#include "engine/tree.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using eng::Vec2;
using eng::Vec2i;

// An atlas of 4 x 3 cells of 16, each cell its own colour with a darker dot; partly transparent
// pictures for the top layer, so blending inside the layer counts.
eng::Image atlas() {
  eng::Image img(64, 48, 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t cell = uint32_t(y / 16 * 4 + x / 16);
      uint32_t rgb = (40 + cell * 17) << 24 | (200 - cell * 13) << 16 | (90 + cell * 11) << 8;
      if (x % 16 == 5 && y % 16 == 7) rgb = 0x20202000;
      img.set(x, y, rgb | 0xFF);
    }
  return img;
}

eng::Image flower() {
  eng::Image img(10, 14, 0);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 10; ++x) img.set(x, y, (y < 6 ? 0xE040A000u : 0x30A03000u) | (x % 3 == 0 ? 0x80u : 0xFFu));
  return img;
}

struct World {
  eng::SceneTree tree;
  eng::Node* scene = tree.set_scene(std::make_unique<eng::Node2D>("scene"));
  eng::Camera2D* cam = scene->make_child<eng::Camera2D>("cam");
  eng::Node2D* map;
  eng::TileMapLayer* ground;
  eng::TileMapLayer* deco;

  World(bool cached, eng::Canvas& canvas) {
    map = cached ? scene->make_child<eng::CachedGroup>("map") : scene->make_child<eng::Node2D>("map");
    ground = map->make_child<eng::TileMapLayer>("ground", 16, eng::Rect2i{{0, 0}, {60, 40}});
    deco = map->make_child<eng::TileMapLayer>("deco", 16, eng::Rect2i{{0, 0}, {60, 40}});
    ground->set_source_texture(0, canvas.create_texture(atlas()), 3);
    deco->set_source_picture(0, canvas.create_texture(flower()), {10, 14}, {5, 13});
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) ground->set_cell({x, y}, 0, {0, 0});
    for (int i = 0; i < 30; ++i) deco->set_cell({(i * 7) % 60, (i * 11) % 40}, 0);
    cam->position = {480, 320};
    cam->zoom = 3;
  }
};

class MapLayerWindow : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    plat::PlatformOptions opt;
    opt.render_driver = GetParam();
    opt.vsync = false;
    opt.audio = false;
    std::string why;
    platform = plat::SdlPlatform::create(opt, &why);
    if (!platform) GTEST_SKIP() << why;
    cached = std::make_unique<World>(true, canvas());
    plain = std::make_unique<World>(false, canvas());
  }
  plat::SdlCanvas& canvas() { return platform->sdl_canvas(); }

  eng::Image frame(World& w) {
    std::vector<eng::InputEvent> events;
    platform->poll(events);
    canvas().begin_frame(eng::Color::rgba8(24, 32, 40));
    eng::draw_tree(w.tree, canvas(), w.cam);
    eng::Image img = canvas().read_pixels({{0, 0}, canvas().view().output});
    canvas().end_frame();
    return img;
  }
  // The kept picture on screen, drawn twice so the second comes from the layer, against the plain
  // drawing; returns the picture. Blending into a layer and then onto the screen may round a level
  // or two differently where the layer is not quite opaque; no more than that.
  eng::Image same_as_drawn(const char* what) {
    SCOPED_TRACE(what);
    auto& group = static_cast<eng::CachedGroup&>(*cached->map);
    const int64_t redraws = group.layer_redraws();
    frame(*cached);
    const eng::Image kept = frame(*cached), drawn = frame(*plain);
    if (redraws > 0) EXPECT_EQ(group.layer_redraws(), redraws + 1) << what << ": drawn into the layer once";
    EXPECT_EQ(kept.width, drawn.width);
    int off = 0, worst = 0;
    for (size_t i = 0; i < kept.pixels.size() && i < drawn.pixels.size(); ++i) {
      int d = 0;
      for (int s : {24, 16, 8}) d = std::max(d, std::abs(int((kept.pixels[i] >> s) & 0xFF) - int((drawn.pixels[i] >> s) & 0xFF)));
      off += d > 2;
      worst = std::max(worst, d);
    }
    EXPECT_EQ(off, 0) << what << ": pixels differ by up to " << worst;
    return kept;
  }
  void both(const std::function<void(World&)>& change) {
    change(*cached);
    change(*plain);
  }
  // The colour at a world point.
  uint32_t at(const eng::Image& img, World& w, Vec2 world) {
    const Vec2 s = w.cam->world_to_screen(world, canvas().surface_size()) * canvas().view().pixel_scale();
    return img.get(int(s.x), int(s.y)) | 0xFF;
  }

  std::unique_ptr<plat::SdlPlatform> platform;
  std::unique_ptr<World> cached, plain;
};

TEST_P(MapLayerWindow, PaintingPanningAndZoomingShowAtOnceWhatDrawingAnewShows) {
  const eng::Image first = same_as_drawn("the first frame");
  auto& group = static_cast<eng::CachedGroup&>(*cached->map);
  if (group.layer_redraws() == 0) GTEST_SKIP() << "this renderer has no render targets: drawn directly";
  const Vec2 cell{30 * 16 + 8, 20 * 16 + 8};  // the cell in the middle of the view
  both([](World& w) { w.ground->set_cell({30, 20}, 0, {2, 2}); });
  const eng::Image painted = same_as_drawn("a cell painted");
  EXPECT_NE(at(painted, *cached, cell), at(first, *cached, cell)) << "the painted cell did not change colour";
  both([](World& w) { w.ground->erase_cell({30, 20}); });
  EXPECT_EQ(at(same_as_drawn("a cell erased"), *cached, cell), 0x182028FFu) << "an erased cell shows the clear colour";
  both([](World& w) { w.cam->position += Vec2{37.4f, -11.3f}; });
  same_as_drawn("the camera panned");
  both([](World& w) { w.cam->zoom = 2.5f; });
  same_as_drawn("the camera zoomed");
  both([](World& w) { w.deco->position.x += 0.2f; });
  same_as_drawn("a layer quivered");
  // Something drawn beneath the map: the layer can no longer stand on the clear colour.
  both([this](World& w) {
    auto* back = w.scene->make_child<eng::Sprite2D>("back");
    back->texture = canvas().create_texture(eng::Image(8, 8, 0xFFFFFFFFu));
    back->z_index = -1;
    back->scale = {400, 400};
    back->position = w.cam->position;
  });
  both([](World& w) { w.ground->erase_cell({30, 20}); w.ground->erase_cell({31, 20}); });
  same_as_drawn("over a picture beneath");
  EXPECT_EQ(group.layer_redraws(), 7);
}

INSTANTIATE_TEST_SUITE_P(Renderers, MapLayerWindow, ::testing::Values("software", ""),
                         [](const auto& info) { return std::string(*info.param ? info.param : "default"); });

}  // namespace
