// world_load_memory: the full world of world_save_load (800 cultivators of every built school in eight
// sects, each with 1,000 life-log lines, workshops, monsters and pickups) loaded 40 times in a row, the
// presses `spacing` frames apart (and `presses` presses in each of those frames), the world stepped
// between them as the game steps it. A world a load replaces is freed over the frames after it, so
// presses closer together than that freeing meet a world still being freed.
//
//   peak_mb        the highest resident memory of the whole run (VmHWM, reset before it)
//   peak_over_mb   that peak less the resident memory before the first press
//   load_frame_ms  the longest frame that took a press (the presses and the frame's step with its
//                  scene change)
//   frame_ms       the longest of the other frames (each frees a slice of the replaced world)
//   settled_mb     the resident memory once the last replaced world is freed and given back
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bench/full_world.h"
#include "engine/background_writer.h"
#include "game/assembly/save_load.h"

namespace {

// One line of /proc/self/status, in MB.
double status_mb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(key + ":")) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
  return 0;
}

// From here on VmHWM is the peak since now.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Each case starts from the same footing: nothing left to free, and the freed memory given back.
void settle(eng::SceneTree& tree) {
  for (int i = 0; tree.parts_to_free() > 0 && i < 100000; ++i) game::世界步进(tree);
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// One world for all the cases (it takes seconds to build), saved once: every press loads that file.
bench_world::满世界& world() {
  static const std::unique_ptr<bench_world::满世界> w = [] {
    eng::BackgroundWriter::instance().set_threaded(true);  // as the game runs: the writer on its own thread
    bench_world::设置 s;
    s.日志行 = 1000;
    auto made = std::make_unique<bench_world::满世界>(s);
    game::当前主场景()->保存();
    game::等待存档写完();
    return made;
  }();
  return *w;
}

void world_load_memory(benchmark::State& state) {
  const int spacing = static_cast<int>(state.range(0));
  const int presses = static_cast<int>(state.range(1));
  eng::SceneTree& tree = *world().tree;
  using Clock = std::chrono::steady_clock;
  double load_frame = 0, frame = 0, peak = 0, over = 0, settled = 0;
  for (auto _ : state) {
    settle(tree);
    const double before = status_mb("VmRSS");
    reset_peak();
    for (int load = 0; load < 40; ++load) {
      const auto t0 = Clock::now();
      for (int p = 0; p < presses; ++p)
        if (!game::当前主场景()->加载()) state.SkipWithError("load failed");
      game::世界步进(tree);
      load_frame = std::max(load_frame, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      for (int f = 1; f < spacing; ++f) {
        const auto t1 = Clock::now();
        game::世界步进(tree);
        frame = std::max(frame, std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
      }
    }
    settle(tree);
    peak = std::max(peak, status_mb("VmHWM"));
    over = std::max(over, status_mb("VmHWM") - before);
    settled = status_mb("VmRSS");
  }
  state.counters["peak_mb"] = peak;
  state.counters["peak_over_mb"] = over;
  state.counters["load_frame_ms"] = load_frame;
  state.counters["frame_ms"] = frame;
  state.counters["settled_mb"] = settled;
}

}  // namespace

BENCHMARK(world_load_memory)
    ->ArgNames({"spacing", "presses"})
    ->Args({30, 1})
    ->Args({8, 1})
    ->Args({2, 1})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
