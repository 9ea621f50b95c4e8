// The three spare view controllers of the earlier scenes.
//
// `简易镜头`, a mouse camera: the wheel zooms in steps whose size depends on the current zoom, and a
// drag with the right or middle button pans. The drag keeps its own flag for "a start is held", so a
// drag that starts at the screen's corner (0, 0) pans like any other; the pan multiplies the pointer's
// screen travel by the zoom factor.
// `实验相机`, a camera panned by dragging with the left button; the view follows the pointer's travel.
// `CamerBody` (`边缘相机`), a body for edge scrolling: while the pointer is in the band along the
// view's edges, the body drifts toward the pointer; the view's camera rides on it.
#pragma once
#include <optional>

#include "engine/area.h"
#include "engine/body.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "game/prototypes/common.h"

namespace game::原型 {

// The zoom step of one wheel notch (wheel up lowers the factor), or none.
std::optional<double> 缩放步长(double 缩放比例, bool 向上);

class 简易镜头 : public eng::Camera2D {
 public:
  简易镜头();
  double 缩放比例 = 2;            // the magnification it steers toward
  bool 是否拖动 = false;          // a drag is under way
  eng::Vec2 起始位置;             // the pointer's screen position at the start of the drag
  bool 有起始位置 = false;        // a drag start is held (a wheel notch lets go of it)
  eng::Vec2 相机起始位置;         // the camera's position at the start of the drag
  static constexpr double k跟随速率 = 8;

  void ready() override;
  void input(eng::InputEvent& ev) override;
  void process(double dt) override;
  void shown_fields(eng::FieldArchive& ar) override;
};

class 实验相机 : public eng::Camera2D {
 public:
  实验相机();
  bool is_dragging = false;
  eng::Vec2 drag_start_pos;           // the pointer's world position, as last read
  static constexpr float scale_factor = 50.0f;

  void input(eng::InputEvent& ev) override;
  void process(double dt) override;
  void shown_fields(eng::FieldArchive& ar) override;

 private:
  eng::Vec2 指针世界位置() const;
  eng::Vec2 指针屏幕位置_;
};

class CamerBody : public eng::MovingBody {
 public:
  CamerBody();
  int speed = 300;                 // world units per second, settable per placed body
  bool mouse_in_move_area = false;
  eng::Node2D* MouseMoveArea = nullptr;  // four strips along the view's edges
  eng::Camera2D* 镜头 = nullptr;
  static constexpr float k边带宽 = 40;

  void ready() override;
  void input(eng::InputEvent& ev) override;
  void process(double dt) override;
  void shown_fields(eng::FieldArchive& ar) override;

 private:
  int 指针所在边带_ = 0;
  eng::Vec2 指针屏幕位置_;
};
using 边缘相机 = CamerBody;

}  // namespace game::原型
