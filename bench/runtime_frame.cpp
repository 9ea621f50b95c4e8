// One world step of 1,000 nodes, each with six repeating timers, two waiting tasks and a running
// tween: the runtime layer's own cost per frame (target: under 0.5 ms).
#include <benchmark/benchmark.h>

#include "engine/tree.h"
#include "engine/tween.h"

namespace {
struct Busy : eng::Node2D {
  using Node2D::Node2D;
  int ticks = 0;
  eng::Task<> loop(double period) {
    for (;;) {
      co_await eng::wait(period);
      ++ticks;
    }
  }
  void ready() override {
    static const double periods[6] = {0.1, 0.25, 0.5, 1.0, 2.0, 3.0};
    for (double p : periods) {
      auto* t = make_child<eng::Timer>("t", p, false, true);
      t->timeout.connect(this, [this] { ++ticks; });
    }
    loop(0.2);
    loop(0.7);
    restart_tween();
  }
  void restart_tween() {
    eng::create_tween(*this)
        .tween_property(*this, &Node2D::position, eng::Vec2{position.x + 10, position.y}, 1.0)
        .tween_callback([this] { restart_tween(); });
  }
};

void BM_RuntimeFrame(benchmark::State& state) {
  eng::SceneTree tree;
  auto* scene = tree.set_scene(std::make_unique<eng::Node2D>("scene"));
  for (int i = 0; i < 1000; ++i) scene->make_child<Busy>("n")->position = {float(i), 0};
  for (int i = 0; i < 120; ++i) tree.step(1.0 / 60);  // warm up: every timer and task has run
  for (auto _ : state) tree.step(1.0 / 60);
  state.counters["nodes"] = 1000;
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
