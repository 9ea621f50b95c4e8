// How the world's objects meet a cultivator, and how a cultivator meets them: the few promises that
// hold between units, combat objects, the panels and the rest of the world.
//
// Index
//   1. Damageable      everything that can be hit (cultivators, monsters, buildings, nests, pickups)
//   2. CombatObject    what a blast, projectile or hazard carries, and its kill report
//   3. 伤害飘字字段     the floating damage number's settings
//   4. Sinks           the ranking, the news banner and the detail-mode pass, as a unit calls them
//   5. World timers    the main scene's timers, their periods, and the hooks of the UI layer and the spawner
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/signal.h"
#include "engine/task.h"

namespace game {

// ---- 1. Damageable ---------------------------------------------------------------------------------
// The victim of a hit is the parent of the collision body a blast overlaps, so every damageable object
// keeps its body directly under its own root. Its fields are the ones a hit reads: the name (empty for
// a pickup), the purse and the cultivation that a kill report carries, the health, and the collision
// rectangle that keeps walkers apart (empty, and so never in the way, for things that stand still).
class Damageable {
 public:
  virtual ~Damageable() = default;

  std::string 角色名;       // "" marks a pickup
  int64_t 总灵石 = 0;       // paid out in part to whoever fells it
  int64_t 修为 = 0;         // reported instead by the stationary group blasts
  double 血量 = 0;          // at 0 or below the object is dead (or dying)
  eng::Rect2 碰撞矩形;      // an empty rectangle never overlaps anything

  // Lowers 血量 by `value` with no reduction. Answers true while the object still lives; false at
  // once for one already dead, and for the killing hit only after its death (or vanish) clip.
  virtual eng::Task<bool> take_damage(double value, eng::Node* attacker) = 0;

  // Whether the object stands in Lan's running count now: a living cultivator or monster that its
  // death has not counted out yet. A load recounts the world by it.
  virtual bool 计入全局单位数量() const { return false; }
};

// Whether two collision rectangles overlap: touching edges do not, and an empty rectangle never does.
inline bool 碰撞矩形重叠(const eng::Rect2& a, const eng::Rect2& b) {
  if (a.size.x <= 0 || a.size.y <= 0 || b.size.x <= 0 || b.size.y <= 0) return false;
  return a.intersects(b);
}

// ---- 2. CombatObject -------------------------------------------------------------------------------
// The fields a caster (or the spawner, for a hazard) fills before the object enters the world.
class CombatObject {
 public:
  virtual ~CombatObject() = default;

  double 攻击力 = 0;                   // damage of each hit
  std::vector<std::string> 排除分组;   // a victim in any of these groups is spared
  eng::Ref<eng::Node> 发射单位;        // the caster, which listens to the kill report; none for hazards
  eng::Vec2 direction;                 // unit vector of travel; (0, 0) stays where it was placed

  // The kill report: sent when this object's hit brought a living victim to 0 health or below, with
  // the victim's name ("" for a pickup) and its 总灵石 (its 修为 for the stationary group blasts).
  eng::Signal<const std::string&, int64_t> 敌人被击败;
};

// ---- 3. The floating damage number ---------------------------------------------------------------
// Settings of the short-lived number a hit leaves above its victim.
class 伤害飘字字段 {
 public:
  virtual ~伤害飘字字段() = default;
  double 伤害数值 = 0;
  eng::Vec2 速度;
  eng::Vec2 重力;
  float 质量 = 0;
};

// ---- 4. Sinks ------------------------------------------------------------------------------------
// The ranking's entry: the first member of group "UI信息" takes [name, sect name, combat power].
class 排行接收者 {
 public:
  virtual ~排行接收者() = default;
  virtual void 接收单位信息数组(const std::string& 角色名, const std::string& 当前门派, double 单位战斗力) = 0;
};

// The world news banner of the main scene (the first member of group "主场景").
class 大事提醒接收者 {
 public:
  virtual ~大事提醒接收者() = default;
  virtual void 播放游戏大事提醒(std::string_view 内容) = 0;
};

// What the level-of-detail pass calls on every member of "全局单位" that can change its detail.
class LOD接收者 {
 public:
  virtual ~LOD接收者() = default;
  virtual void 设置LOD模式(std::string_view 模式) = 0;
};

// ---- 5. World timers ------------------------------------------------------------------------------
// The world timers under 定时器, and their periods (seconds). Only the year's rhythm matters to the
// players' sense of time; the others keep the sky lively and the save fresh.
inline constexpr const char* k世界定时器[5] = {"时间定时", "生成祥云定时", "最强修士小报定时", "飞鸟定时", "自动保存定时"};
inline constexpr double k世界定时周期[5] = {30.0, 45.0, 90.0, 20.0, 180.0};

// What the world timers ask of the UI layer and the spawner.
// The year tick: the UI layer refreshes the ranking, adds a year and shows it.
class 时间定时接收者 {
 public:
  virtual ~时间定时接收者() = default;
  virtual void _on_时间定时_timeout() = 0;
};
// The strongest-cultivator message in the hint box.
class 最强修士小报接收者 {
 public:
  virtual ~最强修士小报接收者() = default;
  virtual void _on_最强修士小报定时_timeout() = 0;
};
// The spawner sends one bird across the map.
class 飞鸟定时接收者 {
 public:
  virtual ~飞鸟定时接收者() = default;
  virtual void _on_飞鸟定时_timeout() = 0;
};

}  // namespace game
