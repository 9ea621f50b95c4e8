/*
 * Plays one short blast as a node: ready() fixes the excluded groups and starts the clip, the area
 * reports bodies, and the first damageable victim outside those groups is struck. A coroutine then
 * waits for the victim's answer, reports a kill and ends the blast with its clip.
 */
#include "tests/game/stand_in_blast.h"

#include <memory>

#include "engine/scene_archive.h"
#include "engine/tree.h"

namespace game {

替身爆炸::替身爆炸(float reach) : Node2D("替身爆炸") {
  碰撞区域 = make_child<eng::Area2D>("碰撞区域");
  碰撞区域->shape = eng::Shape2D::circle(reach);
  动画 = make_child<eng::AnimationPlayer>("动画");
  eng::Animation clip;
  clip.name = "攻击";
  clip.length = 0.6;
  动画->add_animation(std::move(clip));
  // Longer than a victim's death clip, so the caster still hears of the kill.
  爆炸后消失 = make_child<eng::Timer>("爆炸后消失", 1.5, true, true);
  // Frees a blast that met nobody, or whose clip was over before the answer came.
  爆炸后消失->timeout.connect(this, [this] { queue_free(); });
  碰撞区域->body_entered.connect(this, [this](eng::Node* b) { 有物进入(b); });
}

void 替身爆炸::ready() {
  for (const std::string& g : 排除分组)
    if (auto id = eng::find_group(g)) 排除_.push_back(*id);
  动画->play("攻击");
}

void 替身爆炸::有物进入(eng::Node* body) {
  if (已命中 || !body) return;
  eng::Node* victim = body->parent();
  if (!victim) return;
  for (eng::GroupId g : 排除_)
    if (victim->is_in_group(g)) return;
  if (!dynamic_cast<Damageable*>(victim)) return;
  // Set before the blow, so a second body that enters during the wait is ignored.
  已命中 = true;
  命中(eng::Ref<eng::Node>(victim));
}

eng::Task<> 替身爆炸::命中(eng::Ref<eng::Node> victim) {
  auto* d = victim.as<Damageable>();
  if (!d) co_return;
  // A victim already at zero health brings no kill credit, even when its answer is false.
  const bool alive_before = d->血量 > 0;
  const bool lives = co_await d->take_damage(攻击力, this);
  // The victim is still here when the answer comes (it goes at the end of that frame).
  if (!lives && alive_before) {
    if (auto* v = victim.as<Damageable>()) 敌人被击败.emit(v->角色名, v->总灵石);
  }
  if (动画->is_playing()) {
    co_await eng::on_signal(动画->animation_finished);
    queue_free();
  }
}

void 注册替身爆炸() {
  auto& reg = eng::PrefabRegistry::instance();
  for (int i = 1; i <= 13; ++i) {
    const std::string key = "一次性伤害场景/远程伤害2/范围" + std::to_string(i);
    if (!reg.has(key)) reg.add(key, [] { return std::make_unique<替身爆炸>(); });
  }
}

}  // namespace game
