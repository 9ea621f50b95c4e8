// `地图`: the prototype map painter. One piece of map in one of three looks (草地, 山地, 蓝色), chosen
// beforehand on one of its three buttons: when the pointer enters the piece while "zuo_jian" is held,
// the piece shows the chosen look alone. The mountain look carries a damage range that hurts the
// members of "蓝敌人" for 500 on every tick of its timer.
//
// The piece's hover region is an area that reports the pointer (the world-space counterpart of a
// hover control); its three buttons sit in screen space at the top left.
#pragma once
#include "engine/area.h"
#include "engine/timer.h"
#include "engine/ui/button.h"
#include "game/prototypes/common.h"

namespace game::原型 {

class 地图 : public eng::Node2D {
 public:
  地图();

  // ---- scene parts
  eng::Node2D* 草地 = nullptr;
  eng::Node2D* 山地 = nullptr;
  eng::Node2D* 蓝色 = nullptr;
  eng::Area2D* 山体范围 = nullptr;  // under 山地; its switch is `monitoring`
  eng::Area2D* control = nullptr;   // the hover region
  eng::Button* 选择山地按钮 = nullptr;
  eng::Button* 选择草地按钮 = nullptr;
  eng::Button* 选择蓝色按钮 = nullptr;
  eng::Timer* 山体定时 = nullptr;
  static constexpr double k山体周期 = 1.0;
  static constexpr double k山体伤害 = 500;
  static constexpr float k边长 = 64;

  // ---- record (plain)
  bool 选择山地 = false, 选择草地 = false, 选择蓝色 = false;

  void ready() override;
  void shown_fields(eng::FieldArchive& ar) override;
  void _on_选择山地_button_down() { 选择(true, false, false); }
  void _on_选择草地_button_down() { 选择(false, true, false); }
  void _on_选择蓝色_button_down() { 选择(false, false, true); }
  void _on_control_mouse_entered();
  void _on_山体定时_timeout() { 检测进入山体(); }
  void 检测进入山体();

 private:
  void 选择(bool 山, bool 草, bool 蓝);
  void 只显示(eng::Node2D* look);
};

}  // namespace game::原型
