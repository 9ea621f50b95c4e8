// 受损建筑: what every standing building of the world does when it is struck, shared by the sect main
// buildings, their workshops and the beast nests.
//
// A hit lowers the health, plays the hit sound, leaves a floating number, shakes the building and
// lights its fires by thresholds. The hit that takes the health to 0 or below starts the vanishing:
// the vanish clip plays while the world runs on, then the building leaves a chest where it stood,
// leaves the spatial grid and is freed; that hit answers false only once all this is done. A building
// that is vanishing answers every later hit false at once and does nothing else, so it vanishes once,
// leaves one chest and is mourned once.
//
// The shake swings about the place where the building rests, fixed when it is placed, founded or
// reloaded, so that a stream of hits never walks it away from its grid cell, its spacing and the spot
// where its chest will stand.
//
// A building saved while vanishing comes back with its health at 0 or below and vanishes again when it
// has started up (its owner calls 若已倒下则继续消失 at the end of its reload).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/animation.h"
#include "engine/area.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/task.h"
#include "engine/tween.h"
#include "game/world/contracts.h"

namespace game {

class 音频播放器;

// How one kind of building takes its wounds.
struct 受损设定 {
  double 满血 = 200;                                  // full health: at exactly this no fire burns
  std::array<double, 5> 火焰阈值{200, 150, 120, 60, 30};  // fire i shows while the health is below it
  float 飘字高度 = 22;                                // the number rises from this far above the origin
  std::string_view 消失片段 = "消失动画";             // the clip of 建筑消失动画
  double 消失时长 = 0.8;                              // its length
  bool 有受击音效 = true;                             // the nest is struck in silence
  bool 受击必更新火焰 = false;                        // the nest sets its fires on every hit, the others below full
};

class 受损建筑 : public eng::Node2D, public Damageable {
 public:
  受损建筑(std::string name, const 受损设定& 设定);
  ~受损建筑() override;

  const 受损设定& 受损参数() const { return *设定_; }

  // The parts of the wounded look, made by 搭建受损部件 (names as the prefabs call them).
  struct 受损节点 {
    eng::Node2D* 建筑受损图包 = nullptr;             // the damage layer; its fires 火, 火2 ... 火5
    std::array<eng::AnimatedSprite2D*, 5> 火{};
    eng::AnimationPlayer* 建筑受损动画 = nullptr;    // "建筑着火"
    eng::AnimationPlayer* 建筑消失动画 = nullptr;    // the vanish clip
    eng::CollisionBody* 碰撞体 = nullptr;           // what blasts, bolts and hazards overlap
    音频播放器* 受击音效 = nullptr;
  };
  受损节点 受损;

  // ---- the place it rests at (plain)
  // The current position becomes the rest of the shake and the chest's place.
  void 定下静止位置();
  eng::Vec2 静止位置() const { return 静止已定_ ? 静止位置_ : position; }
  eng::Vec2 静止世界位置() const { return global_position() + (静止位置() - position); }

  // ---- the damage contract
  // One hit of `value`; `attacker` is not read.
  eng::Task<bool> take_damage(double value, eng::Node* attacker) final;
  bool 正在消失() const { return 正在消失_; }  // plain: from the destroying hit (or check) until freed
  int 颤抖次数() const { return 颤抖次数_; }   // shakes started so far (plain; read by tests)

  // ---- the steps of a hit, also called on their own
  void 更新火焰();    // the fires from the current health
  void 颤抖效果();    // the shake, about the rest position
  // Starts the vanishing unless it runs already; `先颤抖` shakes first (a workshop whose hall is gone).
  void 开始消失(bool 先颤抖);
  // At the end of a reload: a building saved while it vanished (health 0 or below) vanishes again.
  void 若已倒下则继续消失();

 protected:
  // Builds the damage layer with its five fires over a picture of `体积` whose top-left lies at
  // -`原点`, the two clip players, the collision body under the root and the hit sound.
  void 搭建受损部件(eng::Vec2 原点, eng::Vec2 体积);

  // Hooks of the kinds: after the floating number (the hall writes its chronicle line), and after the
  // vanish clip, before the chest (the hall tells every sect of its fall).
  virtual void 受击记录() {}
  virtual void 倒塌通知() {}

 private:
  eng::Task<> 消失流程(bool 先颤抖);
  void 显示伤害飘字(double value);
  void 留下宝箱();

  const 受损设定* 设定_;
  bool 正在消失_ = false;
  bool 静止已定_ = false;
  eng::Vec2 静止位置_;
  eng::Ref<eng::Tween> 当前击退tween_;
  int 颤抖次数_ = 0;
};

}  // namespace game
