// A small world for the combat-object tests: a tree with a fixed seed, a scene with the spawner node,
// the combat prefabs, and two fixtures: a target that dies after a death clip, and a caster that takes
// kill reports the way a cultivator does.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/area.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/blasts.h"
#include "game/combat/hazards.h"
#include "game/combat/prefabs.h"

namespace combat_test {

using eng::Vec2;

// Something that can be hit: its body sits directly under it; a killing hit is answered after its
// death clip (`死亡时长`), and then it is freed.
class 靶子 : public eng::Node2D, public game::Damageable {
 public:
  explicit 靶子(double hp = 1000, int64_t stones = 0, int64_t cultivation = 0, std::string name = "靶子")
      : Node2D("靶子") {
    血量 = hp;
    总灵石 = stones;
    修为 = cultivation;
    角色名 = std::move(name);
    body = make_child<eng::CollisionBody>("碰撞体");
    body->shape = eng::Shape2D::circle(4);
  }
  eng::CollisionBody* body = nullptr;
  double 死亡时长 = 0.5;
  std::vector<double> 受击;  // every damage taken, in order
  bool 死亡中 = false;

  int 受击次数() const { return static_cast<int>(受击.size()); }
  double 总伤害() const {
    double s = 0;
    for (double v : 受击) s += v;
    return s;
  }

  eng::Task<bool> take_damage(double value, eng::Node*) override {
    if (血量 <= 0) co_return false;
    受击.push_back(value);
    血量 -= value;
    if (血量 > 0) co_return true;
    死亡中 = true;
    co_await eng::wait(死亡时长);
    queue_free();
    co_return false;
  }
};

// Takes kill reports as a cultivator does: through the signal of its own objects, and directly when
// an area shot that made the kill is already gone.
class 施法者 : public eng::Node2D, public game::击杀奖励接收者 {
 public:
  施法者() : Node2D("施法者") {}
  struct 报告 {
    std::string 名;
    int64_t 值;
  };
  std::vector<报告> 报告们;
  void _on_炸弹_敌人被击败(const std::string& 敌人, int64_t 值) override { 报告们.push_back({敌人, 值}); }
};

class CombatWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(20240601);
    game::注册战斗物件预制体();
    新场景();
  }
  void TearDown() override { tree.reset(); }

  void 新场景() {
    scene = static_cast<eng::Node2D*>(tree->set_scene(std::make_unique<eng::Node2D>("根节点")));
    spawner = scene->make_child<eng::Node2D>("单位根节点");
  }

  靶子* 放靶子(Vec2 at, double hp = 1000, int64_t stones = 0, int64_t cultivation = 0, std::string name = "靶子") {
    auto t = std::make_unique<靶子>(hp, stones, cultivation, std::move(name));
    t->position = at;
    return spawner->add_child(std::move(t));
  }
  施法者* 放施法者(Vec2 at = {-500, -500}) {
    auto c = std::make_unique<施法者>();
    c->position = at;
    return spawner->add_child(std::move(c));
  }

  // Casts as a cultivator does: fields first, the report connected, then into the world.
  game::战斗物件* 施放(game::战斗物件种类 k, Vec2 at, 施法者* caster = nullptr, double power = 12,
                       std::vector<std::string> spared = {}, Vec2 dir = {}) {
    std::unique_ptr<game::战斗物件> o = game::创建战斗物件(k);
    o->攻击力 = power;
    o->排除分组 = std::move(spared);
    o->direction = dir;
    o->position = at;
    if (caster) {
      o->发射单位 = eng::Ref<eng::Node>(caster);
      o->敌人被击败.connect(caster, [caster](const std::string& n, int64_t v) { caster->_on_炸弹_敌人被击败(n, v); });
    }
    return spawner->add_child(std::move(o));
  }

  // A hazard from its prefab, placed as the spawner does: position, into the world, marked for the save.
  template <class T = game::危险物>
  T* 投放(std::string_view key, Vec2 at, eng::Node* parent = nullptr) {
    auto n = eng::instantiate(key);
    EXPECT_TRUE(n) << key;
    if (!n) return nullptr;
    auto* n2 = static_cast<eng::Node2D*>(n.get());
    n2->position = at;
    eng::Node* added = (parent ? parent : spawner)->add_child_node(std::move(n));
    added->set_mark(eng::kDynamicMark);
    return dynamic_cast<T*>(added);
  }

  void 走(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) tree->step(1.0 / 60);
  }
  void 一帧() { tree->step(1.0 / 60); }

  template <class T>
  size_t 数(eng::Node* under = nullptr) const {
    size_t n = 0;
    for (auto& c : (under ? under : spawner)->children())
      if (dynamic_cast<T*>(c.get()) && !c->is_queued_for_deletion()) ++n;
    return n;
  }

  std::unique_ptr<eng::SceneTree> tree;
  eng::Node2D* scene = nullptr;
  eng::Node2D* spawner = nullptr;
};

}  // namespace combat_test
