// A CachedGroup shows its subtree from a kept layer: the picture on screen is always the one a plain
// container would give, and the subtree is drawn again only when something it depends on changed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/sprite.h"
#include "engine/tile_layer.h"
#include "engine/tree.h"

using namespace eng;

namespace {

struct Draw {
  TextureId tex;
  Rect2 src, dst;
  Color tint;
  bool operator==(const Draw&) const = default;
};

// Records what lands on the screen. With layers on, draws between begin_layer and end_layer go into
// the layer and land on the screen only when the layer is drawn, so `screen` is what the player sees.
struct LayerCanvas final : Canvas {
  bool layers = true;
  Vec2 size{1280, 720};
  std::vector<Draw> screen;
  std::map<LayerId, std::vector<Draw>> kept;
  LayerId next = 0, open = kNoLayer;
  int layer_fills = 0;  // begin_layer calls that took

  TextureId create_texture(const Image&) override { return 0; }
  Vec2i texture_size(TextureId) const override { return {64, 48}; }
  void begin_frame(Color) override { screen.clear(); }
  void end_frame() override {}
  void draw_texture(TextureId id, Rect2 src, Rect2 dst, Color m, bool) override {
    (open == kNoLayer ? screen : kept[open]).push_back({id, src, dst, m});
  }
  void draw_rect(Rect2, Color, bool) override {}
  void draw_line(Vec2, Vec2, Color, float) override {}
  void draw_text(Vec2, std::string_view, const TextStyle&) override {}
  Vec2 measure_text(std::string_view, int s) override { return {0, float(s)}; }
  void set_clip(Rect2) override {}
  Vec2 surface_size() const override { return size; }

  LayerId create_layer() override { return layers ? next++ : kNoLayer; }
  bool layer_intact(LayerId id) const override { return layers && kept.count(id) && id != lost; }
  bool begin_layer(LayerId id) override {
    if (!layers || id == kNoLayer || id >= next || open != kNoLayer) return false;
    kept[id].clear();
    open = id;
    if (id == lost) lost = kNoLayer;
    ++layer_fills;
    return true;
  }
  void end_layer() override { open = kNoLayer; }
  void draw_layer(LayerId id) override {
    auto it = kept.find(id);
    if (it != kept.end()) screen.insert(screen.end(), it->second.begin(), it->second.end());
  }
  LayerId lost = kNoLayer;  // a layer whose picture the "device" dropped
};

// The same tree twice over: once under a CachedGroup drawn on a canvas with layers, once under a
// plain container drawn directly, so every frame can be compared.
struct Map {
  SceneTree tree;
  Node* scene = tree.set_scene(std::make_unique<Node2D>("scene"));
  Camera2D* cam = scene->make_child<Camera2D>("cam");
  Node2D* map;
  TileMapLayer* ground;
  TileMapLayer* deco;

  explicit Map(bool cached) {
    map = cached ? scene->make_child<CachedGroup>("map") : scene->make_child<Node2D>("map");
    ground = map->make_child<TileMapLayer>("ground", 16, Rect2i{{0, 0}, {40, 30}});
    deco = map->make_child<TileMapLayer>("deco", 16, Rect2i{{0, 0}, {40, 30}});
    ground->set_source_texture(0, 1, 2);
    deco->set_source_picture(0, 2, {14, 20}, {7, 19});
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ground->set_cell({x, y}, 0, {0, 0});
    deco->set_cell({5, 5}, 0);
    deco->set_cell({12, 9}, 0);
    cam->position = {320, 240};
    cam->zoom = 3;
  }
};

struct CachedGroupTest : ::testing::Test {
  Map cached{true}, plain{false};
  LayerCanvas with_layers, direct;
  CachedGroup& group() { return static_cast<CachedGroup&>(*cached.map); }

