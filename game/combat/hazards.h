// The one-shot hazards the player drops from the toolbar, and the self-destruct blast a dying golden
// core leaves behind. They hurt whatever can be hit, have no firing unit and report no kills.
//
// Index
//   1. 危险物       what they share: 攻击力 and 排除分组 (saved), the overlap area, the one hit
//   2. 爆发危险     burst hazards: 旱雷, 阴雷子, 鬼火, 炸弹, 陨星, 自爆金丹 — one burst at the first touch
//   3. 火焰, 毒雾   pollers: hit everything inside at a fixed interval while their clip plays
//   4. 新罡风       the gale: drifts to random nearby points and hits what it touches
//   5. 劫云, 劫云闪电  the tribulation cloud: drifts in legs, drops lightning strikes, can be destroyed
//
// A placed hazard is marked dynamic and saved; after a load it starts afresh: clip, polling, movement
// and the cloud's timers begin again, and only 攻击力 and 排除分组 carry over.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/combat/combat_object.h"

namespace game {

// ---- 1. 危险物 ----------------------------------------------------------------------------------------

class 危险物 : public eng::Node2D, public CombatObject {
 public:
  // `player_path`: where the member keeps its clip player ("动画", "动画根节点/旱雷动画" ...).
  危险物(std::string name, double 攻击力, float 触及半径, double 消失时长, std::string_view player_path);

  eng::AnimationPlayer* 动画 = nullptr;
  eng::Area2D* 碰撞区域 = nullptr;
  eng::Timer* 爆炸后消失 = nullptr;

  void saved_fields(eng::FieldArchive& ar) override;
  void ready() override;
  void _on_爆炸后消失_timeout() { queue_free(); }

  bool 被排除(const eng::Node& v) const;
  // The hit of one body: its parent is the victim; spared by 排除分组; the answer is not awaited.
  void 伤害(eng::Node* body);
  // Hits every body overlapping the area as of the last world step, each once.
  void 伤害所有重叠();

 protected:
  virtual void _on_碰撞区域_body_entered(eng::Node* body) {}
  // The pollers' loop: every `interval` seconds, while the clip plays, hits all that overlaps.
  eng::Task<> 轮询伤害(double interval);

 private:
  排除组表 排除组_;
};

// ---- 2. burst hazards -------------------------------------------------------------------------------

enum class 爆发种类 : uint8_t { 旱雷, 阴雷子, 鬼火, 炸弹, 陨星, 自爆金丹 };
inline constexpr int k爆发种类数 = 6;

class 爆发危险 : public 危险物 {
 public:
  explicit 爆发危险(爆发种类 k);

  爆发种类 种类;
  std::string 片段名;     // the clip played at start-up
  bool 已爆发 = false;    // plain: a loaded one waits for its first touch again

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override;
};

// Damage of each member: 旱雷 60, 阴雷子 40, 鬼火 25, 炸弹 45, 陨星 50, 自爆金丹 50.
double 爆发伤害(爆发种类 k);

// ---- 3. pollers --------------------------------------------------------------------------------------

class 火焰 : public 危险物 {
 public:
  火焰();
  static constexpr double 轮询间隔 = 0.5;
  static constexpr double 燃烧时长 = 5.0;  // "攻击": polling goes on while it plays

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override { 伤害(body); }  // 处理新敌人
};

class 毒雾 : public 危险物 {
 public:
  毒雾();
  static constexpr double 轮询间隔 = 0.2;
  static constexpr double 弥漫时长 = 5.0;  // "毒雾"

  bool 已开始轮询 = false;  // plain: the first entry starts the one polling loop

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override;
};

// ---- 4. 新罡风 ---------------------------------------------------------------------------------------

class 新罡风 : public 危险物 {
 public:
  新罡风();
  static constexpr float 移动速度 = 20;
  static constexpr double 空闲上限 = 5.0;  // seconds without reaching a target before a new one
  static constexpr float 到达距离 = 10;
  static constexpr float 最近目标 = 50, 最远目标 = 100;
  // The box its targets are kept in; wider than the map on the left, right and top.
  static constexpr float 目标最左 = -1281, 目标最右 = 3765, 目标最上 = -1394, 目标最下 = 1394;

  std::optional<eng::Vec2> 目标点;  // plain: none at start
  double 空闲时间 = 0;                // the idle clock
  eng::Vec2 velocity;
  eng::AnimationPlayer* 放置动画 = nullptr;

  void ready() override;
  void process(double dt) override;
  // Draws a point 50 to 100 away in any direction, kept in the box; resets the idle clock.
  void 选择新目标();

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override { 伤害(body); }  // 处理新敌人

 private:
  // Moves by `motion`, sliding along the peaks and large trees that block it.
  void 移动并滑动(eng::Vec2 motion);
  bool 目标待换_ = false;
};

// Moves `body` by `motion` as a body that slides along what blocks it: the peaks, the high peaks and
// the large trees (a body already inside them moves freely). The gale and the insect move so.
void 滑动移动(eng::Node2D& body, eng::Vec2 motion);

// ---- 5. 劫云 -----------------------------------------------------------------------------------------

// The tribulation cloud: a Damageable of its own (`角色名` "劫云", no stones), with a body under its
// root so that blasts and hazards can land on it. It joins no group and never enters the grid.
class 劫云 : public eng::Node2D, public Damageable {
 public:
  劫云();
  static constexpr float 移动速度 = 20;
  static constexpr float 停下距离 = 5;
  static constexpr float 最近目标 = 50, 最远目标 = 200;
  static constexpr double 一程时长 = 3.0;   // 随机移动计时器
  static constexpr double 间隔时长 = 3.0;   // 移动间隔计时器
  static constexpr double 打击周期 = 2.5;   // 定时伤害
  static constexpr double 存在时长 = 30.0;  // 自动消失
  static constexpr double 两击间隔 = 0.2;
  static constexpr eng::Vec2 第一击位置{-7.f, -25.f}, 第二击位置{1.5f, -25.f};

  eng::Vec2 目标点;
  bool 正在移动 = false;
  eng::AnimationPlayer* 劫云动画 = nullptr;
  eng::Timer* 定时伤害 = nullptr;
  eng::Timer* 自动消失 = nullptr;
  eng::Timer* 随机移动计时器 = nullptr;  // made at start-up, added first
  eng::Timer* 移动间隔计时器 = nullptr;  // made at start-up, added second

  void ready() override;
  void process(double dt) override;
  eng::Task<bool> take_damage(double value, eng::Node* attacker) override;

  void 开始一程();
  void _on_随机移动计时器_timeout();
  void _on_移动间隔计时器_timeout();
  void _on_定时伤害_timeout();

 private:
  eng::Task<> 落雷();
  // Both leg timers can end in one frame; the leg's handler must run first (it was added first), so
  // their time-outs are noted and handled in that order in the cloud's own step.
  bool 一程到时_ = false, 间隔到时_ = false;
};

// One lightning strike of the cloud: lands at its own position, hits what stands there once, and goes
// with its clip.
class 劫云闪电 : public 危险物 {
 public:
  劫云闪电();
  static constexpr double 落雷伤害 = 30;
  static constexpr double 命中窗口 = 0.1;  // bodies found this soon after it lands are struck

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override;

 private:
  double 落下时刻_ = 0;
};

}  // namespace game
