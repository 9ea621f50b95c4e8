#include "game/prototypes/ascension_card.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/tree.h"
#include "game/world/lan.h"

namespace game::原型 {

渡劫成功::渡劫成功() : eng::CanvasLayer("渡劫成功") {
  layer = 20;  // above the world and its interface
  背景 = make_child<eng::Sprite2D>("背景");
  文案总节点 = 背景->make_child<eng::Node2D>("文案总节点");
  点击框 = make_child<eng::Button>("点击框");
  点击框->flat = true;
  点击框->pressed.connect(this, [this] { _on_点击框_pressed(); });
  点击框->mouse_entered.connect(this, [] {
    if (Lan* lan = Lan::instance()) lan->鼠标进入();
  });
  点击框->mouse_exited.connect(this, [] {
    if (Lan* lan = Lan::instance()) lan->鼠标退出();
  });
  开场动画 = make_child<eng::AnimationPlayer>("开场动画");
  加空片段(*开场动画, {"开场"}, k片段时长);
  渡劫动画 = make_child<eng::AnimationPlayer>("渡劫动画");
  eng::Animation one;
  one.name = "一阶段";
  one.length = k片段时长;
  one.tracks.push_back(eng::Track::visible("背景/文案总节点", {{0.0, true}}));
  渡劫动画->add_animation(std::move(one));
  加空片段(*渡劫动画, {"二阶段", "三阶段"}, k片段时长);
  结尾动画 = make_child<eng::AnimationPlayer>("结尾动画");
  加空片段(*结尾动画, {"结尾"}, k片段时长);
  开场动画->animation_finished.connect(this, [this](const std::string&) { _on_开场动画_animation_finished(); });
  结尾动画->animation_finished.connect(this, [this](const std::string&) { _on_结尾动画_animation_finished(); });
}

void 渡劫成功::ready() {
  if (const eng::Camera2D* cam = eng::current_camera(*tree())) 屏幕尺寸 = cam->viewport_size;
  铺满屏幕();
  文案总节点->visible = false;
  开场动画->play("开场");
}

void 渡劫成功::铺满屏幕() {
  const eng::Vec2 pic{std::max(背景图片尺寸.x, 1.f), std::max(背景图片尺寸.y, 1.f)};
  const float s = std::max(屏幕尺寸.x / pic.x, 屏幕尺寸.y / pic.y);
  背景->position = 屏幕尺寸 * 0.5f;
  背景->scale = {s, s};
  点击框->rect = {0, 0, 屏幕尺寸.x, 屏幕尺寸.y};
}

void 渡劫成功::shown_fields(eng::FieldArchive& ar) {
  ar.field("一完成", 一完成);
  ar.field("二完成", 二完成);
  ar.field("三完成", 三完成);
}

void 渡劫成功::_on_开场动画_animation_finished() { 播放阶段("一阶段", 1); }

eng::Task<> 渡劫成功::播放阶段(std::string 片段, int 阶段) {
  // A stage asked for while it already plays runs on; every wait for it ends at its one end.
  渡劫动画->play(片段);
  co_await 等待片段结束(*渡劫动画, 片段);
  if (阶段 == 1) 一完成 = true;
  if (阶段 == 2) {
    二完成 = true;
    一完成 = false;
  }
  if (阶段 == 3) {
    三完成 = true;
    二完成 = false;
  }
}

void 渡劫成功::_on_点击框_pressed() {
  if (一完成) {
    播放阶段("二阶段", 2);
  } else if (二完成) {
    播放阶段("三阶段", 3);
  } else if (三完成) {
    结尾动画->play("结尾");
    三完成 = false;
  }
}

}  // namespace game::原型
