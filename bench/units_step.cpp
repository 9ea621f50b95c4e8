// 800 area-magic cultivators in the shipped world, in four sects of which some are at war, wandering and
// fighting: the cost of one world step of 1/60 s, and what the step allocates once the world has settled.
//
// Units are given health enough never to die, so the crowd stays at 800 through the measurement.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/units/schools/area_magic.h"
#include "game/world/lan.h"
#include "game/combat/prefabs.h"
#include "game/world/terrain.h"
#include "game/assembly/spawner.h"
#include "game/assembly/world.h"

// Every allocation of the program is counted, so the step's own allocations can be told.
#include "bench/alloc_count.h"

namespace {

struct 战场 {
  std::unique_ptr<eng::SceneTree> tree;
  eng::Node2D* spawner = nullptr;
  std::filesystem::path data;

  战场(int count, int sects_at_war, int monsters = 0, bool every_school = false) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) data = tmpl;
    setenv("QINGPING_DATA_DIR", data.c_str(), 1);

    // The shipped world as the game builds it, with the weapons' own blasts.
    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(7);
    game::世界 w = game::构建世界(*tree);
    game::注册战斗物件预制体();
    game::注册范围法修预制体();
    spawner = w.main->单位根节点();
    game::世界步进(*tree);  // the main scene hands its layers over and bakes the navigation map

    game::Lan& lan = *w.lan;
    auto& rng = tree->rng();
    static constexpr const char* groups[4] = {"一号势力单位", "二号势力单位", "三号势力单位", "四号势力单位"};
    int placed = 0;
    while (placed < count) {
      const eng::Vec2i cell{static_cast<int>(rng.randi_range(game::kMapCells.position.x,
                                                             game::kMapCells.position.x + game::kMapCells.size.x - 1)),
                            static_cast<int>(rng.randi_range(game::kMapCells.position.y,
                                                             game::kMapCells.position.y + game::kMapCells.size.y - 1))};
      if (lan.has_wall(cell)) continue;
      // The area school alone, or every built sect school in turn.
      std::string_view key = game::k01号范围法修预制;
      if (every_school) {
        std::vector<const game::流派档案*> sect_schools;
        for (const game::流派档案* p : game::已建流派())
          if (p->立场形式().属于宗门()) sect_schools.push_back(p);
        if (!sect_schools.empty()) key = sect_schools[size_t(placed) % sect_schools.size()]->预制键;
      }
      auto u = eng::instantiate_as<game::Unit>(key);
      if (!u) u = eng::instantiate_as<game::Unit>(game::k01号范围法修预制);
      u->position = eng::Vec2{cell.x * 16.f + 8, cell.y * 16.f + 8};
      game::Unit* raw = spawner->add_child(std::move(u));
      raw->set_mark(eng::kDynamicMark);
      // Four sects in turn; sect one fights sect two (and three fights four when four are at war).
      const int sect = placed % 4;
      raw->add_to_group(groups[sect]);
      raw->add_to_group("全局好人");
      raw->add_to_group("全局单位");
      if (sect < sects_at_war) {
        const int foe = sect ^ 1;
        raw->被势力宣战(foe + 1, groups[foe]);
      }
      raw->血量 = raw->最大血量 = 1e12;
      ++placed;
    }
    // Monsters of every built kind among them, as hardy.
    std::vector<std::string> kinds;
    for (const game::生成条目& e : game::group_map())
      for (std::string_view k : e.预制体)
        if (k.starts_with("已完成人物/怪物单位/") && eng::PrefabRegistry::instance().has(k)) kinds.emplace_back(k);
    for (int i = 0; i < monsters && !kinds.empty(); ++i) {
      auto m = eng::instantiate(kinds[size_t(i) % kinds.size()]);
      auto* m2 = dynamic_cast<eng::Node2D*>(m.get());
      if (!m2) continue;
      m2->position = {static_cast<float>(rng.randf_range(-600, 3100)), static_cast<float>(rng.randf_range(-1000, 1400))};
      m2->set_mark(eng::kDynamicMark);
      spawner->add_child_node(std::move(m));
    }
    game::世界步进(*tree);
    for (auto& c : spawner->children())
      if (auto* u = dynamic_cast<game::UnitBase*>(c.get())) u->血量 = u->最大血量 = 1e12;
  }
  ~战场() {
    tree.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void 走(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) game::世界步进(*tree);
  }
};

void BM_UnitsStep(benchmark::State& state) {
  战场 w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
        state.range(3) != 0);
  w.走(12);  // born, found their sects' enemies, walked into range
  int64_t steps = 0;
  const int64_t allocs_before = g_allocs.load();
  for (auto _ : state) {
    game::世界步进(*w.tree);
    ++steps;
  }
  const int64_t allocs = g_allocs.load() - allocs_before;
  size_t fighting = 0, walking = 0;
  for (auto& c : w.spawner->children())
    if (auto* u = dynamic_cast<game::Unit*>(c.get())) {
      fighting += u->附近敌人存在 ? 1 : 0;
      walking += u->当前状态 == game::状态组::移动 ? 1 : 0;
    }
  state.counters["allocs/step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
  state.counters["fighting"] = static_cast<double>(fighting);
  state.counters["walking"] = static_cast<double>(walking);
}

}  // namespace

// 800 cultivators in four sects of 200. {800, 2}: sects one and two at war, three and four at peace,
// living their days; {800, 4}: two wars; {800, 0}: everyone at peace; all of the area school. The
// last: two wars among cultivators of every built sect school, with 100 monsters of every built kind.
BENCHMARK(BM_UnitsStep)
    ->Args({800, 2, 0, 0})
    ->Args({800, 4, 0, 0})
    ->Args({800, 0, 0, 0})
    ->Args({800, 4, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
