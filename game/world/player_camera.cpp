/*
 * Turns touches, mouse movement and keys into a panned and zoomed view. input() updates the
 * tracked fingers, the held directions and the zoom target 缩放比例; process() then eases zoom towards
 * that target, applies keyboard panning and pulls the view back within its bounds. One finger
 * drags and two pinch, and holding Space makes the mouse pointer act as a finger. While Lan
 * reports an open panel, new input is ignored and held directions are dropped.
 */
#include "game/world/player_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/animation.h"
#include "engine/archive.h"
#include "engine/control.h"
#include "engine/tree.h"
#include "engine/tween.h"
#include "game/world/lan.h"

namespace game {

using eng::InputEvent;
using eng::Vec2;

相机::相机(eng::NodeName name) : eng::Camera2D(std::move(name)) {
  zoom = 起始缩放;
}

void 相机::设置界面(eng::Control* area, eng::AnimationPlayer* bag) {
  ui_area_ = area;
  bag_player_ = bag;
}

void 相机::ready() {
  缩放比例 = 起始缩放;
  zoom = 起始缩放;
  // 重置视角 returns to this spot, so the camera must be placed before ready() runs.
  默认相机位置 = position;
  // Skipped when 设置界面 has already supplied an area. Otherwise a UI node beside the camera is
  // preferred to one found through the group.
  if (!ui_area_ && tree()) {
    eng::Node* ui = parent() ? parent()->get_node("UI") : nullptr;
    if (!ui) ui = tree()->first_in_group("UI信息");
    if (ui) {
      ui_area_ = dynamic_cast<eng::Control*>(ui->find_child("UI区域"));
      if (!bag_player_) bag_player_ = dynamic_cast<eng::AnimationPlayer*>(ui->find_child("背包区域动画"));
    }
  }
  set_process(true);
  set_process_input(true);
}

// Gives the shift that would bring p back inside, zero on an axis that is within bounds. 左下角 holds
// the smallest x and the largest y, as y grows downwards. A point 30 past the right edge gives x =
// -30.
Vec2 相机::超出量(Vec2 p) {
  Vec2 e;
  if (p.x < 左下角.x) e.x = 左下角.x - p.x;
  else if (p.x > 右上角.x) e.x = 右上角.x - p.x;
  if (p.y > 左下角.y) e.y = 左下角.y - p.y;
  else if (p.y < 右上角.y) e.y = 右上角.y - p.y;
  return e;
}

void 相机::回弹() {
  const Vec2 e = 超出量(position);
  const float len = e.length();
  // Also keeps the division below from dividing by zero.
  if (len <= 0) return;
  // Moves a share of the overshoot, capped at 最大回弹, so repeated calls bring the view back
  // gradually.
  position += e / len * std::min(回弹比例 * len, 最大回弹);
}

bool 相机::in_ui_area(Vec2 screen) const {
  eng::Control* area = ui_area_.get();
  return area && area->is_visible_in_tree() && area->has_point(screen);
}

void 相机::play_bag(const char* clip) {
  if (eng::AnimationPlayer* p = bag_player_.get(); p && p->has_animation(clip)) p->play(clip);
}

// The pointer leads into the list itself and holds only until a finger is added or removed.
Vec2* 相机::tracked(int finger) {
  for (auto& [f, at] : 触摸点字典)
    if (f == finger) return &at;
  return nullptr;
}

void 相机::finger_down(int finger, Vec2 at) {
  if (in_ui_area(at)) {
    // A press on the UI is not tracked, so its later moves and release do nothing; it also ends a
    // drag already under way.
    是否拖动 = false;
    return;
  }
  if (Vec2* p = tracked(finger)) {
    *p = at;  // the same finger again: it went down without our seeing it lift
    return;
  }
  触摸点字典.emplace_back(finger, at);
  if (触摸点字典.size() == 1) {
    是否拖动 = true;
    // Both anchors are needed, since finger_move works out the position from the start of the drag
    // rather than from the previous event.
    开始位置 = at;
    开始相机位置 = position;
    play_bag("背包动画(向下)");
  } else if (触摸点字典.size() == 2) {
    是否拖动 = false;
    是否双指缩放 = true;
    上次两指距离 = 触摸点字典[0].second.distance_to(触摸点字典[1].second);
  }
}

void 相机::finger_up(int finger) {
  auto it = std::find_if(触摸点字典.begin(), 触摸点字典.end(), [&](auto& e) { return e.first == finger; });
  if (it == 触摸点字典.end()) return;
  触摸点字典.erase(it);
  // The finger left over from a pinch does not pan: a drag begins only when a finger goes down
  // with none tracked.
  if (触摸点字典.size() < 2) 是否双指缩放 = false;
  if (触摸点字典.empty()) {
    是否拖动 = false;
    开始位置 = {};
    play_bag("背包动画(向上)");
    回弹();
  }
}

void 相机::finger_move(int finger, Vec2 at) {
  Vec2* p = tracked(finger);
  if (!p) return;
  *p = at;
  if (是否双指缩放 && 触摸点字典.size() == 2) {
    const float d = 触摸点字典[0].second.distance_to(触摸点字典[1].second);
    // Two fingers at the same point would give a zero divisor, so that move only records the new
    // distance. Otherwise the zoom target scales by the ratio: from 100 to 150 apart multiplies it
    // by 1.5, within the limits.
    if (上次两指距离 > 0) {
      缩放比例 = std::clamp(缩放比例 * d / 上次两指距离, 最小缩放比例, 最大缩放比例);
      回弹();
    }
    上次两指距离 = d;
  } else if (是否拖动 && 触摸点字典.size() == 1) {
    // Screen distance is divided by the zoom so that the world follows the finger: at zoom 2,
    // dragging 40 to the right moves the camera 20 to the left.
    position = 开始相机位置 + (开始位置 - at) / 缩放比例;
  }
}

void 相机::zoom_step(float factor) {
  缩放比例 = std::clamp(缩放比例 * factor, 最小缩放比例, 最大缩放比例);
  回弹();
}

void 相机::key(int code, bool down) {
  // A held key repeats as more presses; only the zoom steps act on each of them. (Keys typed into a
  // text box never get here: the tree gives them to the box alone.)
  switch (code) {
    case 'a': case 'A': case eng::Key::Left: left_ = down; return;
    case 'd': case 'D': case eng::Key::Right: right_ = down; return;
    case 'w': case 'W': case eng::Key::Up: up_ = down; return;
    case 's': case 'S': case eng::Key::Down: down_ = down; return;
    default: break;
  }
  if (code == eng::Key::Space) {
    // Key repeats of a held Space are dropped here, so the finger goes down once and comes up
    // once.
    if (down == space_down_) return;
    space_down_ = down;
    // Before any mouse movement has been seen, the middle of the view stands in for the pointer.
    if (down) finger_down(鼠标手指, pointer_known_ ? pointer_ : viewport_size * 0.5f);
    else finger_up(鼠标手指);
    return;
  }
  if (!down) return;
  if (code == 'e' || code == 'E' || code == '=' || code == '+') zoom_step(键盘缩放倍数);
  else if (code == 'q' || code == 'Q' || code == '-' || code == '_') zoom_step(1 / 键盘缩放倍数);
}

void 相机::input(InputEvent& ev) {
  if (ev.type == InputEvent::Type::MouseMotion) {
    // Recorded ahead of the panel check, so the position is still current when the panel closes.
    pointer_ = ev.position;
    pointer_known_ = true;
  }
  Lan* lan = Lan::instance();
  if (lan && lan->进入ui) {
    // Keys let go while a panel is open must not leave the view sliding once it closes.
    if (ev.type == InputEvent::Type::Key && !ev.pressed) key(ev.key, false);
    return;
  }
  switch (ev.type) {
    case InputEvent::Type::MouseButton:
      if (ev.pressed && in_ui_area(ev.position)) 是否拖动 = false;
      return;
    case InputEvent::Type::Touch:
      if (ev.pressed) finger_down(ev.finger, ev.position);
      else finger_up(ev.finger);
      return;
    case InputEvent::Type::Drag:
      finger_move(ev.finger, ev.position);
      return;
    case InputEvent::Type::MouseMotion:
      if (space_down_) finger_move(鼠标手指, ev.position);
      return;
    case InputEvent::Type::Key:
      key(ev.key, ev.pressed);
      return;
    default:
      return;
  }
}

void 相机::shown_fields(eng::FieldArchive& ar) {
  ar.field("缩放比例", 缩放比例);
  ar.field("zoom", zoom);
  ar.field("是否拖动", 是否拖动);
}

void 相机::process(double dt) {
  // The share of the remaining gap closed this frame, about 0.13 at 60 frames a second. The cap at
  // 1 stops a frame longer than 0.125 seconds from overshooting the target.
  const float w = std::min(1.0f, 8.0f * static_cast<float>(dt));
  zoom += (缩放比例 - zoom) * w;
  Lan* lan = Lan::instance();
  if (lan && lan->进入ui) left_ = right_ = up_ = down_ = false;
  // Opposite keys held together cancel out to 0.
  Vec2 dir{float(int(right_) - int(left_)), float(int(down_) - int(up_))};
  if (!是否拖动 && (dir.x != 0 || dir.y != 0))
    position += dir.normalized() * (键盘平移速度 / effective_zoom() * static_cast<float>(dt));
  // The bounds are not enforced during a drag, so the view can be pulled past the edge and springs
  // back after release.
  if (!是否拖动) 回弹();
}

void 相机::重置视角() {
  // The target must be reset along with zoom, or process() would ease the view back to the old
  // scale.
  缩放比例 = 起始缩放;
  zoom = 起始缩放;
  eng::Tween& t = eng::create_tween(*this);
  t.set_ease(eng::Ease::OutQuad);
  t.tween_property(*this, &相机::position, 默认相机位置, 0.5);
  t.parallel().tween_property(*this, &相机::zoom, 起始缩放, 0.5);
}

}  // namespace game
