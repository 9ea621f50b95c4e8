/*
 * Builds a map tile with three stacked looks and swaps between them as the pointer enters. A
 * button press only records the choice through 选择; the tile itself changes on the next
 * mouse_entered with the bound action held. The `monitoring` flag of 山体范围 carries that result to
 * the timer, whose tick does nothing while the flag is off. After ready() no look shows and the
 * range is off.
 */
#include "game/prototypes/map_painter.h"

#include "game/prototypes/console.h"

namespace game::原型 {

地图::地图() : eng::Node2D("地图") {
  草地 = make_child<eng::Node2D>("草地");
  山地 = make_child<eng::Node2D>("山地");
  蓝色 = make_child<eng::Node2D>("蓝色");
  山体范围 = 山地->make_child<eng::Area2D>("山体范围");
  山体范围->shape = eng::Shape2D::rect({k边长, k边长});
  control = make_child<eng::Area2D>("control");
  control->shape = eng::Shape2D::rect({k边长, k边长});
  control->input_pickable = true;
  control->monitoring = false;
  control->monitorable = false;
  control->mouse_entered.connect(this, [this] { _on_control_mouse_entered(); });
  auto button = [&](const char* name, float y, void (地图::*handler)()) {
    auto* b = make_child<eng::Button>(name, name);
    b->rect = {8, y, 96, 28};
    // Copies `handler` into the slot, because the slot is called long after this constructor's
    // locals are gone.
    b->button_down.connect(this, [this, handler] { (this->*handler)(); });
    return b;
  };
  选择山地按钮 = button("选择山地", 8, &地图::_on_选择山地_button_down);
  选择草地按钮 = button("选择草地", 40, &地图::_on_选择草地_button_down);
  选择蓝色按钮 = button("选择蓝色", 72, &地图::_on_选择蓝色_button_down);
  山体定时 = make_child<eng::Timer>("山体定时", k山体周期, false, true);
  山体定时->timeout.connect(this, [this] { _on_山体定时_timeout(); });
}

void 地图::ready() {
  绑定左键动作(*tree());
  for (eng::Node2D* look : {草地, 山地, 蓝色}) look->visible = false;
  山体范围->monitoring = false;
}

void 地图::shown_fields(eng::FieldArchive& ar) {
  ar.field("选择山地", 选择山地);
  ar.field("选择草地", 选择草地);
  ar.field("选择蓝色", 选择蓝色);
  ar.field("山体范围开启", 山体范围->monitoring);
}

void 地图::选择(bool 山, bool 草, bool 蓝) {
  选择山地 = 山;
  选择草地 = 草;
  选择蓝色 = 蓝;
}

void 地图::只显示(eng::Node2D* look) {
  for (eng::Node2D* l : {草地, 山地, 蓝色}) l->visible = l == look;
}

void 地图::_on_control_mouse_entered() {
  // Tested only at the moment of entry: pressing the button while already inside changes nothing
  // until the pointer leaves and comes back.
  if (!tree()->actions().is_pressed(k左键动作)) return;
  控制台输出("jghj");
  if (选择山地) {
    只显示(山地);
    山体范围->monitoring = true;
  } else if (选择草地) {
    只显示(草地);
    山体范围->monitoring = false;
  } else if (选择蓝色) {
    控制台输出("sdasdad");
    只显示(蓝色);
    山体范围->monitoring = false;
  }
}

void 地图::检测进入山体() {
  if (!山体范围->monitoring) return;
  for (eng::Node* m : tree()->group_snapshot("蓝敌人"))
    if (身体在区域内(*山体范围, m)) 造成伤害(m, k山体伤害, this);
}

}  // namespace game::原型