  // Draws a frame of both; the player sees the same either way.
  void frame() {
    direct.layers = false;
    for (auto [m, c] : {std::pair{&cached, &with_layers}, std::pair{&plain, &direct}}) {
      c->begin_frame({});
      draw_tree(m->tree, *c, m->cam);
      c->end_frame();
    }
    ASSERT_FALSE(direct.screen.empty());
    ASSERT_EQ(with_layers.screen.size(), direct.screen.size());
    EXPECT_TRUE(with_layers.screen == direct.screen) << "the kept picture differs from the drawn one";
  }
  void both(const std::function<void(Map&)>& change) {
    change(cached);
    change(plain);
  }
};

TEST_F(CachedGroupTest, AQuietMapIsDrawnOnceAndThenShownFromItsLayer) {
  frame();
  EXPECT_EQ(group().layer_redraws(), 1);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(group().layer_redraws(), 1) << "nothing changed, yet the tiles were drawn again";
  EXPECT_EQ(with_layers.layer_fills, 1);
  EXPECT_EQ(group().direct_draws(), 0);
}

struct Change {
  const char* what;
  std::function<void(Map&)> apply;
};

TEST_F(CachedGroupTest, EveryChangeThatMovesAPixelDrawsTheLayerAgainAtOnce) {
  const Change changes[] = {
      {"a cell painted", [](Map& m) { m.ground->set_cell({20, 15}, 0, {1, 1}); }},
      {"a cell erased", [](Map& m) { m.ground->erase_cell({21, 15}); }},
      {"a picture placed", [](Map& m) { m.deco->set_cell({22, 16}, 0); }},
      {"the camera panned", [](Map& m) { m.cam->position.x += 0.4f; }},
      {"the camera zoomed", [](Map& m) { m.cam->zoom = 4; }},
      {"a layer quivered", [](Map& m) { m.deco->position.x += 0.2f; }},
      {"a layer tinted", [](Map& m) { m.ground->modulate = {1, 0.8f, 0.8f, 1}; }},
      {"the group faded", [](Map& m) { m.map->modulate.a = 0.5f; }},
      {"a layer hidden", [](Map& m) { m.deco->visible = false; }},
      {"a layer shown", [](Map& m) { m.deco->visible = true; }},
      {"a layer switched off", [](Map& m) { m.ground->enabled = false; }},
      {"a layer switched on", [](Map& m) { m.ground->enabled = true; }},
      {"a source's picture changed", [](Map& m) { m.ground->set_source_texture(0, 3, 2); }},
      {"the grid replaced", [](Map& m) { m.deco->grid = TileGrid(16, Rect2i{{0, 0}, {40, 30}}); }},
  };
  frame();
  int64_t redraws = group().layer_redraws();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    both(c.apply);
    frame();
    EXPECT_EQ(group().layer_redraws(), redraws + 1);
    frame();
    EXPECT_EQ(group().layer_redraws(), redraws + 1) << "drawn again with nothing further changed";
    redraws = group().layer_redraws();
  }
}

TEST_F(CachedGroupTest, PaintingACellBackToWhatItHeldStillShowsTheRightCells) {
  frame();
  both([](Map& m) { m.ground->set_cell({20, 15}, 0, {1, 1}); });
  both([](Map& m) { m.ground->set_cell({20, 15}, 0, {0, 0}); });
  frame();  // compared with the direct drawing, whichever way the cache decides
  both([](Map& m) { m.ground->set_cell({20, 15}, 0, {0, 0}); });
  const int64_t redraws = group().layer_redraws();
  frame();
  EXPECT_EQ(group().layer_redraws(), redraws) << "painting a cell with what it holds changes nothing";
}

TEST_F(CachedGroupTest, ANewSurfaceSizeOrALostLayerIsDrawnAgain) {
  frame();
  with_layers.size = direct.size = {1920, 1080};
  frame();
  EXPECT_EQ(group().layer_redraws(), 2);
  with_layers.lost = with_layers.next - 1;
  frame();
  EXPECT_EQ(group().layer_redraws(), 3);
  frame();
  EXPECT_EQ(group().layer_redraws(), 3);
}

TEST_F(CachedGroupTest, WithoutLayersOrWithAnItemThatCannotSayWhatItDrawsTheGroupDrawsDirectly) {
  with_layers.layers = false;
  frame();
  frame();
  EXPECT_EQ(group().direct_draws(), 2);
  EXPECT_EQ(group().layer_redraws(), 0);

  with_layers.layers = true;
  frame();
  EXPECT_EQ(group().layer_redraws(), 1);
  // A sprite may animate behind the group's back: it keeps the group drawing directly.
  both([](Map& m) {
    auto* s = m.map->make_child<Sprite2D>("flag");
    s->texture = 7;
    s->position = {300, 230};
  });
  frame();
  frame();
  EXPECT_EQ(group().direct_draws(), 4);
  EXPECT_EQ(group().layer_redraws(), 1);
}

TEST_F(CachedGroupTest, TheGroupKeepsItsPlaceInTheDrawOrder) {
  both([](Map& m) {
    auto* under = m.scene->make_child<Sprite2D>("under");
    under->texture = 8;
    under->z_index = -1;
    under->position = {320, 240};
    auto* over = m.scene->make_child<Sprite2D>("over");
    over->texture = 9;
    over->position = {320, 240};
    m.deco->z_index = -5;  // orders it among the group's items only: still above the sprite at -1
  });
  for (int i = 0; i < 2; ++i) {  // drawn into the layer, then shown from it
    with_layers.begin_frame({});
    draw_tree(cached.tree, with_layers, cached.cam);
  }
  EXPECT_EQ(group().layer_redraws(), 1);
  ASSERT_GE(with_layers.screen.size(), 3u);
  EXPECT_EQ(with_layers.screen.front().tex, 8);
  EXPECT_EQ(with_layers.screen.back().tex, 9);
  EXPECT_EQ(with_layers.screen[1].tex, 2) << "the decoration layer, z -5 within the group, comes first in it";
}

}  // namespace
