#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/sprite.h"
#include "engine/tree.h"

using namespace eng;

namespace {

TEST(Camera2D, ScreenAndWorldPointsRoundTripAtEveryZoom) {
  SceneTree tree;
  Node* scene = tree.set_scene(std::make_unique<Node2D>("scene"));
  auto* cam = scene->make_child<Camera2D>("相机");
  cam->position = {1200, -300};
  const Vec2 viewport{1280, 720};
  for (float zoom : {1.f, 3.f, 4.f}) {
    SCOPED_TRACE(zoom);
    cam->zoom = zoom;
    EXPECT_EQ(cam->world_to_screen(cam->position, viewport), (Vec2{640, 360})) << "the camera looks at the middle";
    for (Vec2 s : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{17.5f, 603}}) {
      const Vec2 w = cam->screen_to_world(s, viewport);
      const Vec2 back = cam->world_to_screen(w, viewport);
      EXPECT_NEAR(back.x, s.x, 1e-3);
      EXPECT_NEAR(back.y, s.y, 1e-3);
    }
    // One world unit is `zoom` pixels; the view shrinks as the zoom grows.
    const Vec2 a = cam->world_to_screen({0, 0}, viewport), b = cam->world_to_screen({10, 0}, viewport);
    EXPECT_NEAR(b.x - a.x, 10 * zoom, 1e-3);
    const Rect2 view = cam->view_rect(viewport);
    EXPECT_NEAR(view.size.x, 1280 / zoom, 1e-3);
    EXPECT_NEAR(view.center().x, 1200, 1e-3);
    EXPECT_NEAR(view.center().y, -300, 1e-3);
  }
}

TEST(Camera2D, TheCurrentCameraTurnsTheTreesScreenPointsIntoWorldPoints) {
  SceneTree tree;
  Node* scene = tree.set_scene(std::make_unique<Node2D>("scene"));
  auto* first = scene->make_child<Camera2D>("first");
  auto* second = scene->make_child<Camera2D>("second");
  first->position = {100, 0};
  second->position = {0, 500};
  second->zoom = 4;
  EXPECT_EQ(current_camera(tree), first) << "the first camera in takes the view";
  EXPECT_EQ(tree.screen_to_world({640, 360}), (Vec2{100, 0}));
  second->make_current();
  EXPECT_FALSE(first->is_current());
  EXPECT_EQ(tree.screen_to_world({640 + 40, 360}), (Vec2{10, 500}));
  second->queue_free();
  tree.step(1.0 / 60);
  EXPECT_EQ(current_camera(tree), first) << "the other camera takes over";
  EXPECT_EQ(tree.screen_to_world({640, 360}), (Vec2{100, 0}));
  first->queue_free();
  tree.step(1.0 / 60);
  EXPECT_EQ(current_camera(tree), nullptr);
  EXPECT_EQ(tree.screen_to_world({5, 6}), (Vec2{5, 6}));
}

// Remembers what was drawn, in order.
struct RecordingCanvas final : Canvas {
  struct Draw {
    TextureId tex;
    Rect2 src, dst;
    Color tint;
    bool flip;
  };
  std::vector<Draw> draws;
  TextureId create_texture(const Image&) override { return 0; }
  Vec2i texture_size(TextureId) const override { return {32, 16}; }
  void begin_frame(Color) override {}
  void end_frame() override {}
  void draw_texture(TextureId id, Rect2 src, Rect2 dst, Color m, bool flip) override {
    draws.push_back({id, src, dst, m, flip});
  }
  void draw_rect(Rect2, Color, bool) override {}
  void draw_line(Vec2, Vec2, Color, float) override {}
  void draw_text(Vec2, std::string_view, const TextStyle&) override {}
  Vec2 measure_text(std::string_view, int size) override { return {0, float(size)}; }
  void set_clip(Rect2) override {}
  Vec2 surface_size() const override { return {1280, 720}; }
  std::vector<TextureId> order() const {
    std::vector<TextureId> out;
    for (auto& d : draws) out.push_back(d.tex);
    return out;
  }
};

struct Drawing : ::testing::Test {
  SceneTree tree;
  Node* scene = tree.set_scene(std::make_unique<Node2D>("scene"));
  RecordingCanvas canvas;
  Sprite2D* sprite(Node* parent, TextureId tex, Vec2 at, int z = 0) {
    auto* s = parent->make_child<Sprite2D>("s" + std::to_string(tex));
    s->texture = tex;
    s->position = at;
    s->z_index = z;
    return s;
  }
};

TEST_F(Drawing, TreeOrderThenZIndexThenLayersOverTheWorld) {
  auto* ui = scene->make_child<CanvasLayer>("UI");
  ui->layer = 2;
  auto* back = scene->make_child<CanvasLayer>("back");
  back->layer = -1;
  auto* hud = scene->make_child<CanvasLayer>("hud");
  hud->layer = 1;
  sprite(ui, 10, {5, 5});
  sprite(back, 11, {5, 5});
  sprite(hud, 12, {5, 5});
  auto* a = sprite(scene, 1, {100, 100});
  sprite(a, 2, {0, 0});          // a child draws after its parent
  sprite(scene, 3, {100, 100}, -1);  // lower z: under everything of z 0
  auto* b = sprite(scene, 4, {100, 100}, 1);
  sprite(b, 5, {0, 0}, -1);      // z adds to the parent's: 1 - 1 = 0, after 1 and 2 in tree order
  sprite(scene, 6, {100, 100});
  draw_tree(tree, canvas, nullptr);
  EXPECT_EQ(canvas.order(), (std::vector<TextureId>{11, 3, 1, 2, 5, 6, 4, 12, 10}));
}

