/*
 * Builds a structure out of nodes and trackless clips and runs its life as coroutines that wait
 * for those clips to end. Start-up plays the construction clip, then loops the growth clip. A hit
 * lowers the health, shakes the building and updates the flames, and the one that spends the
 * health starts 消失, where a chest takes the building's place before the node is freed.
 */
#include "game/prototypes/earlier_building.h"

#include "engine/area.h"
#include "engine/scene_archive.h"
#include "game/combat/pickups.h"
#include "game/combat/shake.h"
#include "game/prototypes/common.h"
#include "game/units/cultivator.h"

namespace game::原型 {

建筑2号::建筑2号() : eng::Node2D("建筑2号") {
  血量 = 100;
  总灵石 = 100;
  修为 = 100;
  make_child<eng::CollisionBody>("碰撞体")->shape = eng::Shape2D::rect({20, 20});
  建筑1号 = make_child<eng::Node2D>("建筑1号");
  auto* 图包 = 建筑1号->make_child<eng::Node2D>("建筑图包");
  屋顶 = 图包->make_child<eng::Node2D>("建筑")->make_child<eng::Node2D>("01");
  auto* 受损 = 图包->make_child<eng::Node2D>("建筑受损");
  const char* names[5] = {"火", "火2", "火3", "火4", "火5"};
  for (size_t i = 0; i < 5; ++i) {
    火焰[i] = 受损->make_child<eng::Node2D>(names[i]);
    火焰[i]->visible = false;
  }
  建筑受损动画 = 受损->make_child<eng::AnimationPlayer>("建筑受损动画");
  加空片段(*建筑受损动画, {"建筑着火"}, 0.8, true);
  建筑消失动画 = 建筑1号->make_child<eng::AnimationPlayer>("建筑消失动画");
  加空片段(*建筑消失动画, {"建筑消失"}, 0.5);
  建筑动画 = 建筑1号->make_child<eng::AnimationPlayer>("建筑动画");
  加空片段(*建筑动画, {"建造建筑"}, 0.6);
  加空片段(*建筑动画, {"植物生长"}, 1.2, true);
  建筑点击动画 = 建筑1号->make_child<eng::AnimationPlayer>("建筑点击动画");
  加空片段(*建筑点击动画, {"点击动画"}, 0.2);
  建筑回血 = 建筑1号->make_child<eng::Timer>("建筑回血", k回血周期, false, true);
  建筑回血->timeout.connect(this, [this] { _on_建筑回血_timeout(); });
  点击框 = 建筑1号->add_child(std::make_unique<game::点击框>("点击框"));
  点击框->区域 = {-10, -10, 20, 20};
  点击框->button_down.connect(this, [this] { _on_点击框_button_down(); });
}

void 建筑2号::ready() {
  // Taken before start-up begins; shakes and the chest both use this place, not the current
  // position, which a shake may have displaced.
  静止位置 = position;
  启动流程();
}

void 建筑2号::shown_fields(eng::FieldArchive& ar) {
  ar.field("血量", 血量);
  ar.field("总灵石", 总灵石);
  ar.field("修为", 修为);
  ar.field_exact("已初始化", 已初始化);
  ar.field("正在消失", 正在消失_);
  ar.field("静止位置", 静止位置);
}

eng::Task<> 建筑2号::启动流程() {
  更新火焰();
  建筑动画->play("建造建筑");
  // Joined before the wait, so the building is in its group while it is still going up; 已初始化 turns
  // true only after the clip.
  add_to_group("建筑");
  co_await 等待片段结束(*建筑动画, "建造建筑");
  建筑动画->play("植物生长");
  已初始化 = true;
}

eng::Task<bool> 建筑2号::take_damage(double value, eng::Node*) {
  if (已离开_) co_return false;
  血量 -= value;
  颤抖效果();
  更新火焰();
  if (血量 > 0) co_return true;
  // Hits while it vanishes lower its health further; it leaves, with its chest, once.
  if (正在消失_) co_return false;
  // A caller that awaits this last hit gets its answer only after the vanishing clip, 0.5 long.
  // From 100 health, hits of 30 and 70 answer true, then false.
  co_await 消失();
  co_return false;
}

eng::Task<> 建筑2号::消失() {
  正在消失_ = true;
  建筑消失动画->play("建筑消失");
  co_await 等待片段结束(*建筑消失动画, "建筑消失");
  // A parent is required as well, since the chest is added beside the building, not under it, and
  // so stays when the building is freed.
  if (std::unique_ptr<eng::Node> chest = eng::instantiate(k建筑宝箱预制); chest && parent()) {
    if (auto* c = dynamic_cast<eng::Node2D*>(chest.get())) c->position = 静止位置;  // where it stands at rest
    if (has_mark(eng::kDynamicMark)) chest->set_mark(eng::kDynamicMark);
    parent()->add_child_node(std::move(chest));
  }
  已离开_ = true;
  queue_free();
}

void 建筑2号::增加血量() {
  if (血量 < 100) 血量 += 10;
}

void 建筑2号::_on_点击框_button_down() {
  ++点击次数_;
  建筑点击动画->play("点击动画");
}

void 建筑2号::颤抖效果() {
  ++颤抖次数_;
  // A new hit takes over from a shake under way, about the same rest position, so that hits in
  // quick succession do not walk the building away from its place.
  if (eng::Tween* old = 颤抖tween_.get(); old && old->is_running()) old->kill();
  颤抖tween_ = eng::Ref<eng::Tween>(&原地颤抖(*this, 静止位置, k颤抖幅度, k颤抖每段, k颤抖次数));
}

void 建筑2号::更新火焰() {
  if (血量 == 100) {
    for (eng::CanvasItem* f : 火焰) f->visible = false;
    建筑受损动画->stop();
    return;
  }
  // Started only when not already playing, so a run of hits does not restart the loop each time.
  if (建筑受损动画->current_animation() != "建筑着火") 建筑受损动画->play("建筑着火");
  for (size_t i = 0; i < 火焰.size(); ++i) 火焰[i]->visible = 血量 < k火焰界限[i];
}

}  // namespace game::原型
