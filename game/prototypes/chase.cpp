/*
 * Runs a chaser on two clocks that share 最近敌人: the frame step picks the nearest group member and
 * walks toward it, and the strike timer hits whatever that step last stored. The target is stored
 * even when the chase area is empty, so a strike depends on the strike reach, not on the chase
 * flag. Both paths stop once the chaser has left the world.
 */
#include "game/prototypes/chase.h"

namespace game::原型 {

using eng::Vec2;

追击体::追击体(std::string name, std::string_view 目标组, double 生命, float speed_, float 到达, double 攻击)
    : 行者(std::move(name), 生命), speed(speed_), 到达目标附近(到达), 攻击力(攻击), 目标组_(目标组),
      目标组id_(eng::intern_group(目标组)) {}

void 追击体::shown_fields(eng::FieldArchive& ar) {
  ar.field("血量", 血量);
  ar.field("攻击力", 攻击力);
  ar.field("停留寻路范围", 停留寻路范围);
  std::string target = 最近敌人 ? 最近敌人->name() : std::string();
  ar.field("最近敌人", target);
}

void 追击体::check_enemies_in_range() {
  停留寻路范围 = false;
  if (!追击范围) return;
  for (eng::Node* m : tree()->members(目标组id_))
    if (m != this && 身体在区域内(*追击范围, m)) {
      停留寻路范围 = true;
      return;
    }
}

// Compares squared distances, which keep the same order without a square root; on a tie the member
// met first stays. The chaser skips itself in case it belongs to its own target group.
eng::Node* 追击体::最近成员() const {
  const Vec2 here = global_position();
  eng::Node* best = nullptr;
  float best_d = 0;
  for (eng::Node* m : tree()->members(目标组id_)) {
    if (m == this) continue;
    const float d = here.distance_squared_to(全局位置(m));
    if (!best || d < best_d) {
      best = m;
      best_d = d;
    }
  }
  return best;
}

追击体::追击结果 追击体::追击一步(double dt) {
  if (已离世()) return 追击结果::无目标;
  check_enemies_in_range();
  eng::Node* target = 最近成员();
  if (!target) {
    最近敌人.reset();
    return 追击结果::无目标;
  }
  最近敌人 = eng::Ref<eng::Node>(target);
  if (!停留寻路范围) return 追击结果::未追击;
  const Vec2 at = 全局位置(target);
  if (global_position().distance_to(at) > 到达目标附近) {
    追近时(走向(at, speed, dt));
    return 追击结果::追近;
  }
  velocity = {};
  到达时();
  return 追击结果::到达;
}

void 追击体::_on_timer_timeout() {
  if (已离世()) return;
  eng::Node* target = 最近敌人.get();
  if (!target || !出击范围 || !身体在区域内(*出击范围, target)) {
    最近敌人.reset();
    return;
  }
  auto* d = dynamic_cast<Damageable*>(target);
  // Read before the hit, because 击中后 is given the old health and the hit may already have lowered
  // it.
  const double before = d ? d->血量 : 0;
  if (造成伤害(target, 攻击力, this)) 击中后(target, before);
}

// ---- the blue-side chaser -----------------------------------------------------------------------------------

蓝方脚本::蓝方脚本() : 追击体("蓝方", "一号势力单位", 50, 50, 150, 10) {
  角色名 = "蓝方";
  寻路 = make_child<eng::NavigationAgent>("蓝方寻路");
  追击范围 = make_child<eng::Area2D>("检测");
  追击范围->shape = eng::Shape2D::circle(300);
  出击范围 = make_child<eng::Area2D>("攻击");
  出击范围->shape = eng::Shape2D::circle(160);
  出击定时 = make_child<eng::Timer>("Timer", k出击周期, false, true);
  出击定时->timeout.connect(this, [this] { _on_timer_timeout(); });
  add_to_group("蓝敌人");
}

}  // namespace game::原型
