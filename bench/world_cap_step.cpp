// world_cap_step: a world at its caps and at war, one world step of 1/60 s: 800 cultivators of every
// built school in eight sects, each sect at war with the next, with monsters among them and the
// sects' halls and workshops standing. Health beyond any blow keeps the crowd whole while measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/alloc_count.h"
#include "bench/full_world.h"

namespace {

void BM_WorldCapStep(benchmark::State& state) {
  bench_world::设置 s;
  s.修士 = static_cast<int>(state.range(0));
  s.怪物 = static_cast<int>(state.range(1));
  s.交战 = true;
  s.不死 = true;
  bench_world::满世界 w(s);
  w.走(12);  // born, found their foes, walked into range
  double worst = 0;
  const int64_t allocs_before = g_allocs.load();
  int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game::世界步进(*w.tree);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++steps;
  }
  state.counters["worst_ms"] = worst;
  state.counters["allocs/step"] = steps ? static_cast<double>(g_allocs.load() - allocs_before) / static_cast<double>(steps) : 0;
  state.counters["cultivators"] = w.修士数;
  state.counters["schools"] = w.流派数;
  state.counters["monsters"] = w.怪物数;
}

}  // namespace

BENCHMARK(BM_WorldCapStep)->Args({800, 100})->Unit(benchmark::kMillisecond)->MinTime(3.0);
