// `相机`: the world's one camera. Touch drives it: one finger drags the map, two fingers pinch the
// zoom between 1 and 4 (3 at start), and the view springs back when dragged past the world's bounds.
// The reset button glides it home. While a panel is open (`Lan.进入ui`) it ignores all input.
//
// Desktop players have no fingers, and every mouse button and wheel notch on the map is already a
// spawn or paint press, so the mouse keeps its buttons and the keyboard moves the camera instead:
//   W A S D or the arrow keys   pan (held), at the same screen speed at every zoom
//   E, = or +  /  Q, - or _      zoom in / out one step (the pinch's bounds and spring-back apply)
//   Space held                   the pointer drags the map as one finger would (no button needed,
//                                so no press reaches the map); letting go springs back as a lift does
// Keys typed into a text box (a cultivator's new name) never move the camera.
#pragma once
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/input.h"

namespace eng {
class Control;
class AnimationPlayer;
}  // namespace eng

namespace game {

class 相机 : public eng::Camera2D {
 public:
  explicit 相机(eng::NodeName name = "相机");

  // ---- zoom
  float 缩放比例 = 3;  // the zoom the camera moves toward
  static constexpr float 最小缩放比例 = 1;
  static constexpr float 最大缩放比例 = 4;
  static constexpr float 起始缩放 = 3;
  static constexpr float 键盘缩放倍数 = 1.25f;  // one key step in or out

  // ---- drag and pinch
  bool 是否拖动 = false;
  eng::Vec2 开始位置;        // screen point where the drag began
  eng::Vec2 开始相机位置;    // camera position when the drag began
  eng::Vec2 默认相机位置;    // position at start-up: the reset target
  // Tracked fingers in the order they came down (the first two make the pinch).
  std::vector<std::pair<int, eng::Vec2>> 触摸点字典;
  bool 是否双指缩放 = false;
  float 上次两指距离 = 0;

  // ---- bounds of the camera's position
  static constexpr eng::Vec2 左下角{-1281, 1394};
  static constexpr eng::Vec2 右上角{3765, -1394};
  static constexpr float 回弹比例 = 0.3f;  // share of the excess closed per push
  static constexpr float 最大回弹 = 40;    // longest single push

  // ---- keyboard
  static constexpr float 键盘平移速度 = 600;  // screen pixels per second
  static constexpr int 鼠标手指 = -1;         // the finger the Space drag plays

  // The UI area (touches there belong to the toolbar) and the tool bag's player; found in the UI
  // layer (node "UI") at start-up when not set before.
  void 设置界面(eng::Control* UI区域, eng::AnimationPlayer* 背包区域动画);

  void ready() override;
  void process(double dt) override;
  void input(eng::InputEvent& ev) override;
  // For the driver's dump: the zoom aimed at and the zoom now, and whether a drag is on.
  void shown_fields(eng::FieldArchive& ar) override;

  // The reset button: zoom 3 at once, and a 0.5 s glide home.
  void 重置视角();
  // One elastic push back toward the bounds (what a lift, a pinch step and every idle frame do).
  void 回弹();
  // The excess vector: from the position back into the bounds, zero inside them.
  static eng::Vec2 超出量(eng::Vec2 p);

 private:
  bool in_ui_area(eng::Vec2 screen) const;
  void finger_down(int finger, eng::Vec2 at);
  void finger_up(int finger);
  void finger_move(int finger, eng::Vec2 at);
  eng::Vec2* tracked(int finger);
  void play_bag(const char* clip);
  void key(int code, bool down);
  void zoom_step(float factor);

  eng::Ref<eng::Control> ui_area_;
  eng::Ref<eng::AnimationPlayer> bag_player_;
  eng::Vec2 pointer_;        // the last pointer position seen
  bool pointer_known_ = false;
  bool space_down_ = false;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
};

}  // namespace game
