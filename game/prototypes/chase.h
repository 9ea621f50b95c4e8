// The chase-and-strike scheme of the earlier fighters, and the blue-side chaser that is nothing more.
//
// `追击体` stands still until some member of its target group is inside its chase area; it then closes
// on the member nearest to it (in a straight line, whether inside the area or not) along the
// navigation map, stops at `到达目标附近`, and on every tick of its strike timer hits that member if it
// overlaps its strike reach, or else drops it and picks again on the next frame. The stand-alone evil
// cultivator (evil_prototype.h) adds its own walk, clips and rewards through the hooks.
//
// `蓝方脚本`, the blue-side chaser: hunts the members of "一号势力单位" for 10 a strike and leaves the
// world when its 50 health are spent. Its scene puts it into "蓝敌人", the group the prototype map
// painter's mountain hurts.
#pragma once
#include <string>
#include <string_view>

#include "engine/timer.h"
#include "game/prototypes/common.h"

namespace game::原型 {

class 追击体 : public 行者 {
 public:
  追击体(std::string name, std::string_view 目标组, double 生命, float speed, float 到达目标附近, double 攻击力);

  // ---- scene parts (named by each scene)
  eng::Area2D* 追击范围 = nullptr;  // the chase area
  eng::Area2D* 出击范围 = nullptr;  // the strike reach
  eng::Timer* 出击定时 = nullptr;   // the strike tick

  // ---- record (plain: nothing is saved)
  float speed;                     // units per second
  float 到达目标附近;              // the chase stops this close to the target
  double 攻击力;                   // damage per strike
  bool 停留寻路范围 = false;        // some member of the target group overlaps the chase area
  eng::Ref<eng::Node> 最近敌人;     // the current target

  const std::string& 目标组() const { return 目标组_; }

  void shown_fields(eng::FieldArchive& ar) override;
  // Sets the chase flag: whether any member of the target group overlaps the chase area now.
  void check_enemies_in_range();
  enum class 追击结果 { 无目标, 未追击, 追近, 到达 };
  // One frame of the chase: the chase check, the target (the nearest member), the approach.
  追击结果 追击一步(double dt);
  // The strike tick.
  void _on_timer_timeout();

 protected:
  virtual void 追近时(eng::Vec2 路点) {}
  virtual void 到达时() {}
  // After a hit on the target; its health as it was before the hit.
  virtual void 击中后(eng::Node* 目标, double 击前血量) {}
  eng::Node* 最近成员() const;

 private:
  std::string 目标组_;
  eng::GroupId 目标组id_;
};

class 蓝方脚本 : public 追击体 {
 public:
  蓝方脚本();
  double& 蓝方血量 = 血量;                 // health (the contract's own field)
  eng::Area2D*& 蓝方寻路范围 = 追击范围;   // `检测`
  eng::Area2D*& 蓝方攻击范围 = 出击范围;   // `攻击`
  static constexpr double k出击周期 = 1.0;
  void process(double dt) override { 追击一步(dt); }
};

}  // namespace game::原型
