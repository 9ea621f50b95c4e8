/*
 * Turns mouse input into movement for three views. The wheel camera pans directly inside input(),
 * while its zoom eases toward the wheel's target in process(). The other two store only the
 * pointer's screen position in input() and convert it to a world point when process() needs it,
 * because the same screen point names another world point once the view has moved.
 */
#include "game/prototypes/cameras.h"

#include "engine/tree.h"

namespace game::原型 {

using eng::InputEvent;
using eng::MouseButton;
using eng::Vec2;

// The bounds are tested from both ends inward, so each test relies on the earlier ones having
// failed: 9 fails the test for 10 and takes 0.6, 5 takes 0.3, 1.5 takes 0.1. Only the two outer
// ranges refuse a direction: 0.12 may still drop to 0.09, after which wheel up gives nothing.
std::optional<double> 缩放步长(double f, bool 向上) {
  if (f <= 0.1) return 向上 ? std::nullopt : std::optional(0.03);
  if (f <= 0.3) return 向上 ? -0.03 : 0.03;
  if (f <= 1) return 向上 ? -0.06 : 0.06;
  if (f >= 10) return 向上 ? std::optional(-0.6) : std::nullopt;
  if (f >= 8) return 向上 ? -0.6 : 0.6;
  if (f >= 2) return 向上 ? -0.3 : 0.3;
  return 向上 ? -0.1 : 0.1;
}

// ---- 简易镜头 ------------------------------------------------------------------------------------------------

简易镜头::简易镜头() : eng::Camera2D("简易镜头") {
  set_process(true);
  set_process_input(true);
}

void 简易镜头::ready() { zoom = static_cast<float>(缩放比例); }

void 简易镜头::input(InputEvent& ev) {
  const bool button = ev.type == InputEvent::Type::MouseButton;
  if (button && (ev.button == MouseButton::WheelUp || ev.button == MouseButton::WheelDown)) {
    // A notch changes the factor that the pan below multiplies by, so the held start is dropped;
    // otherwise the next motion would apply the new factor to the whole travel and the view would
    // jump. 是否拖动 stays set, but panning waits for the next press.
    有起始位置 = false;
    起始位置 = {};
    const std::optional<double> step = 缩放步长(缩放比例, ev.button == MouseButton::WheelUp);
    if (!step) return;
    缩放比例 += *step;
  }
  if (button && (ev.button == MouseButton::Right || ev.button == MouseButton::Middle)) {
    if (ev.pressed) {
      是否拖动 = true;
      起始位置 = ev.position;
      有起始位置 = true;
      相机起始位置 = position;
    } else {
      是否拖动 = false;
      起始位置 = {};
      有起始位置 = false;
    }
  }
  const bool carries_position = button || ev.type == InputEvent::Type::MouseMotion;
  // Worked out from the drag's start each time, not added up: at factor 2, a pointer 10 pixels
  // left of its start puts the camera 20 units right of its own.
  if (carries_position && 是否拖动 && 有起始位置)
    position = 相机起始位置 + (起始位置 - ev.position) * static_cast<float>(缩放比例);
}

void 简易镜头::process(double dt) {
  // The share of the remaining gap to close in this frame: 8 x 1/60, about 0.13, at 60 frames a
  // second, so the zoom moves fast at first and then settles.
  const float w = static_cast<float>(k跟随速率 * dt);
  zoom += (static_cast<float>(缩放比例) - zoom) * w;
}

void 简易镜头::shown_fields(eng::FieldArchive& ar) {
  ar.field("缩放比例", 缩放比例);
  ar.field("是否拖动", 是否拖动);
  ar.field("起始位置", 起始位置);
  ar.field("有起始位置", 有起始位置);
  ar.field("相机起始位置", 相机起始位置);
  ar.field("zoom", zoom);
}

// ---- 实验相机 ------------------------------------------------------------------------------------------------

实验相机::实验相机() : eng::Camera2D("实验相机") {
  set_process(true);
  set_process_input(true);
}

Vec2 实验相机::指针世界位置() const { return screen_to_world(指针屏幕位置_); }

void 实验相机::input(InputEvent& ev) {
  // Noted ahead of the button filter, since the motion events that carry a drag return there.
  if (ev.type == InputEvent::Type::MouseMotion || ev.type == InputEvent::Type::MouseButton) 指针屏幕位置_ = ev.position;
  if (ev.type != InputEvent::Type::MouseButton || ev.button != MouseButton::Left) return;
  if (ev.pressed) {
    is_dragging = true;
    drag_start_pos = 指针世界位置();
  } else if (is_dragging) {
    is_dragging = false;
  }
}

void 实验相机::process(double dt) {
  if (!is_dragging) return;
  const Vec2 now = 指针世界位置();
  position += (now - drag_start_pos) * (scale_factor * static_cast<float>(dt));
  drag_start_pos = now;
}

void 实验相机::shown_fields(eng::FieldArchive& ar) {
  ar.field("is_dragging", is_dragging);
  ar.field("drag_start_pos", drag_start_pos);
}

// ---- CamerBody -----------------------------------------------------------------------------------------------

CamerBody::CamerBody() : eng::MovingBody("CamerBody") {
  make_child<eng::CollisionBody>("碰撞体")->shape = eng::Shape2D::circle(4);
  MouseMoveArea = make_child<eng::Node2D>("MouseMoveArea");
  const Vec2 view{1280, 720};
  struct Strip {
    const char* name;
    Vec2 at, size;
  };
  // Laid out around the body's centre for a 1280 x 720 view: the top strip is centred at y = -340,
  // the left one at x = -620. The side strips are 640 high, not 720, so the corners belong to the
  // top and bottom strips alone.
  const Strip strips[4] = {
      {"上", {0, -(view.y - k边带宽) / 2}, {view.x, k边带宽}},
      {"下", {0, (view.y - k边带宽) / 2}, {view.x, k边带宽}},
      {"左", {-(view.x - k边带宽) / 2, 0}, {k边带宽, view.y - 2 * k边带宽}},
      {"右", {(view.x - k边带宽) / 2, 0}, {k边带宽, view.y - 2 * k边带宽}},
  };
  for (const Strip& s : strips) {
    auto* a = MouseMoveArea->make_child<eng::Area2D>(s.name);
    a->position = s.at;
    a->shape = eng::Shape2D::rect(s.size);
    a->input_pickable = true;
    a->monitoring = false;
    a->monitorable = false;
    a->mouse_entered.connect(this, [this] {
      // Counted, since the pointer may enter one strip before its exit from the neighbour is
      // reported; a plain flag would then be cleared by the late exit.
      ++指针所在边带_;
      mouse_in_move_area = true;
    });
    a->mouse_exited.connect(this, [this] {
      if (指针所在边带_ > 0) --指针所在边带_;
      mouse_in_move_area = 指针所在边带_ > 0;
    });
  }
  镜头 = make_child<eng::Camera2D>("Camera2D");
  set_process(true);
  set_process_input(true);
}

void CamerBody::ready() { blocked = 地面阻挡; }

void CamerBody::input(InputEvent& ev) {
  if (ev.type == InputEvent::Type::MouseMotion || ev.type == InputEvent::Type::MouseButton) 指针屏幕位置_ = ev.position;
}

void CamerBody::process(double dt) {
  if (!mouse_in_move_area) {
    velocity = {};
    return;
  }
  const eng::SceneTree* t = tree();
  const Vec2 pointer = t->screen_to_world ? t->screen_to_world(指针屏幕位置_) : 指针屏幕位置_;
  velocity = (pointer - global_position()).normalized() * static_cast<float>(speed);
  move_and_slide(dt);
}

void CamerBody::shown_fields(eng::FieldArchive& ar) {
  ar.field("speed", speed);
  ar.field("mouse_in_move_area", mouse_in_move_area);
}

}  // namespace game::原型
