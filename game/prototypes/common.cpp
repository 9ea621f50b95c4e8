/*
 * Gives the earlier scenes one way to meet live objects, and moves their walkers. A walker's step
 * goes through 走向, which asks the navigation agent for the next waypoint and slides toward it. A
 * hit goes through 造成伤害 to the victim's take_damage, and a walker out of health ends in 离开世界. That
 * exit takes effect once, guarded by 已离世_, however many hits follow.
 */
#include "game/prototypes/common.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "game/units/unit_base.h"
#include "game/world/terrain.h"
#include "game/world/world_navigation.h"

namespace game::原型 {

using eng::Vec2;

void 绑定左键动作(eng::SceneTree& tree) { tree.actions().bind_button(k左键动作, eng::MouseButton::Left); }

eng::CollisionBody* 碰撞体之(eng::Node* n) {
  // By the node's kind, not a cast: the chasers ask this of every member of a group every frame.
  if (!n) return nullptr;
  if (n->is_body()) return static_cast<eng::CollisionBody*>(n);
  for (size_t i = 0; i < n->child_count(); ++i)
    if (eng::Node* c = n->child(i); c->is_body()) return static_cast<eng::CollisionBody*>(c);
  return nullptr;
}

bool 身体在区域内(const eng::Area2D& area, eng::Node* n) {
  const eng::CollisionBody* b = 碰撞体之(n);
  return b && area.overlaps_body_now(*b);
}

bool 造成伤害(eng::Node* victim, double value, eng::Node* attacker) {
  auto* d = dynamic_cast<Damageable*>(victim);
  if (!d || !victim->inside_tree()) return false;
  d->take_damage(value, attacker);  // the answer is not needed
  return true;
}

eng::NavigationMap* 导航地图() {
  // The walkers' map comes first and the world navigation's own is the fallback; either is handed
  // out only when ready.
  if (eng::NavigationMap* walkers = 单位导航地图(); walkers && walkers->is_ready()) return walkers;
  世界导航* nav = 世界导航::instance();
  return nav && nav->地图().is_ready() ? &nav->地图() : nullptr;
}

bool 地面阻挡(Vec2 world) {
  // Floor, not a plain cast: a cast rounds toward zero, so a point just left of the map would land
  // in column 0 instead of -1.
  const eng::Vec2i cell{static_cast<int>(std::floor(world.x / kTileSize)), static_cast<int>(std::floor(world.y / kTileSize))};
  return !可通行(cell);
}

Vec2 全局位置(eng::Node* n) {
  return n && n->is_2d() ? static_cast<eng::Node2D*>(n)->global_position() : Vec2{};
}

void 加空片段(eng::AnimationPlayer& p, std::initializer_list<std::string_view> names, double length, bool loop) {
  for (std::string_view name : names) {
    auto a = std::make_shared<eng::Animation>();
    a->name = std::string(name);
    a->length = length;
    a->loop = loop;
    p.add_animation(std::move(a));
  }
}

// The clip name is taken by value because the coroutine can outlast the call, and a reference
// could dangle while it waits.
eng::Task<> 等待片段结束(eng::AnimationPlayer& p, std::string clip) {
  for (;;) {
    std::string ended = co_await eng::on_signal(p.animation_finished);
    if (ended == clip) co_return;
  }
}

std::string 向量文本(Vec2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buf;
}

float 朝向角度(Vec2 dir) {
  double deg = std::atan2(dir.y, dir.x) * 180.0 / std::numbers::pi;
  // atan2 answers from -180 to 180, so straight up, (0, -1), gives -90 and becomes 270. The check
  // after this one catches a tiny negative angle that rounds to 360 when shifted.
  if (deg < 0) deg += 360;
  if (deg >= 360) deg -= 360;
  return static_cast<float>(deg);
}

// ---- 行者 ----------------------------------------------------------------------------------------------------

行者::行者(std::string name, double 生命, float 身体半径) : eng::MovingBody(std::move(name)) {
  血量 = 生命;
  碰撞体 = make_child<eng::CollisionBody>("碰撞体");
  碰撞体->shape = eng::Shape2D::circle(身体半径);
}

void 行者::ready() {
  if (寻路) 寻路->map = 导航地图();
  blocked = 地面阻挡;
  set_process(true);
}

void 行者::take_damage(double amount) {
  if (已离世_) return;
  血量 -= amount;
  if (血量 <= 0) 离开世界();
}

eng::Task<bool> 行者::take_damage(double value, eng::Node*) {
  take_damage(value);
  co_return !已离世_;
}

// Stops processing and switches off the collision body here, not leaving either to queue_free.
void 行者::离开世界() {
  if (已离世_) return;
  已离世_ = true;
  velocity = {};
  set_process(false);
  碰撞体->enabled = false;
  queue_free();
}

Vec2 行者::走向(Vec2 goal, float speed, double dt) {
  // Tried again here because the map may not have been ready when ready() ran.
  if (寻路 && !寻路->map) 寻路->map = 导航地图();
  Vec2 next = goal;
  if (寻路) {
    寻路->set_target_position(goal);
    next = 寻路->get_next_path_position();
  }
  velocity = global_position().direction_to(next) * speed;
  move_and_slide(dt);
  return next;
}

// ---- 靶子 ----------------------------------------------------------------------------------------------------

靶子::靶子(std::string name, double 生命, int64_t 给出修为) : eng::Node2D(name) {
  角色名 = std::move(name);
  血量 = 生命;
  修为 = 给出修为;
  make_child<eng::CollisionBody>("碰撞体")->shape = eng::Shape2D::circle(6);
}

void 靶子::shown_fields(eng::FieldArchive& ar) {
  ar.field("血量", 血量);
  ar.field("修为", 修为);
  ar.field("受击次数", 受击次数);
}

eng::Task<bool> 靶子::take_damage(double value, eng::Node*) {
  if (血量 <= 0) co_return false;
  ++受击次数;
  血量 -= value;
  if (血量 > 0) co_return true;
  // Walks a copy, since remove_from_group changes the list being walked. Once out of its groups,
  // the target is no longer found by a search through them.
  for (eng::GroupId g : std::vector<eng::GroupId>(groups())) remove_from_group(g);
  queue_free();
  co_return false;
}

}  // namespace game::原型
