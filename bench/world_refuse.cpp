// world_refuse: save files holding far more than a world can, as a press on 读档 meets them: a world
// saved with 50,000 more copies of one cultivator, and one with 300,000 clouds. The time from the
// press until the file is refused (reading, checking and counting it; manual time) and the most
// memory the process took meanwhile beyond what it held before (`peak_growth_mb`), with the file's
// size (`file_mb`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/full_world.h"
#include "game/world/ambience.h"
#include "game/world/save_load.h"

namespace {

// The process's resident memory now, and at most since the last reset_peak(), in MB.
double status_mb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void refused(benchmark::State& state, std::string_view prefab, size_t copies) {
  bench_world::设置 s;
  s.修士 = 1;
  s.怪物 = 0;
  s.拾取物 = 0;
  bench_world::满世界 w(s);
  game::主场景* main = game::当前主场景();
  if (prefab.empty()) prefab = game::已建流派().front()->预制键;  // "": the cultivator placed
  {
    nlohmann::json file = game::打包世界(*main);
    nlohmann::json copy;
    for (const auto& e : file["nodes"])
      if (e["prefab"] == prefab) copy = e;
    if (copy.is_null()) return state.SkipWithError("nothing to copy");
    for (size_t i = 0; i < copies; ++i) file["nodes"].push_back(copy);
    if (!game::写入世界存档(file).ok) return state.SkipWithError("write failed");
  }
  double peak = 0;
  for (auto _ : state) {
    const double before = status_mb("VmRSS:");
    reset_peak();
    const auto t0 = std::chrono::steady_clock::now();
    const bool loaded = main->加载();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    peak = std::max(peak, status_mb("VmHWM:") - before);
    if (loaded) {
      state.SkipWithError("the file was taken");
      break;
    }
    // The refused file went aside: put it back for the next press.
    std::filesystem::rename(w.data / (std::string(game::kWorldSaveFile) + game::kRefusedSaveSuffix), w.data / game::kWorldSaveFile);
  }
  state.counters["peak_growth_mb"] = peak;
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(w.data / game::kWorldSaveFile)) / (1024.0 * 1024.0);
}

void BM_RefuseExtraCultivators(benchmark::State& state) { refused(state, "", 50000); }
void BM_RefuseClouds(benchmark::State& state) { refused(state, game::k祥云预制体, 300000); }

}  // namespace

BENCHMARK(BM_RefuseExtraCultivators)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseClouds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
