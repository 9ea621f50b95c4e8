/*
 * Drives a drifting body with two flags and two timers. A tick every five seconds asks for a fresh
 * destination and switches the drift on; the frame step draws the point, walks toward it and
 * switches the drift off on arrival. A separate tick every second deals the damage.
 */
#include "game/prototypes/earlier_gale.h"

#include <cmath>
#include <numbers>

#include "game/world/save_bounds.h"

namespace game::原型 {

using eng::Vec2;

罡风::罡风() : 行者("罡风", 100, 8) {
  罡风攻击范围 = make_child<eng::Node2D>("罡风")->make_child<eng::Area2D>("罡风范围");
  罡风攻击范围->shape = eng::Shape2D::circle(40);
  寻路 = make_child<eng::NavigationAgent>("罡风寻路");
  auto* 寻路定时 = make_child<eng::Timer>("随机寻路定时", k随机寻路周期, false, true);
  寻路定时->timeout.connect(this, [this] { 行为随机移动(); });
  auto* 攻击定时 = make_child<eng::Timer>("攻击定时", k攻击周期, false, true);
  攻击定时->timeout.connect(this, [this] { 罡风伤害(); });
}

void 罡风::saved_fields(eng::FieldArchive& ar) {
  ar.field("罡风血量", 罡风血量);
  ar.field("正在随机移动", 正在随机移动);
  ar.field("找到随机位置", 找到随机位置);
  ar.field_in("随机位置", 随机位置, 存档可信范围());
  ar.field_in("停止阈值", 停止阈值, 0.f, 1000.f);
}

void 罡风::shown_fields(eng::FieldArchive& ar) {
  saved_fields(ar);
  ar.field("velocity", velocity);
}

void 罡风::执行行为随机移动(double dt) {
  if (已离世()) return;
  if (找到随机位置) {
    eng::Random& rng = tree()->rng();
    const double a = rng.randf_range(0, 2 * std::numbers::pi);
    const double d = rng.randf_range(0, 400);
    // The distance is drawn evenly, so destinations crowd toward the present position. At speed 20
    // a five-second tick leaves about 100 units of walk, so a point 300 away is replaced before it
    // is reached.
    随机位置 = global_position() + Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))} * static_cast<float>(d);
    if (eng::NavigationMap* map = 导航地图()) 随机位置 = map->closest_point(随机位置);
  }
  if (!正在随机移动) return;
  找到随机位置 = false;
  const Vec2 next = 走向(随机位置, speed, dt);
  if (global_position().distance_to(next) <= 停止阈值) {
    正在随机移动 = false;
    velocity = {};
  }
}

void 罡风::行为随机移动() {
  正在随机移动 = true;
  找到随机位置 = true;
}

void 罡风::罡风伤害() {
  if (已离世()) return;
  static const eng::GroupId 全局单位 = eng::intern_group("全局单位");
  // Runs over a snapshot, because a hit can take a member out of the world during the loop.
  for (eng::Node* m : tree()->group_snapshot(eng::group_name(全局单位)))
    if (m != this && 身体在区域内(*罡风攻击范围, m)) 造成伤害(m, 攻击力, this);
}

}  // namespace game::原型
