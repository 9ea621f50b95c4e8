// world_save_load: the full world (800 cultivators of every built school in eight sects, each with a
// full life log of 1,000 lines, workshops, monsters and pickups) saved and loaded as the buttons do it.
//
//   world_save   the main thread's pause for one press on 存档 (manual time), with the time until the
//                file is on the disk (`written_ms`, the save's background work included), the file's
//                size, and the resident memory after ten saves against before them (`rss_growth_mb`)
//   world_load   one press on 读档 until the loaded world has started (read, check, rebuild, start),
//                with the read (`read_ms`) and the build (`build_ms`) timed alone, and the scene
//                change at the end of that frame (`change_ms`: the old world out, the saved one in
//                and started), timed within each load; then the world is
//                stepped until the old world it replaced is all freed: the longest time one frame
//                spent freeing it (`free_slice_ms`, worst of all loads), the frames that took
//                (`free_frames`, mean) and the whole freeing time (`free_total_ms`, mean)
//   world_load_new_lines  the same press in a world that holds none of the file's life-log lines
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/full_world.h"
#include "engine/background_writer.h"
#include "engine/files.h"
#include "game/units/cultivator.h"
#include "game/assembly/save_load.h"

namespace {

double rss_mb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bench_world::设置 full() {
  bench_world::设置 s;
  s.日志行 = std::getenv("QP_LOG_LINES") ? std::atoi(std::getenv("QP_LOG_LINES")) : 1000;
  return s;
}

// As the game runs: the writer on its own thread.
struct Threaded {
  Threaded() { eng::BackgroundWriter::instance().set_threaded(true); }
  ~Threaded() { eng::BackgroundWriter::instance().set_threaded(false); }
};

void world_save(benchmark::State& state) {
  Threaded threaded;
  bench_world::满世界 w(full());
  game::主场景* main = game::当前主场景();
  main->保存();
  game::等待存档写完();
  // The snapshot alone (what the pause is made of, beside the queueing).
  double pack = 0;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(game::拍下世界(*main));
    pack += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 3;
  }
  state.counters["snapshot_ms"] = pack;
  // The memory is compared between two moments alike: each just after a save has reached the disk.
  main->保存();
  game::等待存档写完();
  double written = 0;
  int saves = 0;
  const double rss_before = rss_mb();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = main->保存();
    const auto t1 = std::chrono::steady_clock::now();
    game::等待存档写完();
    const auto t2 = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("save failed");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    written += std::chrono::duration<double, std::milli>(t2 - t0).count();
    ++saves;
  }
  state.counters["written_ms"] = saves ? written / saves : 0;
  state.counters["rss_growth_mb"] = rss_mb() - rss_before;
  state.counters["cultivators"] = w.修士数;
  state.counters["schools"] = w.流派数;
  state.counters["monsters"] = w.怪物数;
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(w.data / game::kWorldSaveFile)) / (1024.0 * 1024.0);
}

void world_load(benchmark::State& state) {
  Threaded threaded;
  bench_world::满世界 w(full());
  if (!game::当前主场景()->保存()) state.SkipWithError("save failed");
  game::等待存档写完();
  double slice = 0, frames = 0, freeing = 0, change = 0;
  int loads = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = game::当前主场景()->加载();
    const auto pressed = std::chrono::steady_clock::now();
    w.tree->flush_end_of_frame();  // the scene change: the old world leaves, the saved one starts up
    const auto t1 = std::chrono::steady_clock::now();
    change += std::chrono::duration<double, std::milli>(t1 - pressed).count();
    if (!ok) state.SkipWithError("load failed");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // What is left of the old world goes over the next frames, beside the loaded world's steps.
    state.PauseTiming();
    int n = 0;
    while (w.tree->parts_to_free() > 0 && n < 100000) {
      w.tree->step(1.0 / 60);
      slice = std::max(slice, w.tree->last_free_time() * 1e3);
      freeing += w.tree->last_free_time() * 1e3;
      ++n;
    }
    frames += n;
    ++loads;
    state.ResumeTiming();
  }
  state.counters["change_ms"] = loads ? change / loads : 0;
  state.counters["free_slice_ms"] = slice;
  state.counters["free_frames"] = loads ? frames / loads : 0;
  state.counters["free_total_ms"] = loads ? freeing / loads : 0;
  // Where a load's time goes, each phase alone (outside the timed loop): reading and checking the
  // file, building the saved world beside the live one; the rest is the scene change (the old world
  // leaving and freed, the saved one entering and starting up).
  double read = 0, build = 0;
  constexpr int kPhaseRuns = 3;
  for (int i = 0; i < kPhaseRuns; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    game::读档结果 r = game::读取世界存档();
    const auto t1 = std::chrono::steady_clock::now();
    std::unique_ptr<game::主场景> built = game::由存档构建主场景(r.数据);
    const auto t2 = std::chrono::steady_clock::now();
    if (!built) state.SkipWithError("build failed");
    read += std::chrono::duration<double, std::milli>(t1 - t0).count() / kPhaseRuns;
    build += std::chrono::duration<double, std::milli>(t2 - t1).count() / kPhaseRuns;
  }
  state.counters["read_ms"] = read;
  state.counters["build_ms"] = build;
  state.counters["cultivators"] = w.修士数;
}

// The same press on 读档 in a world that holds none of the file's lines: the units' logs are cleared
// first (outside the timing), as when the player loads a world other than the one playing.
void world_load_new_lines(benchmark::State& state) {
  Threaded threaded;
  bench_world::满世界 w(full());
  if (!game::当前主场景()->保存()) state.SkipWithError("save failed");
  game::等待存档写完();
  for (auto _ : state) {
    state.PauseTiming();
    for (eng::Node* n : w.tree->group_snapshot("全局单位"))
      if (auto* u = dynamic_cast<game::Unit*>(n)) u->日志记录数组.clear();
    while (w.tree->parts_to_free() > 0) w.tree->step(1.0 / 60);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = game::当前主场景()->加载();
    w.tree->flush_end_of_frame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!ok) state.SkipWithError("load failed");
  }
}

}  // namespace

BENCHMARK(world_save)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(world_load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(world_load_new_lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
