// The world's per-frame cost of pictures and clips at the spawn limit: 800 units, each a small tree
// of a dozen nodes (body sprites, shadow, ring, effect sprites, three clip players), spread over a
// 5000 x 2800 map, seen by the camera at zoom 3 (most units off screen). Drawn on the null canvas,
// so this measures the tree walk, ordering, culling and the nodes' own draw code, not the renderer.
// Case 1 gives each unit a DrawBounds rectangle covering its whole picture, so the walk skips the
// subtrees of units off screen; case 0 leaves units as plain Node2D (only the sprites are culled).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/sprite.h"
#include "engine/tree.h"

namespace {
using namespace eng;

// A unit that knows its picture stays within 40 x 48 units around its feet.
struct BoundedUnit : Node2D, DrawBounds {
  using Node2D::Node2D;
  bool local_bounds(const Canvas&, Rect2& out) const override {
    out = {-20, -40, 40, 48};
    return true;
  }
  bool bounds_cover_children() const override { return true; }
};

struct World {
  SceneTree tree;
  NullCanvas canvas;
  Camera2D* camera = nullptr;

  explicit World(bool bounded) {
    Node* scene = tree.set_scene(std::make_unique<Node2D>("main"));
    camera = scene->make_child<Camera2D>("相机");
    camera->zoom = 3;
    const TextureId sheet = canvas.create_texture(Image(128, 32));
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_sheet("待机", sheet, {32, 32}, 4, 8, true);
    frames->add_sheet("移动", sheet, {32, 32}, 4, 10, true);
    auto idle = std::make_shared<Animation>(Animation{"待机", 0.8, true, {}});
    idle->tracks.push_back(Track::position("角色图包", {{0.0, Vec2{0, 0}}, {0.4, Vec2{0, -1}}, {0.8, Vec2{0, 0}}}));
    auto hit = std::make_shared<Animation>(Animation{"受击", 0.3, false, {}});
    hit->tracks.push_back(Track::modulate("角色图包", {{0.0, Color{1, 0.3f, 0.3f, 1}}, {0.3, Color{}}}));
    hit->tracks.push_back(Track::visible("角色图包/特效", {{0.0, true}, {0.3, false}}));
    uint32_t r = 7;
    auto next = [&r] { return r = r * 1664525u + 1013904223u; };
    for (int i = 0; i < 800; ++i) {
      Node2D* unit = bounded ? scene->make_child<BoundedUnit>("unit") : scene->make_child<Node2D>("unit");
      unit->position = {float(next() % 5000) - 1300, float(next() % 2800) - 1400};
      auto* pack = unit->make_child<Node2D>("角色图包");
      auto* shadow = pack->make_child<Sprite2D>("角色阴影");
      shadow->texture = sheet;
      shadow->hframes = 4;
      shadow->z_index = -1;
      auto* ring = pack->make_child<Sprite2D>("脚底光环");
      ring->texture = sheet;
      ring->hframes = 4;
      auto* body = pack->make_child<AnimatedSprite2D>("待机时");
      body->frames = frames;
      body->play(i % 2 ? "待机" : "移动");
      auto* fx = pack->make_child<Sprite2D>("特效");
      fx->texture = sheet;
      fx->hframes = 4;
      fx->visible = false;
      for (int k = 0; k < 4; ++k) pack->make_child<Node2D>("slot");
      auto* anim = unit->make_child<Node>("npc动画");
      auto* a = anim->make_child<AnimationPlayer>("角色动画");
      a->add_animation(idle);
      a->play("待机");
      auto* b = anim->make_child<AnimationPlayer>("单位受击动画");
      b->add_animation(hit);
      if (i % 4 == 0) b->play("受击");
      anim->make_child<AnimationPlayer>("单位死亡动画");
    }
  }
};

World& world(bool bounded) {
  static World plain(false), with_bounds(true);
  return bounded ? with_bounds : plain;
}

void BM_DrawWorld(benchmark::State& state) {
  World& w = world(state.range(0) != 0);
  for (auto _ : state) {
    w.canvas.draws = 0;
    draw_tree(w.tree, w.canvas, w.camera);
    benchmark::DoNotOptimize(w.canvas.draws);
  }
  state.counters["draws"] = double(w.canvas.draws);
}
BENCHMARK(BM_DrawWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StepClips(benchmark::State& state) {
  World& w = world(false);
  for (auto _ : state) w.tree.step(1.0 / 60);
}
BENCHMARK(BM_StepClips)->Unit(benchmark::kMicrosecond);

}  // namespace
