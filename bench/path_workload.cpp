// path_workload: point-to-point paths on the world map through the navigation map the units plan on.
// One untimed pass over the 1,000 pairs, then a timed pass, each query timed on its own. The counters
// say whether the answers are right: samples off the walkable ground (must be 0) and paths that miss
// their goal (must be 0), checked on the untimed pass so the checks do not cool the caches between
// timed queries, and the mean path length of both passes (equal: the map answers the same every time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/path_workload_map.h"

namespace {

using namespace path_workload;

void BM_path_workload(benchmark::State& state) {
  const Map map = make_map();
  auto walkable = [&](eng::Vec2i c) { return map.walkable(c); };
  eng::NavigationMap nav(settings());
  const auto bake_start = std::chrono::steady_clock::now();
  nav.bake_all(walkable);
  const double bake_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bake_start).count();

  std::vector<eng::Vec2> path;
  double checked_length_sum = 0;
  long off_ground = 0, missed = 0;
  for (auto [s, g] : map.pairs) {  // the untimed pass, checked
    const eng::Vec2 from = Map::centre(s), to = Map::centre(g);
    nav.find_path(from, to, path);
    checked_length_sum += path_length(path);
    off_ground += samples_off_ground(map, path);
    missed += path.size() < 2 || path.front().distance_to(from) > 0.01f || path.back().distance_to(to) > 0.01f;
  }

  std::vector<double> micros(map.pairs.size());
  double length_sum = 0;
  for (auto _ : state) {
    length_sum = 0;
    for (size_t i = 0; i < map.pairs.size(); ++i) {
      const eng::Vec2 from = Map::centre(map.pairs[i].first), to = Map::centre(map.pairs[i].second);
      const auto t0 = std::chrono::steady_clock::now();
      nav.find_path(from, to, path);
      const auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(path.data());
      micros[i] = std::chrono::duration<double, std::micro>(t1 - t0).count();
      length_sum += path_length(path);
    }
    double total = 0;
    for (double us : micros) total += us;
    state.SetIterationTime(total * 1e-6);
  }

  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double us : micros) total += us;
  const size_t n = sorted.size();
  const double blocked = static_cast<double>(std::count(map.blocked.begin(), map.blocked.end(), 1));
  state.counters["median_us"] = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  state.counters["mean_us"] = total / static_cast<double>(n);
  state.counters["p90_us"] = sorted[n * 9 / 10];
  state.counters["max_us"] = sorted.back();  // one stall of a busy machine moves the mean; this shows it
  state.counters["mean_length"] = length_sum / static_cast<double>(n);
  state.counters["checked_mean_length"] = checked_length_sum / static_cast<double>(n);
  state.counters["off_ground_samples"] = static_cast<double>(off_ground);
  state.counters["missed_goals"] = static_cast<double>(missed);
  state.counters["pairs"] = static_cast<double>(n);
  state.counters["blocked_pct"] = 100.0 * blocked / (kW * kH);
  state.counters["components"] = map.components;
  state.counters["polygons"] = nav.polygon_count();
  state.counters["bake_ms"] = bake_ms;
}
BENCHMARK(BM_path_workload)->Name("path_workload")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
