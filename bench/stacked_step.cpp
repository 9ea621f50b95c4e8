// stacked_step: cultivators and monsters stacked on one spot, as a crafted file can stand them (every
// copy of one saved unit at the same place; 1,000 is the most units a file may hold); foes all within
// reach of each other. One world step
// (manual time) and two world seconds of them (`ms_per_world_second`); against the same number spread
// over the map (BM_SpreadStep).
//
// And as a press on 读档 meets such files: the file of a full world at war, and files crafted from a
// one-cultivator world's own save (copies of its cultivator and its monster on one spot, as many as a
// file may hold; every kind at its cap at once), each loaded and run for ten world seconds. The time
// of the load and the ten seconds (manual time; `times_full_world` against the full world's file in
// the same run) and the most memory the process took meanwhile beyond what it held before
// (`peak_growth_mb`); a file the load refuses is reported as refused.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "bench/full_world.h"
#include "bench/process_memory.h"
#include "engine/files.h"
#include "engine/world_file.h"
#include "game/monsters/birds.h"
#include "game/prototypes/prototypes.h"
#include "game/units/schools/area_magic.h"
#include "game/world/ambience.h"
#include "game/assembly/save_load.h"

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

// ---- files -------------------------------------------------------------------------------------------

using bench_memory::reset_peak;
using bench_memory::status_mb;

std::string framed(const nlohmann::json& file) {
  std::string cbor;
  eng::append_cbor(file, cbor);
  return eng::frame_world(cbor);
}

nlohmann::json* first_entry(nlohmann::json& file, std::string_view prefab) {
  for (auto& e : file["nodes"])
    if (e["prefab"] == prefab) return &e;
  return nullptr;
}

// The seconds of the full world's file, loaded and run, in this run: the measure of the others.
double g_full_world_seconds = 0;

// Loads the file and runs ten world seconds in a one-cultivator world; the file is made by `craft`
// from that world's own save, or, for `full_world`, is the save of the full world at war (800
// cultivators of every school in eight sects, 100 monsters, halls and workshops).
void ran_file(benchmark::State& state, const std::function<std::string(nlohmann::json&)>& craft, bool full_world = false) {
  std::string bytes;
  if (full_world) {
    bench_world::设置 at_war;
    at_war.交战 = true;
    at_war.不死 = true;
    bench_world::满世界 big(at_war);
    bytes = eng::frame_world(game::打包世界字节(*game::当前主场景()));
  }
  bench_world::设置 s;
  s.修士 = 1;
  s.怪物 = 1;
  s.拾取物 = 1;
  bench_world::满世界 w(s);
  if (!full_world) {
    nlohmann::json file = game::打包世界(*game::当前主场景());
    bytes = craft(file);
  }
  if (bytes.empty()) return state.SkipWithError("nothing to craft from");
  if (!eng::atomic_write(w.data / game::kWorldSaveFile, bytes)) return state.SkipWithError("write failed");
  double peak = 0, seconds = 0;
  int iterations = 0;
  for (auto _ : state) {
    const double before = status_mb("VmRSS:");
    reset_peak();
    const auto t0 = std::chrono::steady_clock::now();
    if (!game::当前主场景()->加载()) {
      state.counters["refused"] = 1;
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      std::filesystem::rename(w.data / (std::string(game::kWorldSaveFile) + game::kRefusedSaveSuffix), w.data / game::kWorldSaveFile);
      continue;
    }
    w.走(10);
    const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(d);
    seconds += d;
    ++iterations;
    peak = std::max(peak, status_mb("VmHWM:") - before);
    state.counters["units"] = static_cast<double>(w.tree->group_size("全局单位"));
  }
  if (iterations) seconds /= iterations;
  if (full_world) g_full_world_seconds = seconds;
  state.counters["peak_growth_mb"] = peak;
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
  if (!full_world && g_full_world_seconds > 0 && iterations) state.counters["times_full_world"] = seconds / g_full_world_seconds;
}

// Copies of the entry of `prefab` until the file holds `n` of them.
void copies(nlohmann::json& file, std::string_view prefab, size_t n) {
  nlohmann::json* e = first_entry(file, prefab);
  if (!e) return;
  const nlohmann::json one = *e;
  for (size_t i = 1; i < n; ++i) file["nodes"].push_back(one);
}

// The file's entries counted by prefab.
std::map<std::string, size_t> counted(const nlohmann::json& file) {
  std::map<std::string, size_t> n;
  for (const auto& e : file["nodes"]) ++n[e["prefab"].get<std::string>()];
  return n;
}

