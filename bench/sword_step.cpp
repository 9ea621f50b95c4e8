// 800 sword cultivators in the shipped world, in eight sects of 100, paired off in wars, walking up to
// their enemies and striking them: the cost of one world step of 1/60 s, and what the step allocates
// once the world has settled (a strike's wait for its answer is one small task per blow, every 2 s per
// fighting unit; the walk, the search and a refused strike allocate nothing).
//
// Units are given health enough never to die, so the crowd stays at 800 through the measurement; each
// sect has a stand-in main building (a bare node in its group), so that its members stay members.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/prefabs.h"
#include "game/units/cultivator.h"
#include "game/units/schools/sword.h"
#include "game/world/lan.h"
#include "game/world/terrain.h"
#include "game/assembly/world.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<int64_t> g_allocs{0};
}
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct 剑场 {
  std::unique_ptr<eng::SceneTree> tree;
  eng::Node2D* spawner = nullptr;
  std::filesystem::path data;

  剑场(int count, int sects_at_war) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) data = tmpl;
    setenv("QINGPING_DATA_DIR", data.c_str(), 1);

    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(11);
    game::世界 w = game::构建世界(*tree);
    game::注册战斗物件预制体();
    game::注册剑修预制体();
    spawner = w.main->单位根节点();
    game::世界步进(*tree);

    for (size_t s = 0; s < 8; ++s)
      spawner->make_child<eng::Node2D>("主建筑")->add_to_group(std::string(game::势力数字[s]) + "号势力主建筑");

    game::Lan& lan = *w.lan;
    auto& rng = tree->rng();
    int placed = 0;
    while (placed < count) {
      const eng::Vec2i cell{static_cast<int>(rng.randi_range(game::kMapCells.position.x,
                                                             game::kMapCells.position.x + game::kMapCells.size.x - 1)),
                            static_cast<int>(rng.randi_range(game::kMapCells.position.y,
                                                             game::kMapCells.position.y + game::kMapCells.size.y - 1))};
      if (lan.has_wall(cell)) continue;
      auto u = eng::instantiate_as<game::Unit>(game::k近战单位列表[static_cast<size_t>(placed % 3)]);
      u->position = eng::Vec2{cell.x * 16.f + 8, cell.y * 16.f + 8};
      game::Unit* raw = spawner->add_child(std::move(u));
      raw->set_mark(eng::kDynamicMark);
      // Eight sects in turn; sect 2k fights sect 2k + 1 while k is below sects_at_war / 2.
      const int sect = placed % 8;
      const std::string group = std::string(game::势力数字[static_cast<size_t>(sect)]) + "号势力单位";
      raw->add_to_group(group);
      raw->add_to_group("全局好人");
      raw->add_to_group("全局单位");
      if (sect < sects_at_war) {
        const int foe = sect ^ 1;
        raw->被势力宣战(foe + 1, std::string(game::势力数字[static_cast<size_t>(foe)]) + "号势力单位");
      }
      raw->血量 = raw->最大血量 = 1e12;
      ++placed;
    }
  }
  ~剑场() {
    tree.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void 走(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) game::世界步进(*tree);
  }
};

void BM_SwordStep(benchmark::State& state) {
  剑场 w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  w.走(12);  // born, found their sects' enemies, walked into range
  int64_t steps = 0;
  const int64_t allocs_before = g_allocs.load();
  for (auto _ : state) {
    game::世界步进(*w.tree);
    ++steps;
  }
  const int64_t allocs = g_allocs.load() - allocs_before;
  size_t fighting = 0, striking = 0;
  for (auto& c : w.spawner->children())
    if (auto* u = dynamic_cast<game::Unit*>(c.get())) {
      fighting += u->附近敌人存在 ? 1 : 0;
      striking += u->下次攻击时间 > 0 ? 1 : 0;
    }
  state.counters["allocs/step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
  state.counters["fighting"] = static_cast<double>(fighting);
  state.counters["have_struck"] = static_cast<double>(striking);
}

}  // namespace

// {800, 8}: four wars between eight sects; {800, 4}: two wars, four sects at peace; {800, 0}: peace.
BENCHMARK(BM_SwordStep)->Args({800, 8})->Args({800, 4})->Args({800, 0})->Unit(benchmark::kMillisecond)->MinTime(3.0);
