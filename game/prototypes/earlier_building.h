// `建筑2号`: the earlier sect sub-building. A body with 100 health that shows up to five fires as its
// health falls, shakes when hit, heals 10 on a timer while below 100, plays a click clip when pressed
// and, when destroyed, vanishes and leaves one building chest. It belongs to no faction: no faction
// fields, flag, name or grid entry, and it outlives its sect. Nothing is saved: a reloaded one starts
// up again from its build clip.
//
// It is registered under a key of its own; the live workshop of the second kind is another building.
#pragma once
#include <array>

#include "engine/animation.h"
#include "engine/archive.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/timer.h"
#include "engine/tween.h"
#include "game/world/contracts.h"

namespace game {
class 点击框;
}

namespace game::原型 {

class 建筑2号 : public eng::Node2D, public Damageable {
 public:
  建筑2号();

  // ---- scene parts, all under 建筑1号
  eng::Node2D* 建筑1号 = nullptr;
  std::array<eng::CanvasItem*, 5> 火焰{};           // 建筑图包/建筑受损/火, 火2 ... 火5
  eng::AnimationPlayer* 建筑受损动画 = nullptr;      // "建筑着火"
  eng::AnimationPlayer* 建筑消失动画 = nullptr;      // "建筑消失"
  eng::AnimationPlayer* 建筑动画 = nullptr;          // "建造建筑", "植物生长"
  eng::AnimationPlayer* 建筑点击动画 = nullptr;      // "点击动画"
  eng::CanvasItem* 屋顶 = nullptr;                   // 建筑图包/建筑/01
  eng::Timer* 建筑回血 = nullptr;
  game::点击框* 点击框 = nullptr;
  static constexpr double k回血周期 = 3.0;
  static constexpr double k颤抖每段 = 0.05;
  static constexpr float k颤抖幅度 = 3;
  static constexpr int k颤抖次数 = 4;
  // The health below which each fire shows: 火 below 100 ... 火5 below 20.
  static constexpr std::array<double, 5> k火焰界限 = {100, 80, 60, 40, 20};

  // ---- record (血量 100, 总灵石 100, 修为 100 from the contract; 角色名 stays empty)
  eng::Vec2 尺寸{20, 20};   // nothing reads it
  bool 已初始化 = false;    // set once the start-up has run
  eng::Vec2 静止位置;        // where it stands; every shake is about this point

  void ready() override;
  void shown_fields(eng::FieldArchive& ar) override;
  eng::Task<bool> take_damage(double value, eng::Node* attacker) override;  // the attacker is not read
  void 增加血量();
  void _on_建筑回血_timeout() { 增加血量(); }
  void _on_点击框_button_down();
  void 颤抖效果();
  void 更新火焰();

  bool 正在消失() const { return 正在消失_; }
  int 颤抖次数() const { return 颤抖次数_; }
  int 点击次数() const { return 点击次数_; }

 private:
  eng::Task<> 启动流程();
  eng::Task<> 消失();
  bool 正在消失_ = false, 已离开_ = false;
  int 颤抖次数_ = 0, 点击次数_ = 0;
  eng::Ref<eng::Tween> 颤抖tween_;
};

}  // namespace game::原型
