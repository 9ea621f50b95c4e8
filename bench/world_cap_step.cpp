// world_cap_step: a world at its caps and at war, one world step of 1/60 s: 800 cultivators of every
// built school in eight sects, each sect at war with the next, with monsters among them and the
// sects' halls and workshops standing. Health beyond any blow keeps the crowd whole while measured.
//
// Back to back, the steps find their working set in the caches. The game steps once a frame, with
// the frame's drawing in between: the paced form sweeps a buffer the size of what a frame's other
// work touches between two steps, and times only the steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/full_world.h"

namespace {

bench_world::设置 设置自(const benchmark::State& state) {
  bench_world::设置 s;
  s.修士 = static_cast<int>(state.range(0));
  s.怪物 = static_cast<int>(state.range(1));
  s.交战 = true;
  s.不死 = true;
  return s;
}

void 计数(benchmark::State& state, const bench_world::满世界& w, double worst, int64_t allocs, int64_t steps) {
  state.counters["worst_ms"] = worst;
  state.counters["allocs/step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
  state.counters["cultivators"] = w.修士数;
  state.counters["schools"] = w.流派数;
  state.counters["monsters"] = w.怪物数;
}

void BM_WorldCapStep(benchmark::State& state) {
  bench_world::满世界 w(设置自(state));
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
  计数(state, w, worst, g_allocs.load() - allocs_before, steps);
}

double 中位(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// One step, then `range(2)` MB of other memory read and written, as a frame's drawing and
// presenting do; the time reported is the steps' alone. The machine is shared, and what else runs
// moves the figure a lot: so in every other run of 50 iterations one more step is taken with the
// step's shortcuts off (SceneTree::shortcuts), and the counters compare the two side by side.
void BM_WorldCapStepPaced(benchmark::State& state) {
  bench_world::满世界 w(设置自(state));
  w.走(12);
  std::vector<uint64_t> other(static_cast<size_t>(state.range(2)) * (1u << 20) / sizeof(uint64_t), 1);
  uint64_t sum = 0;
  auto paced_step = [&](bool shortcuts) {
    for (size_t i = 0; i < other.size(); i += 8) sum += other[i]++;  // one word per cache line
    w.tree->shortcuts = shortcuts;
    const auto t0 = std::chrono::steady_clock::now();
    game::世界步进(*w.tree);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  double worst = 0;
  std::vector<double> times, without;
  const int64_t allocs_before = g_allocs.load();
  int64_t steps = 0;
  for (auto _ : state) {
    const double s = paced_step(true);
    state.SetIterationTime(s);
    worst = std::max(worst, s * 1e3);
    times.push_back(s * 1e3);
    ++steps;
    if (steps / 50 % 2 == 1) without.push_back(paced_step(false) * 1e3);
  }
  w.tree->shortcuts = true;
  benchmark::DoNotOptimize(sum);
  计数(state, w, worst, g_allocs.load() - allocs_before, steps + static_cast<int64_t>(without.size()));
  double total = 0;
  for (double t : without) total += t;
  state.counters["without_shortcuts_ms"] = without.empty() ? 0 : total / static_cast<double>(without.size());
  state.counters["median_ms"] = 中位(times);
  state.counters["without_shortcuts_median_ms"] = 中位(without);
}

}  // namespace

// {cultivators, monsters}; the second is the world grown to twice the cap, for how the step grows.
BENCHMARK(BM_WorldCapStep)->Args({800, 100})->Args({1600, 200})->Unit(benchmark::kMillisecond)->MinTime(3.0);
// {cultivators, monsters, MB swept between steps}; the second, how the step grows at the game's pace.
BENCHMARK(BM_WorldCapStepPaced)->Args({800, 100, 16})->Args({1600, 200, 16})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
