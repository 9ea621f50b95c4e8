// draw_full_world: the draw walk over a full world at war (800 cultivators of every built school in
// eight sects, 100 monsters, the halls and workshops), on the null canvas: what the walk, the order
// and the items' own draw code cost, not the renderer. Arg 0: the view (0 the camera as the world
// opens, 3 units on screen or so; 1 zoom 1 over the first sect's hall); arg 1: 1 walks into every
// subtree as a walk that skipped nothing would.
#include <benchmark/benchmark.h>

#include "bench/full_world.h"
#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/services.h"

namespace {

void BM_DrawFullWorld(benchmark::State& state) {
  static eng::NullCanvas canvas;
  eng::set_services({nullptr, &canvas, nullptr});
  bench_world::设置 s;
  s.交战 = true;
  s.不死 = true;
  static bench_world::满世界 w(s);
  static bool walked = (w.走(5), true);
  (void)walked;
  eng::Camera2D* cam = eng::current_camera(*w.tree);
  if (!cam) {
    state.SkipWithError("no camera");
    return;
  }
  static const eng::Vec2 opening = cam->position;
  static const float opening_zoom = cam->zoom;
  cam->viewport_size = canvas.surface_size();
  if (state.range(0) == 0) {
    cam->position = opening;
    cam->zoom = opening_zoom;
  } else {
    cam->position = w.halls.empty() ? opening : w.halls.front()->position;
    cam->zoom = 1;
  }
  const eng::DrawWalk how{.whole = state.range(1) != 0};
  for (auto _ : state) {
    canvas.draws = 0;
    eng::draw_tree(*w.tree, canvas, cam, how);
    benchmark::DoNotOptimize(canvas.draws);
  }
  state.counters["draws"] = double(canvas.draws);
  state.counters["cultivators"] = w.修士数;
}

}  // namespace

BENCHMARK(BM_DrawFullWorld)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond);
