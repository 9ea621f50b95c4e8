// 200 blasts and 200 projectiles alive at once among 800 bodies that can be hit: the cost of one world
// step of 1/60 s for the combat objects' own work (their clips, travel, polls, hits and the overlap
// queries of their areas), with the ones that went replaced every step as casters would.
//
// The bodies are plain targets that never die and answer at once, so the step holds nothing but the
// combat objects and the broad phase they query. `Bodies800_NoCombatObjects` is the same crowd alone:
// the difference is what the combat objects cost.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/area.h"
#include "engine/tree.h"
#include "game/combat/blasts.h"
#include "game/combat/prefabs.h"

namespace {

using eng::Vec2;
using K = game::战斗物件种类;

// Stands where it was put, is hit, never dies.
class 木桩 : public eng::Node2D, public game::Damageable {
 public:
  木桩() : Node2D("木桩") {
    血量 = 1e12;
    角色名 = "木桩";
    make_child<eng::CollisionBody>("碰撞体")->shape = eng::Shape2D::circle(4);
  }
  eng::Task<bool> take_damage(double value, eng::Node*) override {
    血量 -= value;
    co_return true;
  }
};

struct 靶场 {
  static constexpr int kBodies = 800, kBlasts = 200, kShots = 200;
  std::unique_ptr<eng::SceneTree> tree;
  eng::Node2D* spawner = nullptr;
  std::vector<eng::Ref<eng::Node2D>> bodies;
  std::vector<eng::Ref<game::战斗物件>> blasts, shots;

  explicit 靶场(bool with_combat) {
    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(11);
    game::注册战斗物件预制体();
    auto* scene = tree->set_scene(std::make_unique<eng::Node2D>("根节点"));
    spawner = scene->make_child<eng::Node2D>("单位根节点");
    // 40 x 20 bodies, 40 apart: a crowd over 1600 x 800, as the spawn limits fill a part of the map.
    for (int i = 0; i < kBodies; ++i) {
      auto b = std::make_unique<木桩>();
      b->position = {float(i % 40) * 40.f, float(i / 40) * 40.f};
      if (i % 4 == 0) b->add_to_group("一号势力单位");  // some of the crowd is spared by every caster
      bodies.emplace_back(spawner->add_child(std::move(b)));
    }
    if (!with_combat) return;
    blasts.resize(kBlasts);
    shots.resize(kShots);
    补足();
    for (int i = 0; i < 120; ++i) 一步();  // let the churn settle (and every picture be painted)
  }

  eng::Node2D* 随机靶() { return bodies[tree->rng().pick(bodies.size())].get(); }

  // Casts a fresh object in every slot whose object has gone.
  void 补足() {
    eng::Random& rng = tree->rng();
    static constexpr K blast_kinds[4] = {K::固定群伤, K::固定群伤_金丹元婴, K::固定群伤_化神, K::范围单伤};
    static constexpr K shot_kinds[3] = {K::练气01, K::范围法伤, K::邪修化神远程};
    for (size_t i = 0; i < blasts.size(); ++i) {
      if (blasts[i]) continue;
      auto o = game::创建战斗物件(blast_kinds[i % 4]);
      o->攻击力 = 12;
      o->排除分组 = {"一号势力单位", "一号势力建筑"};
      o->position = 随机靶()->position;
      blasts[i] = eng::Ref<game::战斗物件>(spawner->add_child(std::move(o)));
    }
    for (size_t i = 0; i < shots.size(); ++i) {
      if (shots[i]) continue;
      auto o = game::创建战斗物件(shot_kinds[i % 3]);
      o->攻击力 = 12;
      o->排除分组 = {"一号势力单位", "一号势力建筑"};
      const double a = rng.randf_range(0, 6.2831853);
      o->direction = {float(std::cos(a)), float(std::sin(a))};
      o->position = 随机靶()->position + o->direction * 20.f;
      shots[i] = eng::Ref<game::战斗物件>(spawner->add_child(std::move(o)));
    }
  }

  void 一步() {
    if (!blasts.empty()) 补足();
    tree->step(1.0 / 60);
  }
};

void Bodies800_200Blasts_200Projectiles(benchmark::State& state) {
  靶场 field(true);
  int64_t hits = 0;
  for (auto _ : state) {
    field.一步();
  }
  for (auto& b : field.bodies) hits += b ? 1 : 0;
  size_t alive = 0;
  for (auto& b : field.blasts) alive += b ? 1 : 0;
  for (auto& s : field.shots) alive += s ? 1 : 0;
  state.counters["alive_objects"] = double(alive);
  state.counters["bodies"] = double(hits);
}
BENCHMARK(Bodies800_200Blasts_200Projectiles)->Unit(benchmark::kMicrosecond);

void Bodies800_NoCombatObjects(benchmark::State& state) {
  靶场 field(false);
  for (auto _ : state) field.一步();
}
BENCHMARK(Bodies800_NoCombatObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
