/*
 * Runs the monster's life from start-up through hits to death. ready() enters it in its groups and
 * the shared grid, and 站位已变 must follow each later move so that the grid and collision rectangle
 * keep up. take_damage starts the knockback and tint as separate tasks, then either reports
 * survival or takes the monster out of the grid and groups before its death clip plays.
 */
#include "game/world/monster01.h"

#include "art/sounds.h"
#include "engine/area.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/ui/damage_number.h"
#include "game/world/lan.h"
#include "game/world/lod.h"

namespace game {

namespace {
constexpr const char* kCoreBlast = "红色/普通修士功能性节点/自爆金丹";
}  // namespace

怪物01::怪物01() : eng::Node2D("怪物01") {
  角色名 = "紫翼蝠妖";
  总灵石 = 40;
  修为 = 20;
  血量 = 120;
  碰撞矩形 = eng::Rect2(-1, -1, 2, 2);
  // What blasts and hazards find: the body directly under the root.
  make_child<eng::CollisionBody>("碰撞体")->shape = eng::Shape2D::circle(6);
}

怪物01::~怪物01() = default;

void 怪物01::saved_fields(eng::FieldArchive& ar) {
  ar.field("当前境界", 当前境界);
  ar.field("已初始化", 已初始化);
  ar.field("血量", 血量);
  ar.field("总灵石", 总灵石);
  ar.field("修为", 修为);
}

void 怪物01::ready() {
  // Fresh or restored, the same: groups, the grid, the detail mode and the registration.
  add_to_group("全局单位");
  add_to_group("全局敌人");
  add_to_group(kSpecies);
  if (Lan* lan = Lan::instance()) lan->spatial_grid.add_unit(this, global_position());
  设置LOD模式("近处");
  if (Lod* lod = Lod::instance()) lod->注册单位(this);
  已初始化 = true;
  站位已变();
}

void 怪物01::站位已变() {
  const eng::Vec2 p = global_position();
  碰撞矩形 = eng::Rect2(p.x - 1, p.y - 1, 2, 2);
  // A knockback begun by the fatal blow can still be moving the body after take_damage removed it
  // from the grid, so a dying monster must not be updated there.
  if (!已阵亡)
    if (Lan* lan = Lan::instance()) lan->spatial_grid.update_unit_position(this, p);
}

void 怪物01::设置LOD模式(std::string_view 模式) {
  // Lod repeats the mode on each pass; an unchanged one returns before a string is built.
  if (LOD模式 == 模式) return;
  LOD模式 = std::string(模式);
}

bool 怪物01::is_in_same_group(eng::Node* unit) const { return !unit || unit->is_in_group(kSpecies); }

// Yields true when the monster survives the hit, and false when it dies or was already dead. It
// must be inside a tree, whose random source and clock are used here.
eng::Task<bool> 怪物01::take_damage(double value, eng::Node* attacker) {
  // Further hits during the death clip stop here, so the unit counter is lowered once per death.
  if (血量 <= 0) co_return false;
  // Only a Ref survives a wait; the attacker may be gone by the next frame.
  eng::Ref<eng::Node> who(attacker);
  if (auto* a = dynamic_cast<eng::Node2D*>(who.get()); a && a->inside_tree())
    被击退(a->global_position().direction_to(global_position()) * 4.f);
  血量 -= value;
  eng::audio().play(art::sound(art::kSoundHit), eng::Bus::Effects);
  if (auto n = eng::instantiate(k伤害飘字预制体)) {
    if (auto* f = dynamic_cast<伤害飘字字段*>(n.get())) {
      f->伤害数值 = value;
      f->速度 = {static_cast<float>(tree()->rng().randf_range(-10, 10)), -5};
      f->重力 = {0, 0.1f};
      f->质量 = 20;
    }
    if (auto* n2 = dynamic_cast<eng::Node2D*>(n.get())) n2->position = {0, -14};
    add_child_node(std::move(n));
  }
  受击变色();
  if (血量 > 0) co_return true;
  // Set before the grid removal, because 站位已变 relies on it to leave the grid alone from now on.
  已阵亡 = true;
  if (Lan* lan = Lan::instance()) {
    lan->spatial_grid.remove_unit(this);
    --lan->当前全局单位数量;
  }
  金丹自爆();
  while (!groups().empty()) remove_from_group(groups().back());
  // The node stays for 0.6 seconds to show its death, though group and grid searches no longer
  // find it.
  co_await eng::wait(kDeathClip);
  queue_free();
  co_return false;
}

void 怪物01::金丹自爆() {
  if (当前境界 != "金丹" || !tree()) return;
  auto blast = eng::instantiate(kCoreBlast);
  eng::Node* root = tree()->current_scene();
  if (!blast || !root) return;
  blast->set_mark(eng::kDynamicMark, 1);
  // Ownership moves to the scene root, so the blast outlives the monster; the returned pointer
  // then serves to place it.
  eng::Node* raw = root->add_child_node(std::move(blast));
  if (auto* b2 = dynamic_cast<eng::Node2D*>(raw)) b2->set_global_position(global_position());
}

eng::Task<> 怪物01::被击退(eng::Vec2 away) {
  const eng::Vec2 from = position;
  const double start = tree()->time();
  for (;;) {
    // k runs from 0 to 1 over 0.2 seconds: after 0.1 seconds, half of the 4-unit push is done. The
    // cap makes the last step land exactly on the target.
    const double k = std::min(1.0, (tree()->time() - start) / 0.2);
    position = from + away * static_cast<float>(k);
    站位已变();
    if (k >= 1.0) co_return;
    co_await eng::next_frame();
  }
}

eng::Task<> 怪物01::受击变色() {
  modulate = {1.f, 0.45f, 0.45f, 1.f};
  co_await eng::wait(0.15);
  modulate = {1, 1, 1, 1};
}

}  // namespace game
