// 200 monsters (120 bats, 40 of 海渊之主, 40 of 三昧妖神) among 400 area-magic cultivators in the shipped
// world, with the attack objects kept at 300 or more: the cost of one world step of 1/60 s. The same
// world without the monsters and their attacks is measured beside it, so the difference is what the
// monsters and their attacks cost.
//
// Everyone is given health enough never to die, so the crowd stays the same through the measurement.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/monster_bolt.h"
#include "game/combat/prefabs.h"
#include "game/monsters/kinds.h"
#include "game/monsters/monster.h"
#include "game/units/cultivator.h"
#include "game/units/schools/area_magic.h"
#include "game/world/lan.h"
#include "game/world/terrain.h"
#include "game/assembly/world.h"

namespace {

struct 战场 {
  std::unique_ptr<eng::SceneTree> tree;
  eng::Node2D* spawner = nullptr;
  std::filesystem::path data;

  eng::Vec2 空地() {
    game::Lan& lan = game::lan();
    auto& rng = tree->rng();
    for (;;) {
      const eng::Vec2i cell{static_cast<int>(rng.randi_range(game::kMapCells.position.x,
                                                             game::kMapCells.position.x + game::kMapCells.size.x - 1)),
                            static_cast<int>(rng.randi_range(game::kMapCells.position.y,
                                                             game::kMapCells.position.y + game::kMapCells.size.y - 1))};
      if (!lan.has_wall(cell)) return {cell.x * 16.f + 8, cell.y * 16.f + 8};
    }
  }

  战场(int cultivators, int monsters) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) data = tmpl;
    setenv("QINGPING_DATA_DIR", data.c_str(), 1);
    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(11);
    game::世界 w = game::构建世界(*tree);
    game::注册战斗物件预制体();
    game::注册范围法修预制体();
    spawner = w.main->单位根节点();
    game::世界步进(*tree);
    // The new world's own ten bats go: the crowd is the benchmark's.
    for (eng::Node* n : tree->group_snapshot("全局敌人")) n->queue_free();
    game::世界步进(*tree);

    static constexpr const char* groups[4] = {"一号势力单位", "二号势力单位", "三号势力单位", "四号势力单位"};
    for (int i = 0; i < cultivators; ++i) {
      auto u = eng::instantiate_as<game::Unit>(game::k01号范围法修预制);
      u->position = 空地();
      game::Unit* raw = spawner->add_child(std::move(u));
      raw->set_mark(eng::kDynamicMark);
      raw->add_to_group(groups[i % 4]);
      raw->add_to_group("全局好人");
      raw->add_to_group("全局单位");
      raw->血量 = raw->最大血量 = 1e12;
    }
    for (int i = 0; i < monsters; ++i) {
      const std::string_view key = i % 5 < 3 ? game::k紫翼蝠妖预制 : i % 5 == 3 ? game::k海渊之主预制 : game::k三昧妖神预制;
      auto m = eng::instantiate_as<game::怪物单位>(key);
      m->position = 空地();
      game::怪物单位* raw = spawner->add_child(std::move(m));
      raw->set_mark(eng::kDynamicMark);
      raw->血量 = raw->最大血量 = 1e12;
      raw->寿命上限 = 1 << 30;
    }
  }
  ~战场() {
    tree.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  size_t 攻击物数() const {
    size_t n = 0;
    for (auto& c : spawner->children())
      if (dynamic_cast<game::CombatObject*>(c.get()) && !c->is_queued_for_deletion()) ++n;
    return n;
  }
  // Bolts flying across the map from random points, up to `count` attack objects in all.
  void 补足攻击物(size_t count) {
    auto& rng = tree->rng();
    for (size_t n = 攻击物数(); n < count; ++n) {
      auto b = eng::instantiate(rng.randf() < 0.7 ? game::k怪物01远程01 : game::k怪物03范围01);
      auto* co = dynamic_cast<game::CombatObject*>(b.get());
      auto* b2 = dynamic_cast<eng::Node2D*>(b.get());
      const double a = rng.randf() * 6.2831853;
      co->direction = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
      co->攻击力 = 1;
      co->排除分组 = {"紫色飞行怪物"};
      b2->position = 空地();
      spawner->add_child_node(std::move(b));
    }
  }
};

void BM_MonstersStep(benchmark::State& state) {
  const int monsters = static_cast<int>(state.range(0));
  战场 w(400, monsters);
  for (int i = 0; i < 60 * 12; ++i) {  // born, found their prey, walked into range
    if (monsters) w.补足攻击物(300);
    game::世界步进(*w.tree);
  }
  for (auto _ : state) {
    if (monsters) {
      state.PauseTiming();
      w.补足攻击物(300);
      state.ResumeTiming();
    }
    game::世界步进(*w.tree);
  }
  size_t fighting = 0;
  for (auto& c : w.spawner->children())
    if (auto* m = dynamic_cast<game::怪物单位*>(c.get())) fighting += m->附近敌人存在 ? 1 : 0;
  state.counters["monsters_fighting"] = static_cast<double>(fighting);
  state.counters["attack_objects"] = static_cast<double>(w.攻击物数());
}

}  // namespace

// {200}: the monsters among the cultivators; {0}: the cultivators alone.
BENCHMARK(BM_MonstersStep)->Arg(200)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);
