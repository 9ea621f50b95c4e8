// What the earlier scenes share: the paint action, meeting the live world's objects (their collision
// bodies and their damage contract), the ground that blocks a moving body, clips without tracks, and
// `行者`, the moving body with health, a navigation agent and a collision body of its own.
//
// Index
//   1. The paint action "zuo_jian"
//   2. Meeting live objects
//   3. Clips and console texts
//   4. 行者: the moving prototypes' body
//   5. 靶子: a stand-in target for the bare scenes
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"
#include "engine/archive.h"
#include "engine/area.h"
#include "engine/body.h"
#include "engine/navigation_agent.h"
#include "engine/task.h"
#include "engine/tree.h"
#include "game/world/contracts.h"

namespace game::原型 {

// ---- 1. the paint action ------------------------------------------------------------------------------
inline constexpr std::string_view k左键动作 = "zuo_jian";
// Binds "zuo_jian" to the left button of the tree (once is enough; again changes nothing).
void 绑定左键动作(eng::SceneTree& tree);

// ---- 2. live objects ----------------------------------------------------------------------------------
// The collision body of a world object: the object itself when it is one, else the first body directly
// under its root (where cultivators and monsters keep theirs); nullptr when it has none.
eng::CollisionBody* 碰撞体之(eng::Node* n);
// Whether the object's body overlaps the area where both stand now.
bool 身体在区域内(const eng::Area2D& area, eng::Node* n);
// A hit through the live contract (a value and an attacker). An object that cannot be damaged is
// skipped: false, and nothing happens.
bool 造成伤害(eng::Node* victim, double value, eng::Node* attacker);
// The world's navigation map once it is baked, else nullptr (the agents then walk straight).
eng::NavigationMap* 导航地图();
// The ground a moving body cannot enter: what walkers cannot walk on, and everything off the map.
bool 地面阻挡(eng::Vec2 world);
eng::Vec2 全局位置(eng::Node* n);  // (0, 0) for a node that is not placed in the world

// ---- 3. clips and texts -------------------------------------------------------------------------------
// Adds clips without tracks (their end is all that matters) of the given length.
void 加空片段(eng::AnimationPlayer& p, std::initializer_list<std::string_view> names, double length, bool loop = false);
// Waits until the player reports the end of `clip` (any number of other ends may come first).
eng::Task<> 等待片段结束(eng::AnimationPlayer& p, std::string clip);
// "(x, y)", as the console shows a vector.
std::string 向量文本(eng::Vec2 v);
// The heading of a direction in degrees, from 0 up to 360, with y growing downward.
float 朝向角度(eng::Vec2 dir);

// ---- 4. 行者 ----------------------------------------------------------------------------------------------
// A moving body with health that leaves the world at once when its health is spent. It takes a hit of
// one argument, as the earlier scenes strike each other, and answers the live two-argument contract
// the same way (the attacker is not looked at), so a live blast that lands on it does it harm too.
class 行者 : public eng::MovingBody, public Damageable {
 public:
  行者(std::string name, double 生命, float 身体半径 = 6);

  eng::NavigationAgent* 寻路 = nullptr;   // named by the scene
  eng::CollisionBody* 碰撞体 = nullptr;

  void ready() override;
  void take_damage(double amount);
  eng::Task<bool> take_damage(double value, eng::Node* attacker) override;
  void 离开世界();
  bool 已离世() const { return 已离世_; }

  // One step toward `goal` along the navigation map: the agent's target becomes `goal`, the velocity
  // points at the next waypoint with `speed`, and the body moves, sliding. Returns the waypoint.
  eng::Vec2 走向(eng::Vec2 goal, float speed, double dt);

 private:
  bool 已离世_ = false;
};

// ---- 5. 靶子 ----------------------------------------------------------------------------------------------
// A stand-in for the live objects an earlier scene hunts, for its bare scene: a named body with 血量
// and 修为 that takes the live two-argument hit and leaves the world at 0 health.
class 靶子 : public eng::Node2D, public Damageable {
 public:
  explicit 靶子(std::string name = "靶子", double 生命 = 100, int64_t 给出修为 = 40);
  eng::Task<bool> take_damage(double value, eng::Node* attacker) override;
  void shown_fields(eng::FieldArchive& ar) override;
  int 受击次数 = 0;
};

}  // namespace game::原型
