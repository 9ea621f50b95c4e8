// world_save_load: a save of the shipped world holding 1,000 saved objects, and a load of it, as the
// save and load buttons do them (pack, encode, write; read, check, rebuild, start up).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/world/lan.h"
#include "game/world/main_scene.h"
#include "game/world/world.h"

namespace {

struct DataDir {
  DataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
    setenv("QINGPING_DATA_DIR", path.c_str(), 1);
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

size_t dynamic_count(eng::Node& n) {
  size_t c = n.has_mark(eng::kDynamicMark) ? 1 : 0;
  for (auto& ch : n.children()) c += dynamic_count(*ch);
  return c;
}

// The shipped world filled up to 1,000 saved objects with monsters spread over the map.
void fill(eng::SceneTree& tree) {
  game::主场景* main = game::当前主场景();
  eng::Random& rng = tree.rng();
  while (dynamic_count(*main) < 1000) {
    auto m = eng::instantiate(game::k怪物01);
    auto* m2 = static_cast<eng::Node2D*>(m.get());
    m2->position = {static_cast<float>(rng.randf_range(-600, 3100)), static_cast<float>(rng.randf_range(-1000, 1000))};
    m2->set_mark(eng::kDynamicMark, 1);
    main->单位根节点()->add_child_node(std::move(m));
  }
}

void world_save(benchmark::State& state) {
  DataDir dir;
  eng::SceneTree tree;
  tree.rng().seed(1);
  game::构建世界(tree);
  fill(tree);
  game::世界步进(tree);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = game::当前主场景()->保存();
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("save failed");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["objects"] = static_cast<double>(dynamic_count(*game::当前主场景()));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir.path / "游戏存档"));
}

void world_load(benchmark::State& state) {
  DataDir dir;
  eng::SceneTree tree;
  tree.rng().seed(1);
  game::构建世界(tree);
  fill(tree);
  game::世界步进(tree);
  if (!game::当前主场景()->保存()) state.SkipWithError("save failed");
  size_t objects = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = game::当前主场景()->加载();
    tree.flush_end_of_frame();  // the scene change: the old world goes, the saved one starts up
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("load failed");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    objects = dynamic_count(*game::当前主场景());
  }
  // The 1,000 saved objects and the scenery every load adds.
  state.counters["objects_after"] = static_cast<double>(objects);
}

}  // namespace

BENCHMARK(world_save)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(world_load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
