// The base of every UI control: a rectangle in screen space with hover, press and release.
// The drawn controls (labels, buttons, sliders, ...) build on it.
#pragma once
#include "engine/input.h"
#include "engine/node.h"
#include "engine/signal.h"

namespace eng {

class Control : public CanvasItem {
 public:
  explicit Control(NodeName name = "Node") : CanvasItem(std::move(name)) { mark_kind(kIsControl); }
  enum class MouseFilter : uint8_t { Stop, Pass, Ignore };

  Rect2 rect;  // position relative to the parent control (or the screen), and size
  MouseFilter mouse_filter = MouseFilter::Stop;
  bool disabled = false;
  bool focusable = false;

  Signal<> mouse_entered, mouse_exited;
  Signal<> button_down, button_up, pressed;
  Signal<> focus_entered, focus_exited;

  Rect2 global_rect() const;
  bool has_point(Vec2 screen) const { return global_rect().has_point(screen); }
  bool is_hovered() const { return hovered_; }
  bool is_pressed() const { return pressed_; }
  bool has_focus() const;

  // The event reached this control (the topmost under the pointer, or the focused one for keys).
  virtual void gui_input(InputEvent& ev);

 private:
  friend class SceneTree;
  bool hovered_ = false, pressed_ = false;
};

}  // namespace eng