TEST_F(Drawing, TheCameraPlacesWorldItemsAndLayersStayOnTheScreen) {
  auto* cam = scene->make_child<Camera2D>("cam");
  cam->position = {1000, 1000};
  cam->zoom = 3;
  auto* unit = scene->make_child<Node2D>("unit");
  unit->position = {1010, 1000};
  auto* body = sprite(unit, 1, {0, -2});
  body->centered = true;
  body->flip_h = true;
  auto* ui = scene->make_child<CanvasLayer>("UI");
  auto* icon = sprite(ui, 2, {40, 30});
  icon->centered = false;
  draw_tree(tree, canvas, cam);
  ASSERT_EQ(canvas.draws.size(), 2u);
  const auto& w = canvas.draws[0];
  // The body's middle at world (1010, 998): 30 px right of and 6 px above the middle; 3 px a unit.
  EXPECT_EQ(w.dst, (Rect2{640 + 30 - 48, 360 - 6 - 24, 96, 48}));
  EXPECT_TRUE(w.flip);
  EXPECT_EQ(canvas.draws[1].dst, (Rect2{40, 30, 32, 16})) << "screen space, no zoom";
}

// A world item drawn over a layer keeps its place in the world (through the camera) and its
// children, but comes after everything of that layer and before the layers above it.
TEST_F(Drawing, AWorldItemOverALayerIsPlacedByTheCameraAndDrawnAfterThatLayer) {
  auto* cam = scene->make_child<Camera2D>("cam");
  cam->position = {1000, 1000};
  cam->zoom = 2;
  auto* ui = scene->make_child<CanvasLayer>("UI");
  ui->layer = 10;
  auto* top = scene->make_child<CanvasLayer>("top");
  top->layer = 20;
  sprite(top, 20, {5, 5});
  auto* unit = scene->make_child<Node2D>("unit");
  unit->position = {1010, 1000};
  auto* box = sprite(unit, 2, {0, -20});
  box->centered = false;
  box->over_layer = 10;
  sprite(box, 3, {0, 0});         // its child goes with it
  sprite(unit, 4, {0, 0}, 100);  // a neighbour of the world, however high its z
  sprite(ui, 10, {5, 5}, 50);
  sprite(scene, 1, {1000, 1000});
  draw_tree(tree, canvas, cam);
  EXPECT_EQ(canvas.order(), (std::vector<TextureId>{1, 4, 10, 2, 3, 20}));
  ASSERT_EQ(canvas.draws.size(), 6u);
  // At world (1010, 980): 20 px right of and 40 px above the middle; 2 px a unit.
  EXPECT_EQ(canvas.draws[3].dst, (Rect2{640 + 20, 360 - 40, 64, 32}));
}

TEST_F(Drawing, HiddenBranchesAreSkippedAndTintsCompose) {
  auto* group = scene->make_child<Node2D>("group");
  group->modulate = {1, 0.5f, 1, 1};
  auto* s = sprite(group, 1, {10, 10});
  s->self_modulate = {0.5f, 1, 1, 0.5f};
  auto* child = sprite(s, 2, {0, 0});
  auto* hidden = scene->make_child<Node2D>("hidden");
  hidden->visible = false;
  sprite(hidden, 3, {10, 10});
  draw_tree(tree, canvas, nullptr);
  ASSERT_EQ(canvas.order(), (std::vector<TextureId>{1, 2}));
  EXPECT_EQ(canvas.draws[0].tint, (Color{0.5f, 0.5f, 1, 0.5f}));
  EXPECT_EQ(canvas.draws[1].tint, (Color{1, 0.5f, 1, 1})) << "self_modulate stays with its own item";
  EXPECT_EQ(canvas.draws[1].tint, child->tint_in_tree());
}

TEST_F(Drawing, ItemsOffTheCamerasViewAreNotDrawn) {
  auto* cam = scene->make_child<Camera2D>("cam");
  cam->zoom = 4;  // 320 x 180 world units on screen around (0, 0)
  sprite(scene, 1, {0, 0});
  sprite(scene, 2, {170, 0});   // half its 32-unit width still reaches into the view
  sprite(scene, 3, {200, 0});   // wholly right of the view
  sprite(scene, 4, {0, -120});  // wholly above it
  // A unit whose rectangle holds all its pictures: off screen, its subtree is not even visited.
  struct Unit : Node2D, DrawBounds {
    using Node2D::Node2D;
    bool local_bounds(const Canvas&, Rect2& out) const override {
      out = {-20, -40, 40, 48};
      return true;
    }
    bool bounds_cover_children() const override { return true; }
  };
  auto* far = scene->make_child<Unit>("far");
  far->position = {500, 0};
  sprite(far, 5, {-500, 0});  // would be on screen: its unit vouches it is not
  auto* near = scene->make_child<Unit>("near");
  sprite(near, 6, {0, 0});
  draw_tree(tree, canvas, cam);
  EXPECT_EQ(canvas.order(), (std::vector<TextureId>{1, 2, 6}));
}

}  // namespace
