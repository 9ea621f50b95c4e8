// grid_workload: radius queries over moving agents, run on the game's own SpatialGrid.
// Agents are world nodes, as in the game; the grid reads their positions from them at query time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/node.h"
#include "game/world/spatial_grid.h"

namespace {

void grid_workload(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> ux(-640, 3136), uy(-1024, 1408), step(-1, 1);
    std::uniform_int_distribution<int> pick(0, N - 1);
    // One block of nodes, as a spawner that places a crowd at once would leave them in memory.
    auto agents = std::make_unique<eng::Node2D[]>(static_cast<size_t>(N));
    game::SpatialGrid grid;
    for (int i = 0; i < N; ++i) {
      agents[i].position = {ux(rng), uy(rng)};
      grid.add_unit(&agents[i], agents[i].position);
    }
    std::vector<eng::Node2D*> found;
    found.reserve(4096);
    std::vector<double> frame_us;
    int64_t checksum = 0;
    for (int frame = 0; frame < 660; ++frame) {
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < N; ++i) {
        eng::Vec2& p = agents[i].position;
        p.x = std::clamp(p.x + step(rng), -640.f, 3136.f);
        p.y = std::clamp(p.y + step(rng), -1024.f, 1408.f);
        grid.update_unit_position(&agents[i], p);
      }
      int64_t sum = 0;
      for (int q = 0; q < 834; ++q) {
        const int a = pick(rng);
        grid.get_nearby_units(agents[a].position, 250.f, found);
        sum += static_cast<int64_t>(found.size());
      }
      const auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(sum);
      if (frame >= 60) {
        checksum += sum;
        frame_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      }
    }
    std::sort(frame_us.begin(), frame_us.end());
    const double median = frame_us[frame_us.size() / 2];
    const double p90 = frame_us[frame_us.size() * 9 / 10];
    state.SetIterationTime(median * 1e-6);
    state.counters["median_us"] = median;
    state.counters["p90_us"] = p90;
    state.counters["checksum"] = static_cast<double>(checksum);
  }
}

}  // namespace

BENCHMARK(grid_workload)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
