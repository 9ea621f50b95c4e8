// stacked_step: cultivators and monsters stacked on one spot, as a crafted file can stand them (every
// copy of one saved unit at the same place), up to twice the unit limit a file may hold; foes all
// within reach of each other. One world step (manual time) and two world seconds of them
// (`ms_per_world_second`); against the same number spread over the map (BM_SpreadStep).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/full_world.h"
#include "game/units/schools/area_magic.h"

namespace {

void stepped(benchmark::State& state, bool stacked) {
  bench_world::设置 s;
  s.修士 = 0;
  s.怪物 = 0;
  s.拾取物 = 0;
  bench_world::满世界 w(s);
  game::单位根节点& spawner = *game::当前单位根节点();
  eng::Random& rng = w.tree->rng();
  for (int64_t i = 0; i < state.range(0); ++i) {
    const bool monster = i % 2 == 1;
    auto n = eng::instantiate(monster ? std::string(game::k怪物01) : std::string(game::k01号范围法修预制));
    n->set_mark(eng::kDynamicMark, 1);
    auto* u = static_cast<eng::Node2D*>(n.get());
    u->position = stacked ? eng::Vec2{1200, 200}
                          : eng::Vec2{static_cast<float>(rng.randf_range(-600, 3100)), static_cast<float>(rng.randf_range(-1000, 1000))};
    spawner.add_child_node(std::move(n));
    if (!monster)
      for (const char* g : {"全局单位", "全局好人"}) u->add_to_group(g);
  }
  for (int i = 0; i < 60; ++i) game::世界步进(*w.tree);  // born, and found their foes
  double total = 0;
  int steps = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game::世界步进(*w.tree);
    const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(d);
    total += d;
    ++steps;
  }
  state.counters["ms_per_world_second"] = steps ? total / steps * 60 * 1e3 : 0;
  state.counters["units"] = static_cast<double>(w.tree->group_size("全局单位"));
}

void BM_StackedStep(benchmark::State& state) { stepped(state, true); }
void BM_SpreadStep(benchmark::State& state) { stepped(state, false); }

}  // namespace

BENCHMARK(BM_StackedStep)->Arg(200)->Arg(800)->Arg(1600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_SpreadStep)->Arg(1600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
