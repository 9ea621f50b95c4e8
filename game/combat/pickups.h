// Pickups and chests: small things that stand in the world to be broken. The chest "天降机缘" the
// player places pays spirit stones; the building chest "宗门建筑" is what a fallen sect building or
// beast nest leaves behind; the ore and the pill are nameless and carry the gifts (pills, manuals,
// ores, meteoric iron, the treasure from the sky), whose effect the breaker's fortune decides.
//
// Index
//   1. 拾取物种类 and the prefab keys
//   2. 拾取物: the record, start-up, the hit, the ore's shake, the building chest's two timers
//   3. Registration
//
// A pickup's answer to the hit that spends it comes after its vanish clip, so whoever waits for it
// (a cultivator's shot) hears of the kill then; a second hit meanwhile is ignored, so a pickup
// rewards its breaker once. Only 已初始化 is saved: a reloaded pickup stands whole again, and joins
// its groups and the grid again in its start-up. The item groups (宝箱, 筑基丹, 陨铁, 天降法宝 ...)
// come with the prefab.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "art/sprites.h"
#include "engine/animation.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/timer.h"
#include "engine/tween.h"
#include "game/world/contracts.h"

namespace game {

// ---- 1. kinds and prefabs ---------------------------------------------------------------------------------
enum class 拾取物种类 : uint8_t {
  宝箱,      // "天降机缘": 10 health, pays 400 / 4 to its breaker
  建筑宝箱,  // "宗门建筑": 10 health, pays 200 / 4; goes by itself after a while
  矿石,      // nameless, 50 health, shakes on every hit
  筑基丹,    // nameless, 10 health, idles after its placement clip
};

inline constexpr std::string_view k灵石宝箱预制 = "已完成人物/杂项单位/灵石宝箱";
inline constexpr std::string_view k建筑宝箱预制 = "已完成人物/杂项单位/建筑宝箱";
inline constexpr std::string_view k筑基丹预制 = "已完成人物/杂项单位/筑基丹";
inline constexpr std::string_view k聚气丹预制 = "已完成人物/杂项单位/聚气丹";
inline constexpr std::string_view k破阶丹预制 = "已完成人物/杂项单位/破阶丹";
inline constexpr std::string_view k天外陨铁预制 = "已完成人物/杂项单位/天外陨铁";
inline constexpr std::string_view k生生造化功预制 = "已完成人物/杂项单位/生生造化功";
inline constexpr std::string_view k万象金身预制 = "已完成人物/杂项单位/万象金身";
inline constexpr std::string_view k流光遁术预制 = "已完成人物/杂项单位/流光遁术";
inline constexpr std::string_view k洗髓经预制 = "已完成人物/杂项单位/洗髓经";
inline constexpr std::string_view k庚金矿预制 = "已完成人物/杂项单位/庚金矿";
inline constexpr std::string_view k玄铁矿预制 = "已完成人物/杂项单位/玄铁矿";
inline constexpr std::string_view k天降灵宝预制 = "已完成人物/杂项单位/天降灵宝场景";

// ---- 2. the pickup ------------------------------------------------------------------------------------------
class 拾取物 : public eng::Node2D, public Damageable {
 public:
  拾取物(拾取物种类 种类, art::Item 图, std::string name);

  const 拾取物种类 种类;

  // ---- record
  bool 已初始化 = false;   // saved: the first start-up has been
  eng::Vec2 尺寸{2, 2};    // the damageable contract's size; 碰撞矩形 stays empty, so no walker steers round it
  // 角色名, 血量, 总灵石, 修为 (Damageable): plain, the kind's values, whole again after a load.

  // ---- scene parts
  eng::AnimationPlayer* 宝箱 = nullptr;  // under 宝箱动画: 放置宝箱, 开启宝箱 / 宝箱消失, 筑基丹待机
  eng::Timer* 自动消失 = nullptr;        // building chest only
  eng::Timer* 更新位置 = nullptr;        // building chest only
  static constexpr double k自动消失周期 = 60.0;
  static constexpr double k更新位置周期 = 1.0;

  void ready() override;
  void saved_fields(eng::FieldArchive& ar) override;
  eng::Task<bool> take_damage(double value, eng::Node* attacker) override;

  // The ore's shake: four times left and right about where it stood when hit, 0.6 s in all.
  void 颤抖效果();
  void _on_自动消失_timeout();
  void _on_更新位置_timeout();

  // The vanish clip of the kind ("开启宝箱" for both chests, "宝箱消失" for the ore and the pill).
  std::string_view 消失动画() const;
  bool 在网格中() const { return 在网格中_; }
  int 颤抖次数() const { return 颤抖次数_; }  // shakes started (for the checks)

 private:
  eng::Task<> 启动流程();
  eng::Task<> 播放并等待(std::string clip);
  void 进入网格();
  void 离开网格();
  void 搭建场景(art::Item 图);

  bool 在网格中_ = false;
  int 颤抖次数_ = 0;
  eng::Vec2 颤抖起点_;
  eng::Ref<eng::Tween> 颤抖tween_;
};

// The shake of a struck ore or building: four times 2 left and 2 right of `start` and back, 0.05 s a
// move with sine easing (0.6 s in all). The tween belongs to `目标`.
eng::Tween& 左右颤抖(eng::Node2D& 目标, eng::Vec2 start);

// ---- 3. registration ---------------------------------------------------------------------------------------
// Registers the chest, the building chest and every gift under the keys of the spawn table; gifts with
// the ore's behaviour: 玄铁矿, 庚金矿, 天外陨铁; every other gift has the pill's.
void 注册拾取物预制体();

}  // namespace game