bool within_caps(const nlohmann::json& file) {
  const std::map<std::string, size_t> n = counted(file);
  return game::存档数量超限(std::map<std::string_view, size_t>(n.begin(), n.end()), false).empty();
}

// The units of a file, as the load counts them.
size_t 单位数(const nlohmann::json& file) {
  const std::map<std::string, size_t> n = counted(file);
  std::map<std::string_view, size_t> per_prefab(n.begin(), n.end());
  size_t units = 0;
  game::存档数量超限(per_prefab, false, &units);
  return units;
}

std::string_view 修士预制() { return game::已建流派().front()->预制键; }
std::string_view 怪物预制(nlohmann::json& file) {
  for (auto& e : file["nodes"])
    if (e["prefab"].get_ref<const std::string&>().starts_with("已完成人物/怪物单位/")) return e["prefab"].get_ref<const std::string&>();
  return {};
}

void BM_FullWorldFile(benchmark::State& state) { ran_file(state, {}, true); }

// As many units as a file may hold on one spot: 0, half cultivators and half monsters (foes, so the
// crowd thins as they fight); 1, cultivators of one sect-less school alone.
void BM_StackedFile(benchmark::State& state) {
  ran_file(state, [&](nlohmann::json& file) {
    if (state.range(0) == 1) {
      copies(file, 修士预制(), game::存档单位上限() - 单位数(file) + 1);
      return framed(file);
    }
    // The world's own units stay (its monsters scattered at the start): the copies fill the rest.
    const size_t room = game::存档单位上限() - 单位数(file);
    const std::string monster(怪物预制(file));
    copies(file, 修士预制(), room - room / 2 + 1);
    copies(file, monster, room / 2 + 1);
    return framed(file);
  });
}

// Copies of the entry of `prefab` added while the whole file stays within what a file may hold.
void fill(nlohmann::json& file, std::string_view prefab) {
  const std::map<std::string, size_t> n = counted(file);
  std::map<std::string_view, size_t> per_prefab(n.begin(), n.end());
  const size_t have = per_prefab[prefab];
  auto within = [&](size_t more) {
    per_prefab[prefab] = have + more;
    return game::存档数量超限(per_prefab, false).empty();
  };
  size_t lo = 0, hi = 1;
  while (within(hi) && hi < (size_t{1} << 24)) lo = hi, hi *= 2;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (within(mid) ? lo : hi) = mid;
  }
  copies(file, prefab, lo + 1);
}

// Every kind at its cap at once, each kind's copies on one spot: of the kinds in range(0), 1 the units
// (cultivators), 2 the scenery (clouds, shadows, birds), 4 the rest (chests), 8 the earlier scenes'
// prototypes (as many as their shared cap takes, the heaviest first).
void BM_EveryCapFile(benchmark::State& state) {
  const int64_t kinds = state.range(0);
  ran_file(state, [&](nlohmann::json& file) -> std::string {
    nlohmann::json* cloud = first_entry(file, game::k祥云预制体);
    if (!cloud) return {};
    nlohmann::json one = *cloud;
    one["state"]["fields"] = nlohmann::json::object();
    if (kinds & 8) {
      // They share one cap as well as each its own: the ones that look over a whole group every
      // frame or tick (the chasers, the gale, the map blocks) take it first, the rest what is left.
      namespace 原型 = game::原型;
      std::vector<std::string_view> keys = {原型::k邪修预制, 原型::k蓝方预制, 原型::k罡风预制, 原型::k像素地图UI预制};
      for (std::string_view k : 原型::原型键())
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
      for (std::string_view k : keys) {
        one["prefab"] = k;
        file["nodes"].push_back(one);
        if (!within_caps(file)) file["nodes"].erase(file["nodes"].size() - 1);
        else fill(file, k);
      }
    }
    if (kinds & 1) fill(file, 修士预制());
    if (kinds & 2)
      for (std::string_view k : {game::k祥云预制体, game::k阴影预制体, std::string_view(game::k飞鸟预制体)}) fill(file, k);
    if (kinds & 4) fill(file, "已完成人物/杂项单位/灵石宝箱");
    return framed(file);
  });
}

}  // namespace

BENCHMARK(BM_StackedStep)->Arg(200)->Arg(800)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_SpreadStep)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_FullWorldFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StackedFile)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EveryCapFile)->Arg(15)->Arg(14)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
